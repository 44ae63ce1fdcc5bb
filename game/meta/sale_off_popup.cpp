/*
 * Keeps the offer's two texts current and passes its button presses on. Connect has to supply the
 * texts and callbacks first. Opening calls update at once, and later frames reuse that path,
 * asking for the price again until the text is not empty.
 */
#include "game/meta/sale_off_popup.h"

#include "engine/ui/text.h"
#include "game/services/sale_offer_clock.h"

namespace petloom {

void SaleOffPopup::Connect(Parts parts) {
  timer_.reset(parts.timer);
  price_.reset(parts.price);
  clock_.reset(parts.clock);
  buy_ = std::move(parts.buy);
  priceText_ = std::move(parts.priceText);
}

void SaleOffPopup::OnPreShow() {
  priceKnown_ = false;
  update();
}

void SaleOffPopup::RefreshPrice() {
  engine::Text* p = price_.get();
  if (!p) return;
  const std::string text = priceText_ ? priceText_() : std::string();
  priceKnown_ = !text.empty();
  p->setText(priceKnown_ ? text : "-");
}

void SaleOffPopup::OnClick_Buy() {
  if (!buy_ || !IsShown()) return;
  // The purchase may be granted long after the press, when the popup is closed or gone, so the
  // callback holds a Ref and checks both.
  engine::Ref<SaleOffPopup> self(this);
  buy_([self] {
    if (SaleOffPopup* p = self.get(); p && p->IsShown()) p->Close();
  });
}

void SaleOffPopup::OnClick_Close() {
  if (IsShown()) Close();
}

void SaleOffPopup::update() {
  // Opened before the store was ready (at launch), the price comes as soon as it is.
  if (!priceKnown_) RefreshPrice();
  engine::Text* timer = timer_.get();
  if (!timer) return;
  const SaleOfferClock* clock = clock_.get();
  SaleOfferClock::Formatted buffer;
  const std::string_view text =
      SaleOfferClock::GetFormattedTime(clock ? clock->GetTimeIap() : engine::TimeSpan(), buffer);
  if (timer->text != text) timer->setText(text);
}

}  // namespace petloom
