/*
 * Makes the autoplay bot claim daily rewards by chaining itself in front of the bot's
 * `holdBeforeStart` hook. `visited_` limits this to one pass until a StartGame event clears it.
 */
#include "game/meta/daily_autoplay.h"

#include <functional>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/core/event_register.h"
#include "game/meta/daily_screen.h"
#include "game/runner/autoplay_bot.h"

namespace petloom {

void DailyAutoplay::Connect(DailyScreen& screen, AutoplayBot& bot) {
  screen_.reset(&screen);
  engine::Ref<DailyAutoplay> self(this);
  // The earlier hook is kept and asked after the claims, and its answer is returned. Without one
  // the result is false, so claiming itself does not hold the start.
  std::function<bool()> before = std::move(bot.holdBeforeStart);
  bot.holdBeforeStart = [self, before] {
    DailyAutoplay* s = self.get();
    if (s && s->isActiveAndEnabled() && !s->visited_) {
      s->visited_ = true;
      s->ClaimAll();
    }
    return before && before();
  };
}

int DailyAutoplay::ClaimAll() {
  DailyScreen* screen = screen_.get();
  if (!screen) return 0;
  int paid = 0;
  screen->Show();
  if (screen->ClaimDayShown())
    if (engine::Button* b = screen->ClaimDayButton()) {
      b->click();
      // A claim counts as paid when its button is no longer shown after the click.
      paid += screen->ClaimDayShown() ? 0 : 1;
    }
  for (int row = 0; row < screen->RowCount(); ++row) {
    if (!screen->ClaimMissionShown(row)) continue;
    screen->Row(row).claim->click();
    paid += screen->ClaimMissionShown(row) ? 0 : 1;
  }
  screen->Hide();
  claims_ += paid;
  return paid;
}

void DailyAutoplay::onEnable() { EventRegister::EventStartListening<IngameEvent>(this); }
void DailyAutoplay::onDisable() { EventRegister::EventStopListening<IngameEvent>(this); }

void DailyAutoplay::OnEvent(IngameEvent e) {
  // A run started: the next visit to the main screen claims again.
  if (e.gameEventType == IngameEventType::StartGame) visited_ = false;
}

}  // namespace petloom
