#pragma once
// A pet's picture on the battle screens: a disc in the pet's body colour with its
// initial, on a background whose colour tells the form.
#include "engine/math/types.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace petloom {

class PetSO;

engine::Color PetBodyColor(const PetSO* pet);
// Form 0, 1, 2 (and beyond, the last).
engine::Color FormBackground(int form);
// Fills the disc and its letter; a missing pet shows a grey "?".
void ShowPetIcon(engine::Image& disc, engine::Text& letter, const PetSO* pet);

}  // namespace petloom
