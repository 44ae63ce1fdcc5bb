/*
 * Plays the first-pet choice as a loop in update: wait, press a card, wait again, press confirm.
 * The next button follows from the popup's current id and not from a stored step, so a press that
 * selected nothing leads to the same card again. Connect also wraps the bot's start hook, keeping
 * the earlier hook inside the new one.
 */
#include "game/meta/first_monster_autoplay.h"

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/core/bot_press.h"
#include "game/meta/first_monster_popup.h"
#include "game/runner/autoplay_bot.h"

namespace petloom {

void FirstMonsterAutoplay::Connect(FirstMonsterPopup& popup, engine::Button& firstCard, engine::Button& confirm,
                                   AutoplayBot& bot) {
  popup_.reset(&popup);
  card_.reset(&firstCard);
  confirm_.reset(&confirm);
  engine::Ref<FirstMonsterPopup> shown(&popup);
  // Another part of the bot may hold the start as well (shopping): both are asked.
  bot.holdBeforeStart = [shown, before = std::move(bot.holdBeforeStart)] {
    const FirstMonsterPopup* p = shown.get();
    return (p && p->gameObject().activeInHierarchy()) || (before && before());
  };
}

bool FirstMonsterAutoplay::Press(engine::Button& button) { return PressOverTwoFrames(button, pointerDown_); }

void FirstMonsterAutoplay::update() {
  FirstMonsterPopup* popup = popup_.get();
  if (!popup || !popup->gameObject().activeInHierarchy()) return;
  // Only the start of a press waits. Once pointerDown_ is set, the next frame goes straight on
  // with it, and the wait restarts from zero when Press returns true.
  if (!pointerDown_) {
    wait_ += engine::Time::unscaledDeltaTime();
    if (wait_ < kLookTime) return;
  }
  engine::Button* target = popup->CurrentId() == 0 ? confirm_.get() : card_.get();
  if (!target) return;
  if (Press(*target)) wait_ = 0.0f;
}

}  // namespace petloom
