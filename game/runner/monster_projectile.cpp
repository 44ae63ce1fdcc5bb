/*
 * Moves a pooled projectile to a fixed point with one tween and reports the arrival through a
 * callback.
 */
#include "game/runner/monster_projectile.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"

namespace petloom {

void MonsterProjectile::DoFlyToEnemy(engine::vec3 pos, float speed, std::function<void()> onReachDestiny) {
  flyTween_.kill();
  if (!std::isfinite(speed) || speed <= 0.0f) {
    if (!warnedSpeed_)
      engine::Log::warnf("MonsterProjectile \"{}\": speed {} is not usable; arriving at once", gameObject().name(),
                         speed);
    warnedSpeed_ = true;
    transform().setPosition(pos);
    // Here the callback runs before DoFlyToEnemy returns, so callers must have the shot filled in
    // beforehand.
    if (onReachDestiny) onReachDestiny();
    return;
  }
  // A distance of 10 at speed 20 takes 0.5 s.
  const float time = glm::length(pos - transform().position()) / speed;
  flyTween_ = engine::tw::move(gameObject(), pos, time).ease(engine::Ease::Linear).onComplete(std::move(onReachDestiny));
}

void MonsterProjectile::ReturnItemToPool() {
  flyTween_.kill();
  shot.hitObject.reset();
  PoolItem::ReturnItemToPool();
}

}  // namespace petloom
