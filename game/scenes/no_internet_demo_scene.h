#pragma once
#include "engine/scene/scene_manager.h"

namespace petloom {
// The main scene as a player sees it, with the connectivity probe asked 1 s after it
// starts (the run's probe address: --probe-url, or the authored one in a window; a
// headless run without one is unreachable at once) and the no-internet popup raised
// (IngameEvent NoInternetConnect) when the answer is "not reachable", so the popup can
// be looked at: nothing in the game itself runs the probe or raises it.
void buildNoInternetDemoScene(engine::World& world, const engine::Scene& scene);
}
