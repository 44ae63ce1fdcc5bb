#pragma once
// The runner's enlarged collecting volume while magnetised: passes the food it touches on
// to the runner. Money is not collected here: the runner's own volume takes it, and pulls
// it to the cart while the magnet is on.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/runner/contact_interfaces.h"

namespace engine {
class GameObject;
}

namespace petloom {

class CartMagnet : public engine::Component, public ICartItemInteracable, public IMoneyInteracable {
 public:
  engine::Ref<PlayerController> playerCart;
  engine::Ref<engine::GameObject> magneticLocation;

  void OnCollideWithFruit(CartItem& item) override;
  // Money is the runner's own business: the magnet ignores it.
  void OnCollideWithMoney(Money&) override {}
};

}  // namespace petloom
