#pragma once
// A key on the road: one touch stores one more key, then tells the display, pops an
// effect where the key was and hides the copy (it stays taken until its module is
// cleared).
#include "engine/scene/handle.h"
#include "game/core/game_events.h"
#include "game/core/pool_item.h"
#include "game/runner/contact_interfaces.h"

namespace engine {
class GameObject;
}

namespace petloom {

class Key : public PoolItem, public IPlayerCartInteracable {
 public:
  engine::Ref<engine::GameObject> keyModel;
  HUDEvent _hudEvent = MakeKeyPickupHudEvent();

  void awake() override;
  void OnCollideWithPlayerCart(PlayerController& cart) override;
};

}  // namespace petloom
