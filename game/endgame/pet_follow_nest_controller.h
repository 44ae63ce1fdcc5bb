#pragma once
// The nest on the first island where the pet that follows the cart lives during the
// visit. It is fed and upgraded like any nest pet (the same areas and celebration),
// and its shown form is the very object that rides on the cart: at each build of the
// land it goes onto the cart for the next run, at the start of the visit it walks
// back from the cart into the nest.
//   Models: one per follower pet of the catalogue that is owned or among the three
//   starters (indexes 0, 1 and 2), built once and kept as long as the nest; the map
//   only grows (CreateMissingPetFollow adds pets that became available).
//   The pet shown is the stored CurrentPetFollow. Without a model for it (a stored
//   index that is not a follower pet, or one that is not owned) the nest shows no pet
//   and puts nothing on the cart, with a warning.
//   The cart carries one follower: when the nest hands its form over, a follower the
//   runner had before (built with the runner) is hidden.
// While enabled it listens to onChangePetFollowUnlock; between StartSelectPetFollow and
// StopSelectPetFollow it follows GameplayController::PetFollowChangedAction.
#include <map>

#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "engine/ui/signal.h"
#include "game/endgame/pet_nest_controller.h"

namespace engine {
class ParticleEffect;
}

namespace petloom {

class PlayerPetFollowController;

// Builds the model of follower pet `pet` under parent: one form per level (the pet's
// look for that level's battle form), each a nest form (PetController) and a pet that
// can ride on the cart (PlayerPetFollowController) at once, all hidden.
PetEvolutionController& BuildPetFollowModel(engine::World& w, engine::GameObject& parent, const PetSO& pet);

class PetFollowNestController : public PetNestController {
 public:
  // Called when a follower pet becomes available (bought or given); the nest adds
  // its model.
  static inline engine::Signal<> onChangePetFollowUnlock;

  // Given after Connect (the areas, camera and holders, as for any nest).
  struct FollowLinks {
    float returnToNestTime = 1.2f;  // the walk from the cart back into the nest
    engine::ParticleEffect* particlesReturnToNest = nullptr;
    PlayerController* playerController = nullptr;
  };
  void ConnectFollow(FollowLinks links);

  engine::vec3 LocalPetFollowOnNest() const override;
  void Init(InstantUpgradePopup* instantUpgradePopup, EggUnlockPopup* eggUnlockPopup) override;
  void StartEndgame() override;
  void SetUpgradeDragon() override;

  void CreateMissingPetFollow();
  void InitPlayerCart(PlayerController& playerCart);
  void ReturnPetToNest();
  void ReturnPetToNestInstant();
  void ChangePetFollow(int id);
  void StartSelectPetFollow();
  void StopSelectPetFollow();

  int CurrentPetFollowKey() const { return _currentPetFollowKey; }
  bool HasModel(int id) const { return _dictionaryPet.count(id) != 0; }
  std::size_t Models() const { return _dictionaryPet.size(); }
  PetEvolutionController* Model() const { return Evolution(); }
  // The form on show as the cart's follower; none without a model.
  PlayerPetFollowController* ShownFollower() const;
  bool Returning() const { return walk_.isPlaying(); }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void AddModel(int id, const PetSO& pet);
  bool ShowModel(int id);
  void PutOnCart(int id);
  void Arrive();

  std::map<int, engine::Ref<PetEvolutionController>> _dictionaryPet;
  bool mapBuilt_ = false;
  int _currentPetFollowKey = -1;
  float returnToNestTime_ = 1.2f;
  engine::Ref<engine::ParticleEffect> particles_;
  engine::Ref<PlayerController> _playerController;
  engine::Tween walk_, turn_;
  int unlockHook_ = 0;
  int selectHook_ = 0;
};

}  // namespace petloom
