#pragma once
// Follower data of one level of a follower pet: its scales on the road and on the
// nest, and what it shoots at road monsters.
#include <memory>
#include <string>

#include "engine/math/types.h"
#include "game/data/effect_kinds.h"

namespace petloom {

struct PetFollowData {
  engine::vec3 followOnRoadScale{0.6f, 0.6f, 0.6f};
  engine::vec3 onNestScale{1.0f, 1.0f, 1.0f};
  MonsterProjectileType projectileType = MonsterProjectileType::Fire;
  float projectileScale = 1.0f;
  EffectType explosionType = EffectType::HitFire;
  float explosionScale = 1.0f;

  PetFollowData() = default;
  PetFollowData(const PetFollowData&) = default;
  PetFollowData& operator=(const PetFollowData&) = default;
};

// assets/config/pet_follow.json: {"petFollows": [entry, ...]}; each entry an object:
//   "key"            text, not empty, unique    required; the entry is skipped without it
//   "id"             int                        default 0
//   "petFollowName"  text                       default ""
//   "petFollowData"  object (missing: reported, defaults kept)
//       "followOnRoadScale"  [x, y, z]                 default [0.6, 0.6, 0.6]
//       "onNestScale"        [x, y, z]                 default [1, 1, 1]
//       "projectileType"     MonsterProjectileType name  default "Fire"
//       "projectileScale"    number                    default 1
//       "explosionType"      EffectType name           default "HitFire"
//       "explosionScale"     number                    default 1
// A bad value is reported and keeps its default.
struct PetFollowSO {
  std::string key;  // the content file's identifier of this record
  int id = 0;
  std::string petFollowName;
  PetFollowData petFollowData;
};

}  // namespace petloom
