#pragma once
// The magnet pickup: every touch magnetises the runner for magnetTime seconds (a
// second magnet restarts the time) and gives the copy back to its pool at once.
#include "game/core/game_events.h"
#include "game/core/pool_item.h"
#include "game/runner/contact_interfaces.h"

namespace petloom {

class Magnet : public PoolItem, public IPlayerCartInteracable {
 public:
  AudioMainEvent collideMagnet{AudioMainEventType::EatItem, true};
  float magnetTime = 10.0f;

  void OnCollideWithPlayerCart(PlayerController& cart) override;
};

}  // namespace petloom
