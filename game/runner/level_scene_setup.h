#pragma once
// Puts the runner track into a scene: registers the track templates, makes sure
// the level assets are loaded into the configuration, and creates the object with
// the LevelController and its module holder. The runner, the endgame land and the
// flow are linked by the caller:
//   level.playerCartController.set(runnerAdapter);   // a LevelRunner component
//   level.endgameController.set(endgameAdapter);     // a LevelEndgame component (optional)
//   gameplayController.levelController.set(&level);
#include "game/runner/level_controller.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace petloom {

struct RunnerLevelSettings {
  int platformNumberTarget = 8;       // N: enough slots to run every module of a level
  int playerSpawnOffsetPlatform = 2;  // S
  bool isRecycling = false;
  // Also create the dynamic-object and monster pools when the scene has none.
  bool createPools = false;
};

LevelController& buildRunnerLevel(engine::World& world, engine::GameObject* parent,
                                  const RunnerLevelSettings& settings = {});

}  // namespace petloom
