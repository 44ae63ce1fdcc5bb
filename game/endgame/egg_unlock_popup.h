#pragma once
// The offer to open a nest's egg before its time for a rewarded advert: the egg's
// picture and an unlock button. Like the land's other confirmations, the first press
// makes the unlock and close buttons non-interactable until the caller gives them back
// (its advert was not available or did not reward) or the popup is shown again.
#include "game/endgame/endgame_popups.h"
#include "game/endgame/instant_upgrade_popup.h"

namespace petloom {

class NestPetPortrait;

class EggUnlockPopup : public EndgameConfirmPopup {
 public:
  struct Links {
    NestPetPortrait* eggImage = nullptr;
  };
  void Connect(const Links& links);
  // The egg's picture (its form is NestPetPortrait::kEgg) and the unlock action.
  void Init(DragonSprite eggSprite, Action onUnlockAction);
  void OnUnlockButton() { PressClaim(); }
  const DragonSprite& Picture() const { return picture_; }

 private:
  engine::Ref<NestPetPortrait> eggImage_;
  DragonSprite picture_;
};

}  // namespace petloom
