/*
 * Runs one arena fighter as a state machine: each state's entry cancels the pending delayed call,
 * then sets pose, status and agent. Walking passes reschedule themselves, while attacks chain
 * through the animation's hit callback, OnAttack, which deals the damage and schedules the next
 * attack step. These steps share _currentTargetAttack and the single pending call in _coAction.
 * The calls go Bind, SetupData, PreStartBattle, StartBattle, with ResetMonster before another
 * fight. The enemy and player classes add a death action, and the player's also upgrade bonuses
 * and its ties to slot, pool and palette.
 */
#include "game/arena/auto_pet_fight_controller.h"

#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/arena/arena_layers.h"
#include "game/arena/auto_monster_animation_controller.h"
#include "game/arena/auto_monster_ui_world_space.h"
#include "game/arena/player_auto_pet_pool.h"
#include "game/arena/player_auto_pet_fight_slot.h"
#include "game/arena/select_auto_pet_fight_palette_ui.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/game_events.h"
#include "game/core/object_pools.h"
#include "game/data/constants.h"
#include "game/data/game_configs_so.h"
#include "game/runner/monster_projectile.h"
#include "game/runner/monster_templates.h"

namespace petloom {

using engine::vec3;

void AutoPetFightController::Bind(const Parts& parts) {
  parts_ = parts;
  if (parts_.animController) parts_.animController->onAttackEvent = [this] { OnAttack(); };
  // The death sink is measured from this position and ResetMonster restores it, so the model must
  // stand at its rest pose when bound.
  if (parts_.model) modelRest_ = parts_.model->transform().localPosition();
}

void AutoPetFightController::CancelAction() { BehaviourExtension::Cancel(_coAction); }

void AutoPetFightController::SetAgentEnabled(bool on) {
  if (parts_.navigationAgent) parts_.navigationAgent->setEnabled(on);
}

void AutoPetFightController::SetupData(const AutoMonsterData& data, int bonusHealth, int bonusDamage, bool isPlayer) {
  autoMonsterData = data;
  maxHealth = currentHealth = data.totalHealth + bonusHealth;
  currentDamage = data.attackDamage + bonusDamage;
  // The agent may halt at attackRange itself; WithinReach adds REACH_MARGIN to the same range, so
  // a fighter that stops there still counts as in reach.
  if (parts_.navigationAgent) parts_.navigationAgent->stoppingDistance = data.attackRange;
  StartWaitingAction();
  _isPlayer = isPlayer;
  if (parts_.uiWorldSpace) parts_.uiWorldSpace->Init(isPlayer, currentHealth, maxHealth);
  // A player's fighter keeps its bar hidden until StartBattle shows it; an enemy's is visible from
  // setup.
  ShowHealthBar(!isPlayer);
}

void AutoPetFightController::ResetMonster() {
  currentHealth = maxHealth;
  StartWaitingAction();
  // A shot still in flight damages whatever target its shooter holds on arrival, so with the
  // target cleared it lands as an explosion alone.
  _currentTargetAttack.reset();
  loggedWalkTarget_ = nullptr;
  deathTime_ = 0.0f;
  bodyHidden_ = false;
  if (parts_.model) {
    parts_.model->transform().setLocalPosition(modelRest_);
    parts_.model->setActive(true);
  }
  if (parts_.uiWorldSpace) parts_.uiWorldSpace->UpdateHealth(currentHealth, maxHealth);
  ShowHealthBar(!_isPlayer);
}

void AutoPetFightController::ShowHealthBar(bool show) {
  if (parts_.uiWorldSpace) parts_.uiWorldSpace->gameObject().setActive(show);
}

// Both sides should be through this before either starts: StartBattle looks for a target at once,
// opponents still Waiting are refused, and a fighter that finds none drops back to Waiting with
// nothing scheduled.
void AutoPetFightController::PreStartBattle(FighterList* targetMonsterAttackList) {
  _targetMonsterAttackList = targetMonsterAttackList;
  StartIdleAction();
}

void AutoPetFightController::StartBattle() {
  ShowHealthBar(true);
  StartMoveToTargetAction();
}

void AutoPetFightController::StartWaitingAction() {
  CancelAction();
  if (parts_.animController) parts_.animController->PlayIdleAnim();
  autoMonsterStatus = AutoMonsterStatus::Waiting;
  SetAgentEnabled(false);
}

void AutoPetFightController::StartIdleAction() {
  CancelAction();
  if (parts_.animController) parts_.animController->PlayIdleAnim();
  autoMonsterStatus = AutoMonsterStatus::Idle;
  SetAgentEnabled(false);
}

void AutoPetFightController::StartMoveToTargetAction() {
  CancelAction();
  engine::Log::debugf("{}Start Move To Target", gameObject().name());
  if (parts_.animController) parts_.animController->PlayMoveAnim();
  autoMonsterStatus = AutoMonsterStatus::Move;
  SetAgentEnabled(true);
  // The first pass runs at once instead of after the 0.5 s delay. An inactive fighter takes the
  // Move status but starts no pass.
  if (isActiveAndEnabled()) WalkPass();
}

bool AutoPetFightController::WithinReach(const AutoPetFightController& other) const {
  const float d = glm::distance(transform().position(), other.transform().position());
  // With attackRange 2 a target at 2.05 is in reach and one at 2.2 is not.
  return d < autoMonsterData.attackRange + REACH_MARGIN;
}

// Each pass ends in one of three ways: no target left means Waiting, a target in reach starts the
// attack, and otherwise the next pass is scheduled.
void AutoPetFightController::WalkPass() {
  AutoPetFightController* target = _currentTargetAttack.get();
  // One line per target walked to, not one per 0.5 s re-route.
  if (engine::Log::debugEnabled() && target != loggedWalkTarget_) {
    loggedWalkTarget_ = target;
    engine::Log::debugf("{}Move To Target", gameObject().name());
  }
  if (target && target->CanTakeDamage()) {
    if (parts_.navigationAgent) parts_.navigationAgent->setDestination(target->transform().position());
  } else {
    AssignNewTarget();
  }
  target = _currentTargetAttack.get();
  if (!target) {
    StartWaitingAction();
    return;
  }
  if (WithinReach(*target)) {
    StartAttackTargetAction();
    return;
  }
  // Kept in _coAction so that entering another state cancels it; a forgotten pass would pull an
  // attacking or dead fighter back into walking.
  _coAction = BehaviourExtension::CallWithDelayTime(*this, OFFSET_UPDATE_AI_LOCATION, [this] { WalkPass(); });
}

void AutoPetFightController::StartAttackTargetAction() {
  CancelAction();
  engine::Log::debugf("{}Start Attack Target", gameObject().name());
  autoMonsterStatus = AutoMonsterStatus::Attack;
  SetAgentEnabled(false);
  if (isActiveAndEnabled()) AttackStep();
}

// Schedules nothing itself when the target is in reach: the attack pose's hit moment calls
// OnAttack, and that sets up the next step. A target that has moved away sends the fighter back to
// walking.
void AutoPetFightController::AttackStep() {
  engine::Log::debugf("{}Attack Target", gameObject().name());
  AutoPetFightController* target = _currentTargetAttack.get();
  if (!target || !target->CanTakeDamage()) AssignNewTarget();
  target = _currentTargetAttack.get();
  if (!target) {
    StartWaitingAction();
    return;
  }
  if (WithinReach(*target)) {
    if (parts_.animController) parts_.animController->PlayAttackAnim();
  } else {
    StartMoveToTargetAction();
  }
}

void AutoPetFightController::AssignNewTarget() {
  // Cleared first, so a search that finds nobody leaves no target, which callers take as the
  // signal to wait.
  _currentTargetAttack.reset();
  if (!_targetMonsterAttackList) return;
  float best = std::numeric_limits<float>::infinity();
  const vec3 here = transform().position();
  for (AutoPetFightController* f : *_targetMonsterAttackList) {
    if (!f || f->destroyed()) continue;
    const float d = glm::distance(here, f->transform().position());
    // The strict comparison keeps the first of equals: valid opponents at 4, 3 and 3 give the
    // second entry.
    if (d < best && f->CanTakeDamage()) {
      best = d;
      _currentTargetAttack.reset(f);
    }
  }
}

void AutoPetFightController::StartDeathAction() {
  CancelAction();
  AdvancedObserver::TriggerEvent(BattleCameraEvent::HeaveSake);
  // Set before the subclasses run their death action, so the action sees a fighter that can no
  // longer take damage.
  autoMonsterStatus = AutoMonsterStatus::Death;
  SetAgentEnabled(false);
  // Besides the pose, this drops a pending hit, so a fighter killed in mid-swing does not strike.
  if (parts_.animController) parts_.animController->PlayIdleAnim();
  deathTime_ = 0.0f;
  SpawnPoolEffect(autoMonsterData.deathEffect, transform().position(), vec3(autoMonsterData.deathScale));
}

void AutoPetFightController::TakeDamage(int damage) {
  if (!CanTakeDamage()) return;
  // Negative damage counts as 0 and cannot heal. The 64-bit subtraction avoids int overflow, and
  // 30 health minus 50 damage gives -20, stored as 0.
  const long long left = static_cast<long long>(currentHealth) - (damage > 0 ? damage : 0);
  currentHealth = left > 0 ? static_cast<int>(left) : 0;
  if (parts_.uiWorldSpace) parts_.uiWorldSpace->UpdateHealth(currentHealth, maxHealth);
  if (currentHealth == 0) {
    StartDeathAction();
  } else {
    // Survived hits get the small shake and hit effect; a killing hit gets the heavy shake and
    // death effect from StartDeathAction instead.
    AdvancedObserver::TriggerEvent(BattleCameraEvent::MiniShake);
    SpawnPoolEffect(autoMonsterData.hitType, TakeDamagePosition(), vec3(autoMonsterData.hitScale));
  }
}

vec3 AutoPetFightController::TakeDamagePosition() const {
  return parts_.takeDamagePoint ? parts_.takeDamagePoint->transform().position() : transform().position();
}

// Runs at the pose's hit moment. Even with no target the next step is still scheduled, and
// AttackStep then looks for a new opponent.
void AutoPetFightController::OnAttack() {
  AutoPetFightController* target = _currentTargetAttack.get();
  if (autoMonsterData.rangeType == MonsterAttackRageType::Range) {
    if (target) {
      const vec3 landing = target->TakeDamagePosition();
      auto* pool = SingletonMonsterProjectilePool::HasInstance() ? SingletonMonsterProjectilePool::Instance() : nullptr;
      auto* projectile = pool ? dynamic_cast<MonsterProjectile*>(pool->GetItemFromPool(autoMonsterData.projectileType))
                              : nullptr;
      if (!projectile) {
        // Without a projectile the shot lands at once, so the fight still ends.
        LandRangedHit(landing);
      } else {
        projectile->GetItemFromPool(nullptr);
        const vec3 from =
            parts_.projectileSpawnPoint ? parts_.projectileSpawnPoint->transform().position() : transform().position();
        projectile->transform().setPosition(from);
        projectile->transform().setLocalScale(vec3(autoMonsterData.projectileScale));
        projectile->shot.hitObject.reset(&gameObject());  // the shooter: the hit goes to its target at arrival
        // The aim is fixed when the shot leaves: the projectile does not follow a moving target,
        // though the damage still reaches that target.
        projectile->shot.targetPoint = landing;
        projectile->shot.explosionType = autoMonsterData.explosionType;
        projectile->shot.explosionScale = autoMonsterData.explosionScale;
        projectile->DoFlyToEnemy(landing, PROJECTILE_SPEED, [projectile] { OnProjectileArrive(*projectile); });
      }
    }
  } else if (target) {
    target->TakeDamage(currentDamage);
  }
  // A hit landed at once may already have scheduled a walking pass; cancelling leaves one pending
  // call. The span counts from the hit, so attackSpan 1 with hitMoment 0.25 puts hits about 1.25 s
  // apart.
  CancelAction();
  _coAction = BehaviourExtension::CallWithDelayTime(*this, autoMonsterData.attackSpan, [this] { AttackStep(); });
}

void AutoPetFightController::LandRangedHit(vec3 landing) {
  if (AutoPetFightController* target = _currentTargetAttack.get()) {
    target->TakeDamage(autoMonsterData.attackDamage);
    // After a kill the shooter moves on without waiting out attackSpan. The Death check keeps a
    // shooter that died during the flight from being set walking again.
    if (!target->CanTakeDamage() && autoMonsterStatus != AutoMonsterStatus::Death) StartMoveToTargetAction();
  }
  SpawnPoolEffect(autoMonsterData.explosionType, landing, vec3(autoMonsterData.explosionScale));
}

void AutoPetFightController::OnProjectileArrive(MonsterProjectile& projectile) {
  const vec3 landing = projectile.shot.targetPoint;
  engine::GameObject* shooterObject = projectile.shot.hitObject.get();
  // Released before the projectile goes back to the pool, so its next use does not start with this
  // shooter.
  projectile.shot.hitObject.reset();
  if (auto* shooter = shooterObject ? shooterObject->getComponent<AutoPetFightController>() : nullptr)
    shooter->LandRangedHit(landing);
  else
    SpawnPoolEffect(projectile.shot.explosionType, landing, vec3(projectile.shot.explosionScale));
  projectile.ReturnItemToPool();
}

void AutoPetFightController::update() {
  const float dt = engine::Time::deltaTime();
  if (autoMonsterStatus == AutoMonsterStatus::Attack) {
    AutoPetFightController* target = _currentTargetAttack.get();
    if (!target) return;
    vec3 fwd = transform().forward();
    vec3 want = target->transform().position() - transform().position();
    const float len = glm::length(fwd);
    // Fighters on the same spot give no direction, and normalizing a zero vector would yield NaN.
    if (glm::length(want) < 1e-5f || len < 1e-5f) return;
    const vec3 a = fwd / len, b = glm::normalize(want);
    // Rounding can push the dot product just past 1, where acos returns NaN.
    const float angle = std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f));
    // At a 0.02 s frame the step is 0.9 radians, so a half turn takes four frames.
    const float step = TURN_RADIANS_PER_SECOND * dt;
    vec3 next = b;
    if (angle > step) {
      vec3 axis = glm::cross(a, b);
      // Opposite directions have a zero cross product and so no axis; the turn then goes around
      // the vertical.
      if (glm::length(axis) < 1e-6f) axis = vec3(0, 1, 0);
      next = glm::angleAxis(step, glm::normalize(axis)) * a;
    }
    transform().lookAt(transform().position() + next * len, vec3(0, 1, 0));
  } else if (autoMonsterStatus == AutoMonsterStatus::Death && !bodyHidden_) {
    deathTime_ += dt;
    if (parts_.model) {
      vec3 p = modelRest_;
      // Halfway through the sink the body is 0.6 lower, and the cap holds it at 1.2 even if the
      // last frame overshoots.
      p.y -= 1.2f * (deathTime_ < DEATH_SINK_SECONDS ? deathTime_ : DEATH_SINK_SECONDS);
      parts_.model->transform().setLocalPosition(p);
    }
    if (deathTime_ >= DEATH_SINK_SECONDS) {
      // Ends this branch until ResetMonster, so the hiding is done once per death.
      bodyHidden_ = true;
      if (parts_.model) parts_.model->setActive(false);
      ShowHealthBar(false);
    }
  }
}

// ---- enemy side ----

void EnemyAutoPetFightController::PreStartBattle(FighterDeathAction onDeathAction, FighterList* list) {
  _onDeathAction = std::move(onDeathAction);
  AutoPetFightController::PreStartBattle(list);
}

void EnemyAutoPetFightController::StartDeathAction() {
  // The base goes first, so the action receives a fighter already marked dead with its pending
  // call cancelled.
  AutoPetFightController::StartDeathAction();
  if (_onDeathAction) _onDeathAction(*this);
}

// ---- player side ----

int PlayerAutoPetFightController::BonusOf(int level, const int* table, int size) {
  // An empty table must leave here, as clamping the level to size 0 would read index -1.
  if (level < 1 || size <= 0) return 0;
  if (level > size) {
    engine::Log::warnf("arena fighter: upgrade level {} is past the bonus table ({} entries); its last entry is used",
                       level, size);
    level = size;
  }
  return table[level - 1];
}

void PlayerAutoPetFightController::SetUpData(const AutoMonsterData& data, int levelHealth, int levelAttack,
                                             PlayerAutoPetPool* pool, SelectAutoPetFightPaletteUI* palette,
                                             int index) {
  // Levels arrive health first, then attack. The effects below appear from level 1, the same level
  // at which BonusOf starts to read the table.
  const int damageBonus = BonusOf(levelAttack, Constants::ATTACK_STATS.data(), static_cast<int>(Constants::ATTACK_STATS.size()));
  const int healthBonus = BonusOf(levelHealth, Constants::HEALTH_STATS.data(), static_cast<int>(Constants::HEALTH_STATS.size()));
  if (powerEffect) powerEffect->setActive(levelAttack >= 1);
  if (healthEffect) healthEffect->setActive(levelHealth >= 1);
  AutoPetFightController::SetupData(data, healthBonus, damageBonus, true);
  autoMonsterPool = pool;
  monsterPalette = palette;
  _monsterIndex = index;
}

// Drops this side's slot pointers without telling the slot, unlike ReturnToPool, so the slot has
// to be emptied separately.
void PlayerAutoPetFightController::ResetMonster() {
  AutoPetFightController::ResetMonster();
  currentRootSlot = nullptr;
  targetSlot = nullptr;
  _onDeathAction = nullptr;
}

void PlayerAutoPetFightController::PreStartBattle(FighterDeathAction onDeathAction, FighterList* list) {
  _onDeathAction = std::move(onDeathAction);
  AutoPetFightController::PreStartBattle(list);
}

void PlayerAutoPetFightController::StartDeathAction() {
  AutoPetFightController::StartDeathAction();
  if (_onDeathAction) _onDeathAction(*this);
}

void PlayerAutoPetFightController::ReturnToPool() {
  if (autoMonsterPool) autoMonsterPool->ReturnMonsterToPool(_monsterIndex);
  _rootUIIndex = -1;
  if (currentRootSlot) {
    PlayerAutoPetFightSlot* slot = currentRootSlot;
    slot->RemoveMonsterFromSlot();
    currentRootSlot = nullptr;
  }
  targetSlot = nullptr;
  _onDeathAction = nullptr;
}

// Unlike ReturnToPool, this leaves _rootUIIndex as it is. The palette is called while the slot
// pointer is still set.
void PlayerAutoPetFightController::ReturnToUI() {
  if (monsterPalette) monsterPalette->ReturnMonsterToUI(*this);
  if (currentRootSlot) {
    PlayerAutoPetFightSlot* slot = currentRootSlot;
    slot->RemoveMonsterFromSlot();
    currentRootSlot = nullptr;
  }
  targetSlot = nullptr;
  _onDeathAction = nullptr;
}

void PlayerAutoPetFightController::SetModel3D() {
  if (parts_.model) parts_.model->setLayer(kAutoMonsterLayer3D, true);
}

void PlayerAutoPetFightController::SetModelUI() {
  if (parts_.model) parts_.model->setLayer(kAutoMonsterLayerUI, true);
}

}  // namespace petloom
