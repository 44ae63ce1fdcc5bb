#pragma once
// The figure of the pet riding on the cart: the chosen pet's own model for its
// current form. It listens to GameplayController::PetFollowChangedAction (another
// pet chosen, or the pet levelled up) and swaps the figure then, never per frame:
// figures already built stay as hidden spares, so switching back costs nothing.
// When no usable pet follows, the figure is hidden (no figure, no animation events,
// no shots).
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/world.h"

namespace petloom {

class PetSO;
class PlayerPetFollowAnimation;
class PlayerPetFollowController;

// The form a follower pet shows at its current level, within its battle forms.
int PetFollowFormOf(const PetSO& pet);

// A posable figure "Figure" with the pet animator under parent: the pet's model for
// `form`, or the generic pet model when pet is null.
engine::GameObject& SpawnPetFigure(engine::World& w, engine::GameObject* parent, const PetSO* pet, int form);

class PetFollowLook : public engine::Component {
 public:
  static constexpr int MAX_SPARE_FIGURES = 3;

  engine::Ref<PlayerPetFollowController> controller;
  engine::Ref<PlayerPetFollowAnimation> animation;

  void awake() override;
  void onDestroy() override;

  // Takes a figure built elsewhere (the scene set-up) as the one on show.
  void Adopt(engine::GameObject& figure, int petId, int form);
  // Shows the follower pet `petId` of the catalogue at its current level, or hides
  // the figure when it is not a usable follower (with the resolver's warning).
  void Show(int petId);

  engine::GameObject* figure() const { return current_.get(); }
  int shownPet() const { return shownPet_; }  // -1 while hidden
  int shownForm() const { return shownPet_ >= 0 ? figureForm_ : -1; }

 private:
  struct Spare {
    int pet;
    int form;
    engine::Ref<engine::GameObject> figure;
  };
  void Hide();

  engine::Ref<engine::GameObject> current_;
  int shownPet_ = -1;    // -1 while hidden
  int figurePet_ = -2;   // what current_ shows; -2 for the generic figure
  int figureForm_ = -1;
  std::vector<Spare> spares_;
  int hook_ = 0;
};

}  // namespace petloom
