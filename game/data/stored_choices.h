#pragma once
// The player's stored choices (character skin, attach item, following pet), checked
// before anything uses them as indexes. Every screen and the runner read them through
// here, so an edited or stale value (out of range, or not owned) gets the same safe
// choice everywhere, with one warning per bad value:
//   skin        -> 0 (the classic look)
//   attach item -> -1 (none worn)
//   pet follow  -> the first pet the player picked (FirstMonsterId) when that one is an
//                  owned follower, else -1 (no pet follows)
// The store itself is left as it is: the player's next choice writes a good value.
namespace petloom {

class GameConfigsSO;

int ValidCurrentSkin(const GameConfigsSO& config);
int ValidCurrentSkin();
int ValidCurrentAttachSkin(const GameConfigsSO& config);
int ValidCurrentAttachSkin();
int ValidCurrentPetFollow(const GameConfigsSO& config);
int ValidCurrentPetFollow();

// True when pet `id` of the catalogue exists, is a follower pet and is owned.
bool IsOwnedFollowerPet(const GameConfigsSO& config, int id);

}  // namespace petloom
