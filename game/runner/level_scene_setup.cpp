/*
 * Prepares a world for the runner track: templates and the cart-item hook come first, then the
 * level data, then the optional pools, and last the LevelController object with its ModuleHolder
 * child. The settings are copied onto the controller once, so changing them afterwards has no
 * effect on it.
 */
#include "game/runner/level_scene_setup.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/object_pools.h"
#include "game/data/game_configs_so.h"
#include "game/runner/cart_item.h"
#include "game/runner/module_templates.h"

namespace petloom {

LevelController& buildRunnerLevel(engine::World& world, engine::GameObject* parent,
                                  const RunnerLevelSettings& settings) {
  RegisterModuleTemplates();
  // Real cart items are re-armed by their own road set-up; anything else by RoadArmable.
  if (!roadSetupHooks().initCartItemOnRoad)
    roadSetupHooks().initCartItemOnRoad = [](PoolItem& item) {
      // CartItem is tried first, so an item that is both a CartItem and a RoadArmable gets
      // InitOnRoad alone.
      if (auto* cart = dynamic_cast<CartItem*>(&item)) cart->InitOnRoad();
      else if (auto* armable = dynamic_cast<RoadArmable*>(&item)) armable->ArmOnRoad(0.0f);
    };
  auto& cfg = GameConfigsSO::Instance();
  EnsureLevelDatasLoaded(cfg);

  if (settings.createPools) {
    // A pool already in the world is reused, so a second track does not add another.
    if (!world.findFirst<SingletonDynamicObjectPool>())
      world.create("DynamicObjectPool", parent).addComponent<SingletonDynamicObjectPool>();
    if (!world.findFirst<SingletonMonsterOnRoadPool>())
      world.create("MonsterOnRoadPool", parent).addComponent<SingletonMonsterOnRoadPool>();
  }

  auto& obj = world.create("LevelController", parent);
  auto& holder = world.create("ModuleHolder", &obj);
  auto& level = obj.addComponent<LevelController>();
  level.platformNumberTarget = settings.platformNumberTarget;
  level.playerSpawnOffsetPlatform = settings.playerSpawnOffsetPlatform;
  level.isRecycling = settings.isRecycling;
  level.moduleHolder.reset(&holder);
  // An empty name in the configuration leaves the controller's own default in place.
  if (!cfg.moduleControllerTemplate.empty()) level.moduleControllerTemplate = cfg.moduleControllerTemplate;
  return level;
}

}  // namespace petloom
