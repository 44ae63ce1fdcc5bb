#pragma once
// "Arena-Scene", loaded on top of the main scene from the main HUD's arena button: the
// auto arena's floor, cameras, sounds and screen, with the board built into it.
#include "engine/scene/scene_manager.h"

namespace petloom {

void buildArenaScene(engine::World& world, const engine::Scene& scene);

}  // namespace petloom
