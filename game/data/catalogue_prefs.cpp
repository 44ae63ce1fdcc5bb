// The catalogue records that keep a flag or counter of their own in the preference store.
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/skin_so.h"
#include "game/data/slot_so.h"

namespace petloom {

using PM = PreferencesManager;

bool NestSO::HasUnlockNest() const { return PM::GetBool(PrefKey(NEST_UNLOCK_PREF, id), trainerSO == nullptr); }
void NestSO::SetHasUnlockNest(bool value) const { PM::SetBool(PrefKey(NEST_UNLOCK_PREF, id), value); }

bool PetSO::CountsUnlockDefault() const {
  if (!isUnlockDefault) return false;
  return petID < 0 || petID >= STARTER_PETS || PM::FirstMonsterId() < 0;
}

bool SlotSO::IsSlotUnlock() const {
  const int stored = PM::GetInt(PM::KeyWithId(IS_SLOT_UNLOCK, slotID), isUnlockDefault ? 1 : 0);
  if (stored == 0 || stored == 1) return stored == 1;
  return isUnlockDefault;  // neither 0 nor 1: the record's own default (the board warns once)
}
void SlotSO::SetIsSlotUnlock(bool value) const { PM::SetBool(PM::KeyWithId(IS_SLOT_UNLOCK, slotID), value); }
int SlotSO::CurrentAdsHave() const { return PM::GetInt(PM::KeyWithId(CURRENT_ADS_SLOT_HAVE, slotID), defaultAdsHave); }
void SlotSO::SetCurrentAdsHave(int value) const { PM::SetInt(PM::KeyWithId(CURRENT_ADS_SLOT_HAVE, slotID), value); }

bool SkinData::IsUnlocked() const { return PM::GetBool(PM::KeyWithId(SKIN_UNLOCKED, id), false) || isDefaultUnlock; }
void SkinData::SetIsUnlocked(bool value) const { PM::SetBool(PM::KeyWithId(SKIN_UNLOCKED, id), value); }

}  // namespace petloom
