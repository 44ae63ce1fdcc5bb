#include "game/scenes/gameplay_scene.h"

namespace petloom {

void buildGameplayScene(engine::World& world, const engine::Scene&) { world.create("Gameplay"); }

}  // namespace petloom
