/*
 * Turns attack animation events into shots. An attack order sets the animator's trigger; the
 * animator's event passes through the animation's signal to the controller, which casts ahead,
 * records the result in a MonsterShot and launches a pooled projectile that deals the damage on
 * arrival. The monster's life serial is taken when firing and compared on arrival, so a monster
 * that has begun another life in between is not hurt by an old shot.
 */
#include "game/runner/player_pet_follow_controller.h"

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "game/core/object_pools.h"
#include "game/runner/monster_projectile.h"
#include "game/runner/monster_templates.h"
#include "game/runner/player_controller.h"

namespace petloom {

namespace {

constexpr std::string_view kMonsterLayerName = "MonsterOnRoad";
constexpr int kPreferredMonsterLayer = 9;

// The monster the hit volume belongs to: on its object or a parent.
IMonsterOnRoadInteracable* findMonster(engine::GameObject* obj) {
  for (engine::GameObject* o = obj; o; o = o->parent())
    if (auto* m = o->getComponent<IMonsterOnRoadInteracable>()) return m;
  return nullptr;
}

}  // namespace

int MonsterOnRoadLayer() {
  int i = engine::Layers::find(kMonsterLayerName);
  if (i >= 0) return i;
  // The preferred index, else the first unnamed one above the built-in range.
  int pick = engine::Layers::name(kPreferredMonsterLayer).empty() ? kPreferredMonsterLayer : -1;
  // Entered only when the preferred index is taken. If 9 has another name and 8 has none, the
  // result is 8.
  for (int k = 8; pick < 0 && k < engine::Layers::kCount; ++k)
    if (engine::Layers::name(k).empty()) pick = k;
  if (pick < 0) {
    engine::Log::warn("layers: no free layer for \"MonsterOnRoad\"; monsters use Default");
    return 0;
  }
  // Once named, the layer is found by name on the next call, so the mask and the index keep
  // agreeing.
  engine::Layers::define(pick, std::string(kMonsterLayerName));
  return pick;
}

std::uint32_t MonsterOnRoadLayerMask() { return engine::Layers::bit(MonsterOnRoadLayer()); }

// ---------------------------------------------------------------- animation

void PlayerPetFollowAnimation::Bind() {
  engine::Animator* a = petAnimator.get();
  // A second handler on the same animator would fire two shots for each attack event.
  if (a == bound_) return;
  if (bound_ && handler_) bound_->removeEventHandler(handler_);
  bound_ = a;
  handler_ = 0;
  if (!a) return;
  engine::Ref<PlayerPetFollowAnimation> self(this);
  handler_ = a->onEvent([self](std::string_view fn, int) {
    if (fn != "OnAttack") return;
    if (auto* p = self.get()) p->onAttack.invoke();
  });
}

void PlayerPetFollowAnimation::onDestroy() {
  // The call goes through the handle's pointer; bound_ is only compared, to make sure the id
  // belongs to this animator.
  if (engine::Animator* a = petAnimator.get(); a && a == bound_ && handler_) a->removeEventHandler(handler_);
  bound_ = nullptr;
  handler_ = 0;
}

void PlayerPetFollowAnimation::Rebind(engine::Animator* animator) {
  petAnimator.reset(animator);
  Bind();
  // Replays the last order on the new animator, with the speed set first so that the attack starts
  // at the right rate. It calls Fire directly because DoAttack would do nothing while _isAttack is
  // still true.
  if (lastOrder_ && animator) {
    if (const float speed = lastAttackSpeed_; speed >= 0.0f) animator->setFloat(attackSpeedParam, speed);
    Fire(*lastOrder_);
  }
}

void PlayerPetFollowAnimation::Fire(const std::string& trigger) {
  // Keeps the address, not a copy, and the loop below compares addresses too, so the argument must
  // be one of the three trigger members and never a temporary. It is stored even without an
  // animator, which lets Rebind deliver the order later.
  lastOrder_ = &trigger;
  if (engine::Animator* a = petAnimator.get()) {
    // Only the newest order counts: a stale trigger would switch state again later.
    for (const std::string* t : {&idleParam, &runParam, &attackParam})
      if (t != &trigger) a->resetTrigger(*t);
    a->setTrigger(trigger);
  }
}

void PlayerPetFollowAnimation::DoIdle() {
  Fire(idleParam);
  _isAttack = false;
}

void PlayerPetFollowAnimation::DoMove() {
  Fire(runParam);
  _isAttack = false;
}

// Idle and move orders clear the flag, so an attack ordered after either of them sets the trigger
// again.
void PlayerPetFollowAnimation::DoAttack() {
  if (!_isAttack) Fire(attackParam);
  _isAttack = true;
}

void PlayerPetFollowAnimation::SetAttackSpeed(float speed) {
  // Remembered even when there is no animator yet; Rebind passes it on together with the last
  // order.
  lastAttackSpeed_ = speed;
  if (engine::Animator* a = petAnimator.get()) a->setFloat(attackSpeedParam, speed);
}

// ---------------------------------------------------------------- the pet

void PlayerPetFollowController::WireAnimation(PlayerPetFollowAnimation& animation) {
  // The id is only valid on the old animation's signal, so it has to be removed before the handle
  // is replaced. Otherwise the old animation would go on firing shots for this pet.
  if (PlayerPetFollowAnimation* old = playerPetFollowAnimation.get(); old && attackHandler_)
    old->onAttack.remove(attackHandler_);
  playerPetFollowAnimation.reset(&animation);
  engine::Ref<PlayerPetFollowController> self(this);
  attackHandler_ = animation.onAttack.add([self] {
    if (auto* p = self.get()) p->OnAttack();
  });
}

void PlayerPetFollowController::onDestroy() {
  if (PlayerPetFollowAnimation* old = playerPetFollowAnimation.get(); old && attackHandler_)
    old->onAttack.remove(attackHandler_);
  attackHandler_ = 0;
}

void PlayerPetFollowController::Init(const PetFollowData& data) {
  petFollowData = data;
  DoIdle();
}

void PlayerPetFollowController::DoIdle() {
  if (auto* a = playerPetFollowAnimation.get()) a->DoIdle();
}

void PlayerPetFollowController::DoMove() {
  if (auto* a = playerPetFollowAnimation.get()) a->DoMove();
}

void PlayerPetFollowController::DoAttack() {
  if (auto* a = playerPetFollowAnimation.get()) a->DoAttack();
}

void PlayerPetFollowController::SetMonsterFollow() { transform().setLocalScale(petFollowData.followOnRoadScale); }
void PlayerPetFollowController::SetMonsterOnNest() { transform().setLocalScale(petFollowData.onNestScale); }

void PlayerPetFollowController::OnAttack() {
  engine::GameObject* point = attackPointTransform.get();
  const engine::Transform& from = point ? point->transform() : transform();
  const engine::vec3 origin = from.position();
  const engine::vec3 forward = from.forward();

  MonsterShot shot;
  // The aim if the cast meets nothing: the full range straight ahead.
  shot.targetPoint = origin + forward * ATTACK_RANGE;
  shot.explosionType = petFollowData.explosionType;
  shot.explosionScale = petFollowData.explosionScale;
  if (engine::Physics* physics = engine::Physics::current()) {
    if (auto hit = physics->sphereCast(origin, ATTACK_RADIUS, forward, ATTACK_RANGE, attackLayer)) {
      // Whatever is hit ends the flight here, but hitObject is set only for a monster. A shot at
      // anything else explodes without dealing damage.
      shot.targetPoint = hit->point;
      engine::GameObject& obj = hit->volume->gameObject();
      if (IMonsterOnRoadInteracable* m = findMonster(&obj)) {
        // Holds the object of the volume, which may be a child of the monster, so the monster is
        // looked up again through the parents on arrival.
        shot.hitObject.reset(&obj);
        shot.hitLife = m->LifeSerial();
      }
    }
  }

  auto* pool = SingletonMonsterProjectilePool::Instance();
  PoolItem* item = pool ? pool->GetItemFromPool(petFollowData.projectileType) : nullptr;
  // A cast of null gives null, so a missing pool, a pool with nothing to give and an item of
  // another type all end in the same fallback.
  auto* projectile = dynamic_cast<MonsterProjectile*>(item);
  if (!projectile) {
    // Without a projectile the shot still lands at once, so monsters stay beatable.
    SpawnPoolEffect(shot.explosionType, shot.targetPoint, engine::vec3(shot.explosionScale));
    if (engine::GameObject* hit = shot.hitObject.get())
      if (IMonsterOnRoadInteracable* m = findMonster(hit); m && m->LifeSerial() == shot.hitLife) m->TakeDamage();
    return;
  }
  projectile->GetItemFromPool(nullptr);
  projectile->transform().setPosition(origin);
  projectile->transform().setLocalScale(engine::vec3(petFollowData.projectileScale));
  // Stored on the projectile before the flight starts: the arrival reads everything from there and
  // needs nothing from the pet, which may be gone by then.
  projectile->shot = shot;
  projectile->DoFlyToEnemy(shot.targetPoint, PROJECTILE_SPEED, [projectile] { OnProjectileArrive(*projectile); });
}

void PlayerPetFollowController::OnProjectileArrive(MonsterProjectile& projectile) {
  const MonsterShot& shot = projectile.shot;
  SpawnPoolEffect(shot.explosionType, shot.targetPoint, engine::vec3(shot.explosionScale));
  if (engine::GameObject* hit = shot.hitObject.get())
    if (IMonsterOnRoadInteracable* m = findMonster(hit); m && m->LifeSerial() == shot.hitLife) m->TakeDamage();
  // Comes last because shot refers into the projectile, and a returned item can be handed out
  // again with a new shot.
  projectile.ReturnItemToPool();
}

void PlaceMonsterFollowOnCart(PlayerController& runner, PlayerPetFollowController& pet, const PetFollowData& data) {
  pet.gameObject().setParent(&runner.Parts().playerPetFollowTrans, false);
  pet.transform().setLocalPosition(engine::vec3(0.0f));
  pet.transform().setLocalRotation(engine::quat(1, 0, 0, 0));
  // Init has to come before SetMonsterFollow, which reads the riding scale from the data stored
  // here.
  pet.Init(data);
  pet.SetMonsterFollow();
}

}  // namespace petloom
