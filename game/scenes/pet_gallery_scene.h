#pragma once
#include "engine/scene/scene_manager.h"

namespace petloom {
// "PetGallery": every pet of the catalogue with each of its forms (nest pets with
// their egg first) in rows on a bright meadow, idling, with a name label per pet.
void buildPetGalleryScene(engine::World& world, const engine::Scene& scene);
}
