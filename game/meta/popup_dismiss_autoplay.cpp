/*
 * Chains a popup's shown state into the bot's start hold, then counts down a look time in update
 * and calls the given way out.
 */
#include "game/meta/popup_dismiss_autoplay.h"

#include "engine/time/time.h"
#include "game/meta/base_popup.h"
#include "game/runner/autoplay_bot.h"

namespace petloom {

void PopupDismissAutoplay::Connect(BasePopup& popup, std::function<void()> dismiss, AutoplayBot& bot) {
  popup_.reset(&popup);
  dismiss_ = std::move(dismiss);
  engine::Ref<BasePopup> shown(&popup);
  // The hold already on the bot is moved into the new one, so connecting several popups keeps them
  // all in force.
  std::function<bool()> before = std::move(bot.holdBeforeStart);
  bot.holdBeforeStart = [shown, before = std::move(before)] {
    const BasePopup* p = shown.get();
    // Both are asked every time, so each sees every visit of the main screen.
    const bool earlier = before && before();
    return (p && p->IsShown()) || earlier;
  };
}

void PopupDismissAutoplay::update() {
  BasePopup* p = popup_.get();
  if (!p || !p->IsShown() || p->IsAnimating()) {
    wait_ = kLookTime;
    return;
  }
  wait_ -= engine::Time::unscaledDeltaTime();
  if (wait_ > 0.0f) return;
  wait_ = kLookTime;
  if (dismiss_) dismiss_();
  ++dismissed_;
}

}  // namespace petloom
