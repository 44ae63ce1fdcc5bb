#pragma once
// A monster standing on the road. It blocks the way while alive: the runner that
// touches it dies. The following pet's projectiles take one point of health each;
// at zero it dies (death effect, collider off, hidden) and no longer blocks. It
// stays taken from its pool, and listed in its module slot, until the slot is cleared.
#include <cstdint>
#include <string>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/signal.h"
#include "game/core/pool_item.h"
#include "game/runner/contact_interfaces.h"

namespace engine {
class Animator;
class Image;
class ProgressBar;
class Text;
class Volume;
}  // namespace engine

namespace petloom {

class PlayerController;

// The monster's animation triggers. The attack animation's event ("OnAttackAnim")
// runs onAttackAnim.
class MonsterOnRoadAnimation : public engine::Component {
 public:
  std::string idleParam = "Idle";
  std::string attackParam = "Attack";
  std::string takeDamageParam = "TakeDamage";
  engine::Signal<> onAttackAnim;

  void DoIdle() { Fire(idleParam); }
  void DoAttack() { Fire(attackParam); }
  void DoTakeDamage() { Fire(takeDamageParam); }

  // Gives the component the monster's animator and listens to its events; the
  // monster's template calls this once, as it builds the monster.
  void WireAnimator(engine::Animator& animator);
  void onDestroy() override;

 private:
  void Fire(const std::string& trigger);
  engine::Ref<engine::Animator> monsterAnimator;
  int handler_ = 0;
};

// Health shown above the monster: a number and a bar.
class MonsterOnRoadUIWorldSpace : public engine::Component {
 public:
  engine::Ref<engine::Text> heath;
  engine::Ref<engine::ProgressBar> healthBar;
  engine::Ref<engine::Image> barBackground;
  engine::Ref<engine::Image> barFill;

  // Text = current; bar = current of full (jumps, no animation).
  void SetHealth(std::int32_t current, std::int32_t full);

 private:
  char digits_[16] = {};
};

class MonsterOnRoad : public PoolItem, public IPlayerCartInteracable, public IMonsterOnRoadInteracable {
 public:
  std::int32_t health = 1;
  engine::vec3 deathEffectScale{1.0f};
  engine::vec3 deathEffectOffset{0.0f, 0.8f, 0.0f};
  engine::Ref<engine::Volume> monsterCollider;
  engine::Ref<MonsterOnRoadAnimation> monsterOnRoadAnimation;
  engine::Ref<MonsterOnRoadUIWorldSpace> monsterOnRoadUI;

  // Fresh on the road: collider on, full health, idle, display full.
  void InitOnRoad();
  // The runner touched it: remember the runner, attack, the runner dies. Ignored
  // once the monster is dead.
  void OnCollideWithPlayerCart(PlayerController& cart) override;
  // One projectile hit: health - 1 (never below 0); dies at 0. A monster that is
  // not alive ignores it, so a second projectile in flight cannot kill it twice.
  void TakeDamage() override;
  bool IsAlive() const override { return isAlive_; }
  // Bumped at every InitOnRoad: a shot aimed at an earlier life of a pooled copy
  // can tell it is stale.
  unsigned LifeSerial() const override { return lifeSerial_; }

  std::int32_t CurrentHealth() const { return _currentHealth; }
  PlayerController* CurrentPlayerCart() const { return _currentPlayerCart.get(); }

 private:
  void Death();

  std::int32_t _currentHealth = 0;
  engine::Ref<PlayerController> _currentPlayerCart;
  unsigned lifeSerial_ = 0;
  bool isAlive_ = false;
  bool warnedHealth_ = false;
};

}  // namespace petloom
