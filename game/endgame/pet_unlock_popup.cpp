/*
 * Fills a popup with one pet's picture and name and closes it from its button. Connect hooks the
 * button once, Init may then run for each pet shown, and onDestroy takes the hook off.
 */
#include "game/endgame/pet_unlock_popup.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_pet_icon.h"
#include "game/data/pet_so.h"
#include "game/pets/pet_follow_look.h"

namespace petloom {

void PetunlockPopup::Connect(const Links& links) {
  icon_.reset(links.icon);
  letter_.reset(links.iconLetter);
  nameText_.reset(links.nameText);
  close_.reset(links.closeButton);
  if (auto* b = close_.get()) {
    engine::Ref<PetunlockPopup> self(this);
    // The hook holds a weak reference, so a click after the popup is gone does nothing.
    closeHook_ = b->onClick.add([self] {
      if (auto* p = self.get(); p && p->IsShown()) p->Close();
    });
  }
}

void PetunlockPopup::Init(const PetSO& pet) {
  // Only the address is kept, so the pet has to outlive its use through ShownPet.
  shown_ = &pet;
  const int form = PetFollowFormOf(pet);
  engine::Image* icon = icon_.get();
  engine::Text* letter = letter_.get();
  if (icon && letter) ShowPetIcon(*icon, *letter, &pet, form);
  if (auto* name = nameText_.get()) name->setText(pet.petName);
}

void PetunlockPopup::onDestroy() {
  if (auto* b = close_.get(); b && closeHook_) b->onClick.remove(closeHook_);
  closeHook_ = 0;
  BasePopup::onDestroy();
}

}  // namespace petloom
