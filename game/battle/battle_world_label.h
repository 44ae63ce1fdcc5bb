#pragma once
// A small interface panel standing in the arena (health bars, damage numbers): a
// world canvas drawn where the main camera sees its object.
#include "engine/math/types.h"
#include "engine/scene/world.h"

namespace petloom {

// `size` in canvas units; one canvas unit is `unitScale` world units.
engine::GameObject& BattleWorldPanel(engine::World& w, engine::GameObject& parent, const char* name,
                                     engine::vec2 size, float unitScale, int sortingOrder);

}  // namespace petloom
