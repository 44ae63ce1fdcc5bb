#pragma once
// What the two products give (see iap_manager.h for when each part runs).
//
// Removal of adverts: stored ADS_REMOVE = 1 with the journal mark; shown: "iap_noads",
//   the banner hidden at once, then `afterGrant` (the HUD hides its button). From then
//   on interstitials and app-open adverts stop; rewarded adverts stay.
// Monster pack: stored together, in one transaction with the journal mark: HAS_IAP = 0,
//   NOTIFY_PET = 1, attach items 12 and 6 collected and owned, CURRENT_PET_FOLLOW = 32;
//   finished: pet 32 unlocked and its file saved (again after a kill, harmlessly);
//   shown, in this order: the follower nest enters its selection mode, "iap_monster",
//   onChangePetFollowUnlock (the nest makes the new pet's model), PetFollowChangedAction
//   with 32 (the pet follows the cart at once), the selection mode ends, `afterGrant`
//   (the offer closes).
#include <functional>

#include "game/services/iap_manager.h"

namespace petloom {

struct MonsterPack {
  static constexpr int PET_ID = 32;
  static constexpr int ITEMS[] = {12, 6};
};

struct RemoveAdsGrantParts {
  std::function<void()> afterGrant;
};
PurchaseGrant RemoveAdsGrant(RemoveAdsGrantParts parts);

struct MonsterPackGrantParts {
  std::function<void()> StartSelectPetFollow;
  std::function<void()> StopSelectPetFollow;
  std::function<void()> afterGrant;
};
PurchaseGrant MonsterPackGrant(MonsterPackGrantParts parts);

}  // namespace petloom
