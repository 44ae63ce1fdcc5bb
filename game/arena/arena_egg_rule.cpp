/*
 * Decides whether a drawn pet may come out of an arena egg, and unlocks it on claim. Drawing and
 * granting both gather the gated pets afresh from the nests and the roaming settings and pass them
 * through IsArenaEggPet, so a pet refused at the draw is refused at the grant too.
 */
#include "game/arena/arena_egg_rule.h"

#include <algorithm>
#include <vector>

#include "engine/log/log.h"
#include "engine/storage/save_refusals.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/land_pets_settings.h"

namespace petloom {

namespace {

bool Contains(std::span<const int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Owns the id lists that view() only points into, so a Gates must outlive its view. Callers
// therefore keep it in a named local.
struct Gates {
  std::vector<int> nests, roaming;
  ArenaEggGates view() const { return ArenaEggGates{nests, roaming}; }
};

Gates GatesOf(const GameConfigsSO& cfg) {
  Gates g;
  for (const auto& nest : cfg.nestDatas)
    if (nest && nest->PetNestContain() >= 0) g.nests.push_back(nest->PetNestContain());
  for (const RoamingPetSettings& r : ShippedLandPetsSettings().roamingPets) g.roaming.push_back(r.petID);
  return g;
}

}  // namespace

bool IsArenaEggPet(int id, const PetSO* pet, const ArenaEggGates& gates) {
  if (!pet || id < 0 || id >= kFirstGatedPetId) return false;
  if (!pet->isPetFollow) return false;
  return !Contains(gates.nestPets, id) && !Contains(gates.roamingPets, id);
}

int DrawArenaEgg(const GameConfigsSO& cfg) {
  const int id = cfg.GetEggIndex();
  if (id < 0) return -1;
  const Gates g = GatesOf(cfg);
  // A draw the rule refuses is dropped, not drawn again, so -1 is an ordinary result.
  return IsArenaEggPet(id, cfg.Pet(id), g.view()) ? id : -1;
}

bool GrantArenaEgg(GameConfigsSO& cfg, int id) {
  PetSO* pet = cfg.Pet(id);
  const Gates g = GatesOf(cfg);
  if (!IsArenaEggPet(id, pet, g.view()) || pet->IsPetUnlock()) {
    engine::Log::warnf("Arena egg: pet {} is not a locked pet an egg may give; nothing is granted", id);
    return false;
  }
  pet->SetIsPetUnlock(true);
  PreferencesManager::SetNotifyPet(true);
  if (!pet->SaveData()) engine::saving::noteUnsaved(fmt::format(
      "Arena egg: pet {} is unlocked but could not be saved", id));
  return true;
}

}  // namespace petloom
