/*
 * Holds the bot's start press while the rate popup shows, and answers the popup through
 * OnClick_Later once the look time has run out.
 */
#include "game/meta/rate_autoplay.h"

#include <functional>

#include "engine/time/time.h"
#include "game/meta/rate_popup.h"
#include "game/runner/autoplay_bot.h"

namespace petloom {

void RateAutoplay::Connect(RatePopup& popup, AutoplayBot& bot) {
  popup_.reset(&popup);
  engine::Ref<RatePopup> rate(&popup);
  std::function<bool()> before = std::move(bot.holdBeforeStart);
  // Captures its own reference and not this component, so the hold does not depend on the
  // component's lifetime.
  bot.holdBeforeStart = [rate, before = std::move(before)] {
    const RatePopup* p = rate.get();
    // Both are asked every time, so each sees every visit of the main screen.
    const bool earlier = before && before();
    return (p && p->IsShown()) || earlier;
  };
}

void RateAutoplay::update() {
  RatePopup* p = popup_.get();
  if (!p || !p->IsShown() || p->IsAnimating()) {
    wait_ = kLookTime;
    return;
  }
  wait_ -= engine::Time::unscaledDeltaTime();
  if (wait_ > 0.0f) return;
  wait_ = kLookTime;
  p->OnClick_Later();
  ++answered_;
}

}  // namespace petloom
