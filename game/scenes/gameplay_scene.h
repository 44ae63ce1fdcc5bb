#pragma once
#include "engine/scene/scene_manager.h"

namespace petloom {
// The main scene: the lit world, the character and the persistent services.
void buildGameplayScene(engine::World& world, const engine::Scene& scene);
}
