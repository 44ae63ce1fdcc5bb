/*
 * Shows the egg through its portrait, when one is linked, and stores the unlock action as the
 * confirm popup's claim action.
 */
#include "game/endgame/egg_unlock_popup.h"

#include "game/endgame/nest_pet_portrait.h"

namespace petloom {

void EggUnlockPopup::Connect(const Links& links) { eggImage_.reset(links.eggImage); }

void EggUnlockPopup::Init(DragonSprite eggSprite, Action onUnlockAction) {
  picture_ = eggSprite;
  if (NestPetPortrait* p = eggImage_.get()) p->Show(eggSprite.pet, eggSprite.form);
  _onClaimAction = std::move(onUnlockAction);
}

}  // namespace petloom
