#pragma once
// Puts the road's monsters, the following pet and the lose screen into a scene.
//
// Call it after BuildRunner and before buildRunnerLevel: it registers the monster,
// projectile and effect templates and creates the monster, projectile and effect
// pools (when the scene has none), whose copies are made as they wake up. A pool
// that already filled with stand-ins is filled again, so a later call still works
// while the scene is being built.
//
//   RunnerSetup runner = BuildRunner(w, &gameplay, nullptr, runnerOptions);
//   MonsterSceneSetup monsters = BuildMonstersAndPet(w, &gameplay, *runner.player);
//   LevelController& level = buildRunnerLevel(w, &gameplay, levelSettings);
//
// The following pet is the stored CurrentPetFollow pet at its current level (its
// follower data from the pet catalogue). It is placed under the runner's pet holder;
// the runner must also remember it (PlayerController::InitMonsterFollowToCart):
//   if (monsters.pet) runner.player->InitMonsterFollowToCart(*monsters.pet, monsters.petData);
#include "engine/scene/world.h"
#include "game/data/pet_follow_so.h"

namespace petloom {

class GameConfigsSO;
class LosePopup;
class PetSO;
class PlayerController;
class PlayerPetFollowController;

struct MonsterSceneOptions {
  bool createPools = true;     // monster, projectile and effect pools when the scene has none
  bool buildPet = true;        // the following pet from CurrentPetFollow
  bool buildLosePopup = true;  // the lose screen on its own canvas
  int popupSortingOrder = 40;
};

struct MonsterSceneSetup {
  PlayerPetFollowController* pet = nullptr;  // none without a usable stored pet
  PetFollowData petData;
  const PetSO* petSO = nullptr;
  LosePopup* losePopup = nullptr;
  engine::GameObject* popupCanvas = nullptr;
};

// The follower pet `id` of the catalogue at its current level, or none with a
// warning naming what is wrong (out of range, not a follower pet, not owned, no
// follower data for its level). `data` is filled only on success.
const PetSO* ResolvePetFollow(const GameConfigsSO& config, int id, PetFollowData& data);

// The pet figure with its animation, attack point and controller, under parent.
PlayerPetFollowController& BuildPetFollow(engine::World& w, engine::GameObject* parent, const PetSO* pet);

// The lose popup (hidden) under its own screen canvas, with the opener that shows it.
LosePopup& BuildLosePopup(engine::World& w, engine::GameObject* parent, int sortingOrder,
                          engine::GameObject** canvasOut = nullptr);

MonsterSceneSetup BuildMonstersAndPet(engine::World& w, engine::GameObject* parent, PlayerController& player,
                                      const MonsterSceneOptions& options = {});

}  // namespace petloom
