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
  const bool running = clock && clock->HasIAP();
  if (timer->gameObject().activeSelf() != running) timer->gameObject().setActive(running);
  if (!running) return;
  SaleOfferClock::Formatted buffer;
  const std::string_view text = SaleOfferClock::GetFormattedTime(clock->GetTimeIap(), buffer);
  if (timer->text != text) timer->setText(text);
}

}  // namespace petloom
