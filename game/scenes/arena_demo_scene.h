#pragma once
#include "engine/scene/scene_manager.h"

namespace petloom {
// "ArenaDemo": the arena as it opens, with no board. "ArenaWinDemo" / "ArenaLoseDemo":
// the same arena a moment after a fight was won or lost, its result panel showing.
void buildArenaDemoScene(engine::World& world, const engine::Scene& scene);
void buildArenaWinDemoScene(engine::World& world, const engine::Scene& scene);
void buildArenaLoseDemoScene(engine::World& world, const engine::Scene& scene);
}  // namespace petloom
