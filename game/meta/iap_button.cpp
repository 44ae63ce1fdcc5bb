/*
 * Polls the clock each frame and lets the remaining time decide both whether the timer object is
 * active and which text it carries.
 */
#include "game/meta/iap_button.h"

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/services/sale_offer_clock.h"

namespace petloom {

void IapButton::Connect(const Parts& parts) {
  if (parts.timer) timer_.reset(parts.timer);
  if (parts.clock) clock_.reset(parts.clock);
}

void IapButton::update() {
  engine::Text* timer = timer_.get();
  if (!timer) return;
  const SaleOfferClock* clock = clock_.get();
  // Without a clock the time left is zero, which hides the timer.
  const engine::TimeSpan left = clock ? clock->GetTimeIap() : engine::TimeSpan();
  const bool running = left.ticks() > 0;
  if (timer->gameObject().activeSelf() != running) timer->gameObject().setActive(running);
  if (!running) return;
  // The text changes once a second; between, nothing is formatted.
  const std::int64_t second = left.ticks() / engine::TimeSpan::kTicksPerSecond;
  // The stored second starts at -1, so even a first second of 0 (half a second left) gets written.
  if (second == shownSecond_) return;
  shownSecond_ = second;
  SaleOfferClock::Formatted buffer;
  timer->setText(SaleOfferClock::GetFormattedTime(left, buffer));
}

}  // namespace petloom
