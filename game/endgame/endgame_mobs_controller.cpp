/*
 * Passes the stages of a visit on to the roaming pets of one land and handles what follows a win.
 * Connect comes first, since Init binds the win step only to pets already linked; a pet whose Ref
 * is empty is skipped at each stage.
 */
#include "game/endgame/endgame_mobs_controller.h"

#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/pet_follow_nest_controller.h"
#include "game/endgame/pet_follow_unacquire.h"
#include "game/endgame/pet_unlock_popup.h"

namespace petloom {

void EndgameMobsController::Connect(const Links& links) {
  freePetFollows_.clear();
  for (PetFollowUnacquire* p : links.freePetFollows) freePetFollows_.emplace_back(p);
  popup_.reset(links.petUnlockPopup);
}

void EndgameMobsController::Init() {
  // The callback runs later than Init, so it holds a Ref rather than a bare pointer; with the
  // controller gone, a win does nothing.
  engine::Ref<EndgameMobsController> self(this);
  for (auto& ref : freePetFollows_)
    if (auto* p = ref.get()) p->Init([self](PetSO& pet) {
        if (auto* c = self.get()) c->OnWinPet(pet);
      });
}

void EndgameMobsController::StartEndgame() {
  for (auto& ref : freePetFollows_)
    if (auto* p = ref.get()) p->OnStartEndgame();
}

void EndgameMobsController::FinishEndgame() {
  for (auto& ref : freePetFollows_)
    if (auto* p = ref.get()) p->OnFinishEndgame();
}

void EndgameMobsController::OnWinPet(PetSO& pet) {
  PreferencesManager::SetHasShowPokeButton(true);
  PreferencesManager::SetNotifyPet(true);
  PreferencesManager::SetNotifyDex(true);
  // A won follower pet can be chosen to follow the cart straight away: its nest model.
  if (pet.isPetFollow) PetFollowNestController::onChangePetFollowUnlock.invoke();
  if (auto* popup = popup_.get()) {
    popup->Init(pet);
    popup->Show();
  }
}

}  // namespace petloom
