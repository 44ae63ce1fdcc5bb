#pragma once
#include "engine/scene/scene_manager.h"

namespace petloom {
// "ServicesDemo": the engine services at work (spline run, tweens and eases, contacts,
// particles, camera switch with noise, a prize wheel, sounds). Every event is traced.
void buildServicesDemoScene(engine::World& world, const engine::Scene& scene);
}
