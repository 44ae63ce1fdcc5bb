#pragma once
// Which pet the egg of an arena win may hand out. Claiming a win grants the drawn pet
// only when nothing else in the game gates it: a follower pet (nest pets hatch from
// their nest once its trainer, badge and island are won), not one that roams the land
// (won by catching it), not a legendary pet and not the sale pack's pet (ids from
// kFirstGatedPetId up). Any other draw shows no egg.
#include <span>

namespace petloom {

class GameConfigsSO;
class PetSO;

inline constexpr int kFirstGatedPetId = 32;

struct ArenaEggGates {
  std::span<const int> nestPets;     // pets living in a nest
  std::span<const int> roamingPets;  // pets that roam the land
};

// True when pet `id` (its record `pet`) may come out of an arena egg.
bool IsArenaEggPet(int id, const PetSO* pet, const ArenaEggGates& gates);

// GetEggIndex() of the configuration, kept only when IsArenaEggPet; else -1.
int DrawArenaEgg(const GameConfigsSO& cfg);

// Unlocks and saves pet `id` like a chest's pet reward and lights the pet button's
// notice. False (with a warning) when there is no such locked pet or it may not come
// out of an egg; a pet that cannot be saved stays unlocked for this session (warned).
bool GrantArenaEgg(GameConfigsSO& cfg, int id);

}  // namespace petloom
