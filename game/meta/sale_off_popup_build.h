#pragma once
// Builds the sale-offer popup on its own canvas: a card with the pack's title, the
// pet it gives and the two attach items (their icons, as they will look), the time
// left, and a buy button with the price. Hidden until opened.
#include <functional>
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace petloom {

class SaleOfferClock;
class SaleOffPopup;

struct SaleOffPopupOptions {
  int sortingOrder = 44;
  SaleOfferClock* clock = nullptr;
  std::function<void(std::function<void()> done)> buy;
  std::function<std::string()> priceText;
};

SaleOffPopup& BuildSaleOffPopup(engine::World& w, engine::GameObject* parent, SaleOffPopupOptions options);

}  // namespace petloom
