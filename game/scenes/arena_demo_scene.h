#pragma once
#include "engine/scene/scene_manager.h"

namespace petloom {
// "ArenaDemo": the arena board seen from the player's side, with three raised pets in
// the palette (in memory only), and the arena bot placing them and starting the fight
// after three seconds; fights follow one another.
void buildArenaDemoScene(engine::World& world, const engine::Scene& scene);
}  // namespace petloom
