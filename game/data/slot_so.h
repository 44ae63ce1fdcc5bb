#pragma once
// A slot of the auto arena board, with its unlock flag and advert progress in the
// preference store ("slot_unlock_" + slotID, "current_ads_have_slot_" + slotID).
#include <string_view>

namespace petloom {

// assets/config/arena_slots.json: {"slots": [entry, ...]}; each entry an object:
//   "slotID"           int    default 0
//   "isUnlockDefault"  bool   default false
//   "defaultAdsHave"   int    default 0
//   "adCosts"          int    default 1 (adverts to unlock)
//   "coinCosts"        int    default 0
// A bad value is reported and keeps its default.
class SlotSO {
 public:
  static constexpr std::string_view IS_SLOT_UNLOCK = "slot_unlock_";
  static constexpr std::string_view CURRENT_ADS_SLOT_HAVE = "current_ads_have_slot_";

  int slotID = 0;
  bool isUnlockDefault = false;
  int defaultAdsHave = 0;
  int adCosts = 1;
  int coinCosts = 0;

  // Stored 1 is unlocked and 0 locked; any other stored number is not a value the game
  // writes and reads as `isUnlockDefault`, so it neither opens a slot nor shuts one the
  // content opens.
  bool IsSlotUnlock() const;
  void SetIsSlotUnlock(bool value) const;
  int CurrentAdsHave() const;
  void SetCurrentAdsHave(int value) const;
};

}  // namespace petloom
