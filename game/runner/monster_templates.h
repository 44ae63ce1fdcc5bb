#pragma once
// The pooled templates of the road's monsters and the pet's shots:
//   "MonsterOnRoad/<Key>"      a monster of each kind (posed figure, contact volume on
//                              the monster layer, health display above it);
//   "MonsterProjectile/<Key>"  a glowing shot of each element;
//   "Effect/EvilDeath", "Effect/Hit<Element>"  the death and arrival effects, each
//                              registered only when no template of that name exists.
// Register them before the pools that copy them fill (their awake step).
#include <cstdint>

#include "engine/math/types.h"
#include "game/core/pool_item.h"
#include "game/core/pool_keys.h"

namespace engine {
class ParticleEffect;
}

namespace petloom {

// Registers the templates above and the module set-up's monster re-arm hook
// (MonsterOnRoad::InitOnRoad). Safe to call more than once.
// False if another owner already holds one of the names.
bool RegisterMonsterTemplates();

// Full health of a monster kind as shipped.
std::int32_t MonsterHealthOf(MonsterOnRoadType type);

// Takes an effect of the kind from the effect pool and plays it at a world point
// with a local scale. Nothing when there is no pool or no copy.
void SpawnPoolEffect(EffectType type, engine::vec3 worldPosition, engine::vec3 localScale);

// A pooled one-shot effect that gives itself back once its particles are gone (or
// after maxLifetime seconds at the latest).
class PooledEffect : public PoolItem {
 public:
  float maxLifetime = 3.0f;
  void GetItemFromPool(engine::GameObject* newParent = nullptr) override;
  void update() override;

 private:
  float age_ = 0.0f;
};

}  // namespace petloom
