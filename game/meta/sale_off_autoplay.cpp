/*
 * Chains the popup's visibility onto whatever already holds the bot's start, and closes the popup
 * once it has stood shown and still for kLookTime.
 */
#include "game/meta/sale_off_autoplay.h"

#include <functional>

#include "engine/time/time.h"
#include "game/meta/sale_off_popup.h"
#include "game/runner/autoplay_bot.h"

namespace petloom {

void SaleOffAutoplay::Connect(SaleOffPopup& popup, AutoplayBot& bot) {
  popup_.reset(&popup);
  engine::Ref<SaleOffPopup> sale(&popup);
  std::function<bool()> before = std::move(bot.holdBeforeStart);
  bot.holdBeforeStart = [sale, before = std::move(before)] {
    const SaleOffPopup* p = sale.get();
    // Called before the popup check so it is not skipped while the popup is up: an earlier hold
    // such as ShopAutoplay's makes its decision when asked.
    const bool earlier = before && before();
    return (p && p->IsShown()) || earlier;
  };
}

void SaleOffAutoplay::update() {
  SaleOffPopup* p = popup_.get();
  if (!p || !p->IsShown() || p->IsAnimating()) {
    wait_ = kLookTime;
    return;
  }
  wait_ -= engine::Time::unscaledDeltaTime();
  if (wait_ > 0.0f) return;
  wait_ = kLookTime;
  p->OnClick_Close();
  ++closed_;
}

}  // namespace petloom
