#pragma once
// The chosen pet riding along on the cart. While a monster lies on the current or
// the next module it keeps attacking: each cycle of its attack animation fires one
// projectile straight ahead (the animation's "OnAttack" event sets the rate of fire).
// The hit is decided by a sphere cast at the moment of firing; the projectile then
// flies to the hit point (or 80 units ahead) and, on arrival, explodes and damages
// the monster that was hit.
#include <cstdint>
#include <string>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/signal.h"
#include "game/data/pet_follow_so.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace petloom {

class MonsterProjectile;
class PlayerController;

// The pet's animation: idle, run and attack triggers, the attack speed, and the
// attack event forwarded to onAttack. Repeated attack orders do not restart the
// attack animation.
class PlayerPetFollowAnimation : public engine::Component {
 public:
  std::string idleParam = "Idle";
  std::string runParam = "Run";
  std::string attackParam = "Attack";
  std::string attackSpeedParam = "AttackSpeed";
  engine::Signal<> onAttack;

  void DoIdle();
  void DoMove();
  void DoAttack();
  void SetAttackSpeed(float speed);
  bool IsAttack() const { return _isAttack; }

  void onDestroy() override;
  // Gives it the figure's animator and listens to its events: once by the pet's
  // builder, and again whenever the figure is rebuilt. A later animator gets the last
  // order, so a pet that was running or attacking goes on doing so.
  void Rebind(engine::Animator* animator);
  engine::Animator* PetAnimator() const { return petAnimator.get(); }

 private:
  void Bind();
  void Fire(const std::string& trigger);
  engine::Ref<engine::Animator> petAnimator;
  bool _isAttack = false;
  const std::string* lastOrder_ = nullptr;  // one of the three trigger names
  float lastAttackSpeed_ = -1.0f;           // < 0: never set
  engine::Animator* bound_ = nullptr;
  int handler_ = 0;
};

class PlayerPetFollowController : public engine::Component {
 public:
  static constexpr float PROJECTILE_SPEED = 40.0f;
  static constexpr float ATTACK_RANGE = 80.0f;
  static constexpr float ATTACK_RADIUS = 1.0f;

  PetFollowData petFollowData;
  std::uint32_t attackLayer = 0;  // mask of the layers the cast can hit
  engine::Ref<engine::GameObject> attackPointTransform;
  // Gives the pet its animation and listens to its attack event; the pet's builder
  // calls this once, as it builds the pet.
  void WireAnimation(PlayerPetFollowAnimation& animation);
  PlayerPetFollowAnimation* Animation() const { return playerPetFollowAnimation.get(); }

  // Stores the data and idles.
  void Init(const PetFollowData& data);
  void DoIdle();
  void DoMove();
  void DoAttack();
  // One shot (from the attack animation's event).
  void OnAttack();
  void SetMonsterFollow();
  void SetMonsterOnNest();

  void onDestroy() override;

  // What one arrived projectile does: explosion, damage to the monster its shot hit
  // (still alive and in the same life), back to its pool.
  static void OnProjectileArrive(MonsterProjectile& projectile);

 private:
  engine::Ref<PlayerPetFollowAnimation> playerPetFollowAnimation;
  int attackHandler_ = 0;
};

// The placement half of the runner's InitMonsterFollowToCart: the pet goes under
// the runner's pet holder with zero local position and rotation, takes the data
// (idle) and its riding scale. The runner itself must remember the pet.
void PlaceMonsterFollowOnCart(PlayerController& runner, PlayerPetFollowController& pet, const PetFollowData& data);

// The index of the shipped monster layer's bit mask ("MonsterOnRoad"), defining the
// layer on first use.
std::uint32_t MonsterOnRoadLayerMask();
int MonsterOnRoadLayer();

}  // namespace petloom
