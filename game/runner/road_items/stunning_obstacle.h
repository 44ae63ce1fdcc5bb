#pragma once
// What every obstacle does on the runner's touch: unless spent, it knocks items off
// the cart, rocks it, stuns the runner for stunTime and raises its hit sound, then
// stays spent until re-armed. Base is PoolItem for pooled obstacles and
// engine::Component for those placed in the fixed groups. The sound is the
// obstacle's own field (its name differs between obstacles), read through HitSound().
#include "engine/scene/component.h"
#include "game/core/game_events.h"
#include "game/runner/contact_interfaces.h"
#include "game/runner/road_items/road_feedback.h"

namespace petloom {

inline constexpr float kDefaultStunTime = 5.0f;

template <class Base>
class StunningObstacle : public Base, public IPlayerCartInteracable {
 public:
  float stunTime = kDefaultStunTime;
  bool _hasCollide = false;  // spent by a hit since the last re-arming

  void OnCollideWithPlayerCart(PlayerController& cart) final {
    road_feedback::HitObstacle(cart, _hasCollide, stunTime, HitSound());
  }

 protected:
  virtual const AudioMainEvent& HitSound() const = 0;
};

// Re-armed whenever it becomes active: a pooled copy when taken, a fixed obstacle
// when its group shows it.
template <class Base>
class ReArmedOnEnableObstacle : public StunningObstacle<Base> {
 public:
  void onEnable() override { this->_hasCollide = false; }
};

}  // namespace petloom
