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

  void onEnable() override;
  void OnCollideWithPlayerCart(PlayerController& cart) override;
};

}  // namespace petloom
