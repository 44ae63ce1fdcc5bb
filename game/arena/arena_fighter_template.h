#pragma once
// Builds one arena fighter of an entry: the pet's own figure (the pet whose arena
// fighter the entry is; a plain figure otherwise), a nav agent, the pose driver, the
// health display facing the camera, and the points its projectiles leave from and land
// on. Player fighters also carry the two upgrade marks.
#include "engine/scene/world.h"
#include "game/data/auto_pet_fight_so.h"

namespace petloom {

class AutoPetFightController;

AutoPetFightController* MakeArenaFighter(engine::World& w, engine::GameObject& parent, const AutoPetFightSO& so,
                                         bool isPlayer);

}  // namespace petloom
