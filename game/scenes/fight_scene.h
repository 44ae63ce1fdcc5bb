#pragma once
// "Fight-Scene", loaded on top of the main scene for a trainer battle: the arena with
// its floor, stand points, trainer figures and cameras, the battle's actors and its
// interface, wired together here.
#include "engine/scene/scene_manager.h"

namespace petloom {

void buildFightScene(engine::World& world, const engine::Scene& scene);

}  // namespace petloom
