#include "game/runner/monster_projectile.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"

namespace petloom {

void MonsterProjectile::DoFlyToEnemy(engine::vec3 pos, float speed, std::function<void()> onReachDestiny) {
  _flyTween.kill();
  if (!std::isfinite(speed) || speed <= 0.0f) {
    if (!_warnedSpeed)
      engine::Log::warnf("MonsterProjectile \"{}\": speed {} is not usable; arriving at once", gameObject().name(),
                         speed);
    _warnedSpeed = true;
    transform().setPosition(pos);
    if (onReachDestiny) onReachDestiny();
    return;
  }
  const float time = glm::length(pos - transform().position()) / speed;
  _flyTween = engine::tw::move(gameObject(), pos, time).ease(engine::Ease::Linear).onComplete(std::move(onReachDestiny));
}

void MonsterProjectile::ReturnItemToPool() {
  _flyTween.kill();
  shot.hitObject.reset();
  PoolItem::ReturnItemToPool();
}

}  // namespace petloom
