#include "game/scenes/arena_scene.h"

#include "game/arena/arena_scene_setup.h"
#include "game/scenes/game_options.h"

namespace petloom {

void buildArenaScene(engine::World& w, const engine::Scene&) {
  ArenaSceneOptions options;
  options.autoplay = gameOptions().autoplay;
  // options.buildBoard: the board of fighters and slots is connected here.
  BuildArenaScene(w, options);
}

}  // namespace petloom
