#pragma once
// A pet's picture on the battle screens: the pet's model in the form shown, drawn
// once at load (BattlePetPictures). Without a picture (no renderer, a pet outside
// the catalogue) it falls back to a disc in the pet's body colour with its initial.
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
// Shows pet `pet` in `form` in disc; the letter is the fallback's initial (hidden
// with a picture). A missing pet shows a grey "?".
void ShowPetIcon(engine::Image& disc, engine::Text& letter, const PetSO* pet, int form);

}  // namespace petloom
