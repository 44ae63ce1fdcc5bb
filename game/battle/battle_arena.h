#pragma once
// The looks of the arena floor, one per arena: a painted texture (rings and tiles in
// the arena's colours) with its tint. Made once per process.
#include <vector>

#include "engine/math/types.h"
#include "engine/render/material.h"

namespace petloom {

struct ArenaFloor {
  engine::TextureId texture;  // none without a renderer (headless): the tint alone
  engine::Color tint{1.0f};
};

const std::vector<ArenaFloor>& ArenaFloors();

}  // namespace petloom
