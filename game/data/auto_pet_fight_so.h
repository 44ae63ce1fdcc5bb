#pragma once
// Fighters of the auto arena and the enemy line-up of one arena level.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "game/data/effect_kinds.h"

namespace petloom {

struct AutoMonsterData {
  MonsterAttackRageType rangeType = MonsterAttackRageType::Melee;
  float attackRange = 1.5f;
  MonsterProjectileType projectileType = MonsterProjectileType::Fire;
  float projectileScale = 1.0f;
  EffectType explosionType = EffectType::HitFire;
  float explosionScale = 1.0f;
  EffectType hitType = EffectType::HitFire;
  float hitScale = 1.0f;
  EffectType deathEffect = EffectType::Death;
  float deathScale = 1.0f;
  int attackDamage = 1;
  int totalHealth = 1;
  float attackSpan = 1.0f;

  AutoMonsterData() = default;
  AutoMonsterData(const AutoMonsterData&) = default;
  AutoMonsterData& operator=(const AutoMonsterData&) = default;
};

// assets/config/arena_fighters.json: {"fighters": [entry, ...]}; each entry an object:
//   "key"                    text, not empty, unique  required; the entry is skipped without it
//   "autoMonsterController"  text (fighter template)  default ""
//   "UIPosition", "UIRotation", "ThreeDRotation"  [x, y, z]  default [0, 0, 0]
//   "UIScale", "ThreeDScale"                      [x, y, z]  default [1, 1, 1]
//   "monsterData"  object (missing: reported, defaults kept)
//       "rangeType"  MonsterAttackRageType name  default "Melee"
//       "attackRange"  number  default 1.5       "attackSpan"  number (seconds)  default 1
//       "projectileType"  MonsterProjectileType name  default "Fire"
//       "explosionType", "hitType"  EffectType name  default "HitFire"
//       "deathEffect"  EffectType name  default "Death"
//       "projectileScale", "explosionScale", "hitScale", "deathScale"  number  default 1
//       "attackDamage", "totalHealth"  int  default 1
// assets/config/arena_levels.json: {"arenaLevels": [{"autoPetFights": [fighter key, ...]}, ...]};
// an unknown key is reported and left out of its level.
// A bad value is reported and keeps its default.
struct AutoPetFightSO {
  std::string key;  // content identifier
  AutoMonsterData monsterData;
  std::string autoMonsterController;  // fighter template
  engine::vec3 UIPosition{0.0f};
  engine::vec3 UIRotation{0.0f};
  engine::vec3 UIScale{1.0f};
  engine::vec3 ThreeDRotation{0.0f};
  engine::vec3 ThreeDScale{1.0f};
};

struct LevelAutoPetFightsData {
  std::vector<std::shared_ptr<AutoPetFightSO>> autoPetFights;
};

}  // namespace petloom
