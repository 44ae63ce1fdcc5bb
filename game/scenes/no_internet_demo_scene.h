#pragma once
#include "engine/scene/scene_manager.h"

namespace petloom {
// The main scene as a player sees it, with the no-internet popup raised 1 s after it
// starts (IngameEvent NoInternetConnect), so the popup can be looked at: nothing in the
// game itself raises it.
void buildNoInternetDemoScene(engine::World& world, const engine::Scene& scene);
}
