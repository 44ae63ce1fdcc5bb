#pragma once
// The battle's interface: versus and choice, in-game, end and ranking screens, laid
// out on one canvas and wired to the battle.
#include "engine/scene/world.h"
#include "game/meta/badge_screen_build.h"

namespace petloom {

class BattleExit;
class GameConfigsSO;
class ObjectPool;
class PokemonCanvas;
class PokemonGameplay;

// Builds the canvas and its screens, gives each its parts and returns the canvas.
// `badges` places the badge screen's set and its award spot.
PokemonCanvas& BuildFightInterface(engine::World& w, PokemonGameplay& gameplay, ObjectPool& store,
                                   const GameConfigsSO& cfg, const BadgeScreenOptions& badges = {});

}  // namespace petloom
