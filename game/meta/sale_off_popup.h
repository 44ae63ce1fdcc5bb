#pragma once
// The sale offer: the monster pack's pet and its two attach items as they will look,
// its price, and the time left ("HH:MM:SS", 00:00:00 once the offer has ended).
//   The price is read from the store when it opens, and each frame after while the
//   store is not ready yet (a dash until then).
//   OnClick_Buy: buys the pack through the purchase service (`buy`); the pack's grant
//     closes the popup. A second press while the store is busy is ignored by the store.
//   Each frame while shown: the timer (rewritten only when the second changes).
// The close button closes it.
#include <functional>

#include "engine/scene/handle.h"
#include "game/meta/base_popup.h"

namespace engine {
class Text;
}

namespace petloom {

class SaleOfferClock;

class SaleOffPopup : public BasePopup {
 public:
  struct Parts {
    engine::Text* timer = nullptr;
    engine::Text* price = nullptr;
    SaleOfferClock* clock = nullptr;
    // Starts the pack's purchase; `done` runs once it is granted.
    std::function<void(std::function<void()> done)> buy;
    std::function<std::string()> priceText;  // none or empty: a dash
  };
  // Once, by the scene builder.
  void Connect(Parts parts);

  void OnClick_Buy();
  void OnClick_Close();
  void OnPreShow() override;
  void update() override;

 private:
  engine::Ref<engine::Text> timer_, price_;
  engine::Ref<SaleOfferClock> clock_;
  std::function<void(std::function<void()>)> buy_;
  std::function<std::string()> priceText_;
  bool priceKnown_ = false;
  void RefreshPrice();
};

}  // namespace petloom
