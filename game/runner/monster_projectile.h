#pragma once
// A pooled projectile of the following pet. It flies in a straight world-space line
// to a point at a given speed (linear, distance / speed seconds) and then runs its
// arrival callback. It carries the shot it belongs to, so the arrival needs nothing
// else (and no per-shot allocation).
#include <functional>

#include "engine/math/types.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/core/pool_item.h"
#include "game/core/pool_keys.h"

namespace engine {
class GameObject;
}

namespace petloom {

// What a shot decided when it was fired: the hit is not re-checked on arrival.
struct MonsterShot {
  engine::Ref<engine::GameObject> hitObject;  // none when the cast hit nothing
  unsigned hitLife = 0;                        // the monster's life serial at firing
  engine::vec3 targetPoint{0.0f};
  EffectType explosionType = EffectType::HitFire;
  float explosionScale = 1.0f;
};

class MonsterProjectile : public PoolItem {
 public:
  MonsterShot shot;

  // Flies from where it stands to pos at speed units per second (a non-positive or
  // non-finite speed arrives at once, with a warning), then runs onReachDestiny.
  void DoFlyToEnemy(engine::vec3 pos, float speed, std::function<void()> onReachDestiny);
  bool IsFlying() const { return flyTween_.isPlaying(); }

  void ReturnItemToPool() override;

 private:
  engine::Tween flyTween_;
  bool warnedSpeed_ = false;
};

}  // namespace petloom
