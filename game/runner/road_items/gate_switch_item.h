#pragma once
// A gate: the first pass after it is shown switches the kind of cart item the road
// offers ahead (food, attack or health pieces) and drops its wall effect. Items
// already in the cart keep their kind.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/runner/contact_interfaces.h"
#include "game/runner/level_so.h"

namespace engine {
class GameObject;
}

namespace petloom {

class GateSwitchItem : public engine::Component, public IPlayerCartInteracable {
 public:
  DynamicObjectItemMode itemSwitch = DynamicObjectItemMode::Food;
  bool hasCollide = false;
  engine::Ref<engine::GameObject> wallEffect;
  // Split gates stand side by side and a cart in the middle touches both. A gate on
  // one half of the road (side -1 left, +1 right) only acts when the cart's centre is
  // on its side of the road's middle line (roadMiddle: left below 0, right from 0 on),
  // so exactly one of two neighbours takes any cart. Side 0 takes every contact.
  int side = 0;
  engine::Ref<engine::GameObject> roadMiddle;

  void onEnable() override;
  void OnCollideWithPlayerCart(PlayerController& cart) override;
  // Whether a cart centred at this world point passes through this gate.
  bool TakesCartAt(engine::vec3 cartWorld) const;
};

}  // namespace petloom
