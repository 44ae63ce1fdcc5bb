/*
 * Records the first pet through a chain of saves, each tried only after the one before it
 * succeeded. An id that is refused returns before any state changes. A failure further on leaves
 * the in-memory flags as set, and a new call sets them again for its own id.
 */
#include "game/meta/first_monster_choice.h"

#include "engine/log/log.h"
#include "engine/storage/save_refusals.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"

namespace petloom {

bool SaveFirstMonsterChoice(GameConfigsSO& config, int id, const std::function<void(int)>& afterWrite) {
  PetSO* chosen = id >= 0 && id < PetSO::STARTER_PETS ? config.Pet(id) : nullptr;
  if (!chosen) {
    engine::Log::warnf("first pet: {} is not one of the {} starters; nothing is kept", id, PetSO::STARTER_PETS);
    return false;
  }
  // Only flags in memory change here: with id 1, pets 0 and 2 are locked but not saved. An empty
  // catalogue entry is skipped.
  for (int i = 0; i < PetSO::STARTER_PETS; ++i)
    if (PetSO* pet = config.Pet(i); pet && pet != chosen) pet->SetIsPetUnlock(false);
  chosen->SetIsPetUnlock(true);
  if (!chosen->SaveData()) {
    engine::saving::noteUnsaved(fmt::format(
        "first pet: pet {} could not be saved; the choice will be offered again", id));
    return false;
  }
  if (afterWrite) afterWrite(1);
  if (!PreferencesManager::SetIntDurable(PreferencesManager::CURRENT_PET_FOLLOW, id)) {
    engine::Log::warnf("first pet: the following pet could not be stored; the choice will be offered again");
    return false;
  }
  if (afterWrite) afterWrite(2);
  if (!PreferencesManager::SetIntDurable(PreferencesManager::FIRST_MONSTER, id)) {
    engine::Log::warnf("first pet: the choice could not be stored; it will be offered again");
    return false;
  }
  if (afterWrite) afterWrite(3);
  return true;
}

}  // namespace petloom
