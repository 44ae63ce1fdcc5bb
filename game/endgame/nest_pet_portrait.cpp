/*
 * Points a popup's image and letter at a pet's icon or its egg; Build must come before Show, which
 * records the pet and form but draws nothing while either reference is empty.
 */
#include "game/endgame/nest_pet_portrait.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_pet_icon.h"
#include "game/data/pet_so.h"

namespace petloom {

void NestPetPortrait::Build(engine::Image& image, engine::Text& letter) {
  image_.reset(&image);
  letter_.reset(&letter);
}

void NestPetPortrait::Show(const PetSO* pet, int form) {
  pet_ = pet;
  form_ = form;
  engine::Image* image = image_.get();
  engine::Text* letter = letter_.get();
  if (!image || !letter) return;
  if (form == kEgg)
    ShowPetPicture(*image, *letter, pet, IconKind::Egg, 0);
  else
    ShowPetPicture(*image, *letter, pet, IconKind::Pet, form);
}

}  // namespace petloom
