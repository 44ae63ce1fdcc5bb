#pragma once
// A pet's picture on the battle screens and the land's popups: its cell in the game's
// icon atlas (GameIcons, drawn once when the gameplay scene loads). Without a picture
// (no icon service in this scene, no renderer, a pet outside the catalogue) it falls
// back to a disc in the pet's body colour with its initial.
#include "engine/math/types.h"
#include "game/meta/game_icons.h"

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
// The same for a pet (kind Pet, in `form`) or its egg (kind Egg).
void ShowPetPicture(engine::Image& disc, engine::Text& letter, const PetSO* pet, IconKind kind, int form);

}  // namespace petloom
