#pragma once
// Puts the follower nest and the roaming pets of LandPetsSettings onto the built
// islands and the safari land, and the pet-unlocked popup onto the land's screen.
// Bad entries are left out or made safe at the build, each with a warning naming it:
//   a pet that is not in the catalogue, a nest pet (it would be fought at a form it
//   does not have), or a pet placed a second time: not built;
//   no waypoints: not built; a path without loop and one waypoint: it stands there;
//   a speed that is not above 0: 2 units per second; a negative wait: none;
//   a legendary pet whose trainer is unknown: the pet itself is fought.
#include <set>

#include "engine/scene/world.h"
#include "game/endgame/land_pets_settings.h"

namespace petloom {

class EndgameMobsController;
class PetFollowNestController;
class PetFollowUnacquire;
class PetunlockPopup;
class PlayerController;

// The follower nest's spot outside the pads of the other nests: its areas stand in a
// line toward the first island's middle path.
PetFollowNestController& BuildFollowNest(engine::World& w, engine::GameObject& island, const FollowNestSettings& place,
                                         float areaTime, PlayerController& runner);

// The popup (hidden) on the land's screen canvas; its picture is a cell of the game's icons.
PetunlockPopup& BuildPetUnlockPopup(engine::World& w, engine::GameObject& canvas);

// One roaming pet with its path (the path's waypoints are children of its own object,
// beside the pet, under land). Null for an entry left out (see the top).
PetFollowUnacquire* BuildRoamingPet(engine::World& w, engine::GameObject& land, const RoamingPetSettings& entry);

// A mobs controller on `land` (island 1..5, or the safari land for island 0) with the
// pets of `settings` that stand there. A pet already in `placed` is left out; the
// ones built are added to it.
EndgameMobsController& BuildLandMobs(engine::World& w, engine::GameObject& land, int island,
                                     const LandPetsSettings& settings, PetunlockPopup* popup, std::set<int>& placed);

}  // namespace petloom
