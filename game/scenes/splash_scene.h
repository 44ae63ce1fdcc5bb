#pragma once
#include "engine/scene/scene_manager.h"

namespace petloom {
// The start-up scene: the brand, a progress bar and the loader that opens the main scene.
void buildSplashScene(engine::World& world, const engine::Scene& scene);
}
