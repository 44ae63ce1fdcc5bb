#include "game/scenes/arena_scene.h"

#include "game/arena/arena_board_autoplay.h"
#include "game/arena/arena_board_setup.h"
#include "game/arena/arena_scene_setup.h"
#include "game/scenes/game_options.h"

namespace petloom {

void BuildShippedArenaBoard(engine::World& w, engine::GameObject& parent, const ArenaBoardPlace& place) {
  ArenaBoardOptions o;
  o.mainCamera = place.mainCamera;
  o.uiParent = place.uiParent;
  o.onStartPressed = place.onStartPressed;
  o.autoplay = place.autoplay;
  o.defaultCamera = place.defaultCamera;
  o.fightCamera = place.fightCamera;
  const ArenaBoard board = BuildArenaBoard(w, parent, o);
  // With the bot, the board's own bot places the fighters and starts; the visit's bot
  // reads the result from the arena's events, claims and goes back.
  if (place.autoplay) AddArenaBoardAutoplay(board, place.onStartPressed, [](bool) {});
}

void buildArenaScene(engine::World& w, const engine::Scene&) {
  ArenaSceneOptions options;
  options.autoplay = gameOptions().autoplay;
  options.buildBoard = BuildShippedArenaBoard;
  BuildArenaScene(w, options);
}

}  // namespace petloom
