#pragma once
// The roaming pets of one land (an island or the safari land): Init, StartEndgame and
// FinishEndgame go to each of them, in order. Init gives each the on-win step: the
// monster dex button and the pet and dex notices are switched on, the follower nest
// adds the won pet's model (it may be chosen at once) and the popup shows the pet.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace petloom {

class PetFollowUnacquire;
class PetSO;
class PetunlockPopup;

class EndgameMobsController : public engine::Component {
 public:
  struct Links {
    std::vector<PetFollowUnacquire*> freePetFollows;
    PetunlockPopup* petUnlockPopup = nullptr;
  };
  void Connect(const Links& links);
  void Init();
  void StartEndgame();
  void FinishEndgame();
  // What a win does once the pet is saved (Init hands this to each pet).
  void OnWinPet(PetSO& pet);

  const std::vector<engine::Ref<PetFollowUnacquire>>& Pets() const { return freePetFollows_; }

 private:
  std::vector<engine::Ref<PetFollowUnacquire>> freePetFollows_;
  engine::Ref<PetunlockPopup> popup_;
};

}  // namespace petloom
