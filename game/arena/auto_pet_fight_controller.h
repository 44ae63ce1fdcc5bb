#pragma once
// One fighter of the auto arena and its two sides.
//
// States: Waiting (set up, not in the fight) → Idle (pre-fight: a valid target) →
// Move (walking toward its target, a new destination every 0.5 s) ⇄ Attack (in reach:
// the attack pose, whose hit moment calls OnAttack; the next attack step follows
// attackSpan seconds after the hit) → Death (final until ResetMonster). A fighter with
// no valid opponent left waits. Every state entry cancels the running action first, so
// a fighter runs at most one walking pass or pending attack step at a time.
//
// Reach: straight-line distance strictly less than attackRange + 0.1. Targets: the
// nearest opponent that can take damage, ties to the earlier one in the opposing list
// (the board's living list itself, so the dead are gone from every later search).
// Melee hits deal currentDamage (attackDamage + upgrade bonus); a ranged hit flies a
// pooled projectile at 30 units per second and lands base attackDamage on the shooter's
// target at arrival, even when the shooter has died meanwhile. Damage never leaves
// health below 0; damage to a Waiting or dead fighter is ignored, so a death starts once.
//
// A dead fighter plays its death effect, sinks for a second and is hidden; its agent
// stops. ResetMonster brings it back standing.
//
// Its steps go to the log at the debug level, the object's name followed directly by
// "Start Move To Target" (each walk started), "Move To Target" (once per target walked
// to, not per 0.5 s re-route), "Start Attack Target" and "Attack Target" (each attack
// step). With debug lines off nothing is formatted, so a fight allocates nothing for them.
#include <functional>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "game/data/auto_pet_fight_so.h"

namespace engine {
class GameObject;
class NavAgent;
}  // namespace engine

namespace petloom {

class AutoMonsterAnimationController;
class AutoMonsterUIWorldSpace;
class MonsterProjectile;

enum class AutoMonsterStatus : int { Waiting = 0, Idle = 1, Attack = 2, Move = 3, Death = 4 };

class AutoPetFightController;
using FighterList = std::vector<AutoPetFightController*>;
using FighterDeathAction = std::function<void(AutoPetFightController&)>;

class AutoPetFightController : public engine::Component {
 public:
  static constexpr float OFFSET_UPDATE_AI_LOCATION = 0.5f;  // seconds between walking passes
  static constexpr float REACH_MARGIN = 0.1f;
  static constexpr float PROJECTILE_SPEED = 30.0f;
  static constexpr float TURN_RADIANS_PER_SECOND = 45.0f;
  static constexpr float DEATH_SINK_SECONDS = 1.0f;

  // The fighter's own parts, handed over once by whoever builds it. Any may be none
  // (a fighter without an agent stands still; without a display shows nothing).
  struct Parts {
    AutoMonsterUIWorldSpace* uiWorldSpace = nullptr;
    AutoMonsterAnimationController* animController = nullptr;
    engine::NavAgent* navigationAgent = nullptr;
    engine::GameObject* model = nullptr;  // the body that sinks and hides on death
    engine::GameObject* projectileSpawnPoint = nullptr;
    engine::GameObject* takeDamagePoint = nullptr;
  };
  void Bind(const Parts& parts);

  AutoMonsterData autoMonsterData;
  int maxHealth = 0;
  int currentHealth = 0;
  int currentDamage = 0;
  AutoMonsterStatus autoMonsterStatus = AutoMonsterStatus::Waiting;

  void SetupData(const AutoMonsterData& data, int bonusHealth, int bonusDamage, bool isPlayer);
  virtual void ResetMonster();
  void ShowHealthBar(bool show);
  virtual void PreStartBattle(FighterList* targetMonsterAttackList);
  virtual void StartBattle();
  virtual void FinishBattle() {}

  void StartWaitingAction();
  void StartIdleAction();
  void StartMoveToTargetAction();
  void StartAttackTargetAction();
  virtual void StartDeathAction();

  void TakeDamage(int damage);
  void OnAttack();
  bool CanTakeDamage() const {
    return autoMonsterStatus == AutoMonsterStatus::Idle || autoMonsterStatus == AutoMonsterStatus::Attack ||
           autoMonsterStatus == AutoMonsterStatus::Move;
  }
  bool IsPlayer() const { return _isPlayer; }
  AutoPetFightController* CurrentTarget() const { return _currentTargetAttack.get(); }
  bool WithinReach(const AutoPetFightController& other) const;
  void AssignNewTarget();
  engine::vec3 TakeDamagePosition() const;
  const Parts& FighterParts() const { return parts_; }
  bool BodyHidden() const { return bodyHidden_; }

  // Lands a projectile that has arrived (its shot names the shooter's object).
  static void OnProjectileArrive(MonsterProjectile& projectile);

  void update() override;

 protected:
  Parts parts_;
  FighterList* _targetMonsterAttackList = nullptr;
  engine::Ref<AutoPetFightController> _currentTargetAttack;
  engine::CallHandle _coAction;
  // The target the last "Move To Target" debug line was written for (compared, never used).
  const AutoPetFightController* loggedWalkTarget_ = nullptr;
  bool _isPlayer = false;

 private:
  void CancelAction();
  void WalkPass();
  void AttackStep();
  void LandRangedHit(engine::vec3 landing);
  void SetAgentEnabled(bool on);
  float deathTime_ = 0.0f;
  bool bodyHidden_ = false;
  engine::vec3 modelRest_{0.0f};
};

class EnemyAutoPetFightController : public AutoPetFightController {
 public:
  void SetupData(const AutoMonsterData& data) { AutoPetFightController::SetupData(data, 0, 0, false); }
  void PreStartBattle(FighterDeathAction onDeathAction, FighterList* autoMonsterControllerList);
  void StartDeathAction() override;

 private:
  using AutoPetFightController::PreStartBattle;
  FighterDeathAction _onDeathAction;
};

class PlayerAutoPetFightSlot;
class PlayerAutoPetPool;
class SelectAutoPetFightPaletteUI;

class PlayerAutoPetFightController : public AutoPetFightController {
 public:
  engine::GameObject* powerEffect = nullptr;   // shown with an attack upgrade
  engine::GameObject* healthEffect = nullptr;  // shown with a health upgrade
  PlayerAutoPetFightSlot* currentRootSlot = nullptr;
  PlayerAutoPetFightSlot* targetSlot = nullptr;
  PlayerAutoPetPool* autoMonsterPool = nullptr;
  SelectAutoPetFightPaletteUI* monsterPalette = nullptr;

  // The upgrade bonus of a level: table[level - 1] from level 1, 0 below; a level past
  // the table reads its last entry (with a warning).
  static int BonusOf(int level, const int* table, int size);

  void SetUpData(const AutoMonsterData& data, int levelHealth, int levelAttack, PlayerAutoPetPool* pool,
                 SelectAutoPetFightPaletteUI* palette, int index);
  void Init(int rootUIIndex) {
    _rootUIIndex = rootUIIndex;
    _onDeathAction = nullptr;
  }
  void ResetMonster() override;
  void PreStartBattle(FighterDeathAction onDeathAction, FighterList* autoMonsterControllerList);
  void StartDeathAction() override;
  void ReturnToPool();
  void ReturnToUI();
  void SetModel3D();
  void SetModelUI();

  int RootUIIndex() const { return _rootUIIndex; }
  int MonsterIndex() const { return _monsterIndex; }
  bool IsOnGrid() const { return currentRootSlot != nullptr; }
  bool IsTargetOnGrid() const { return targetSlot != nullptr; }
  void ClearDeathAction() { _onDeathAction = nullptr; }
  void SetRootUIIndex(int i) { _rootUIIndex = i; }

 private:
  using AutoPetFightController::PreStartBattle;
  FighterDeathAction _onDeathAction;
  int _monsterIndex = -1;
  int _rootUIIndex = -1;
};

}  // namespace petloom
