/*
 * Keeps one visible model in step with the follower pet and reuses models it built before. The
 * change event reaches Show, which resolves the pet, picks its form, swaps the figure if pet or
 * form differ, then rebinds the animation and hands the new data to the controller. Adopt records
 * a figure made elsewhere, so a later Show can recognise it and skip the build.
 */
#include "game/pets/pet_follow_look.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/render/model_rig.h"
#include "engine/scene/game_object.h"
#include "game/core/gameplay_controller.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/pets/pet_look.h"
#include "game/runner/monster_scene_setup.h"
#include "game/runner/player_pet_follow_controller.h"

namespace petloom {

int PetFollowFormOf(const PetSO& pet) {
  // At least one form is assumed, so a pet without form data gets form 0 and the clamp range stays
  // valid.
  const int forms = std::max(1, static_cast<int>(pet.pokemonData.size()));
  return std::clamp(pet.FormIndexOfLevel(pet.CurrentLevelPet()), 0, forms - 1);
}

engine::GameObject& SpawnPetFigure(engine::World& w, engine::GameObject* parent, const PetSO* pet, int form) {
  if (!pet) {
    auto& figure = engine::spawnModelRig(w, parent, "pet", "Figure");
    figure.addComponent<engine::Animator>("pet");
    return figure;
  }
  const PetLookLibrary& looks = PetLookLibrary::Instance();
  auto& figure = engine::spawnModelRig(w, parent, looks.BuildPetModel(*pet, form), "Figure");
  auto& animator = figure.addComponent<engine::Animator>("pet");
  // Bigger forms move further, in proportion to their size.
  if (const PetArchetype* a = looks.FindArchetype(looks.ArchetypeNameOf(*pet))) animator.poseScale = a->GrowthOf(form);
  return figure;
}

void PetFollowLook::awake() {
  // The listener holds a handle instead of the raw pointer and checks it at each call.
  engine::Ref<PetFollowLook> self(this);
  hook_ = GameplayController::PetFollowChangedAction.add([self](int id) {
    if (auto* look = self.get()) look->Show(id);
  });
}

void PetFollowLook::onDestroy() {
  if (hook_) GameplayController::PetFollowChangedAction.remove(hook_);
  hook_ = 0;
}

void PetFollowLook::Adopt(engine::GameObject& figure, int petId, int form) {
  current_.reset(&figure);
  figurePet_ = petId;
  figureForm_ = form;
  // A figure handed over inactive counts as hidden, but its pet and form are remembered for reuse.
  shownPet_ = figure.activeSelf() ? petId : -1;
}

void PetFollowLook::Hide() {
  if (auto* f = current_.get()) f->setActive(false);
  shownPet_ = -1;
}

void PetFollowLook::Show(int petId) {
  PetFollowData data;
  const PetSO* pet = ResolvePetFollow(GameConfigsSO::Instance(), petId, data);
  if (!pet) {
    Hide();
    return;
  }
  const int form = PetFollowFormOf(*pet);
  engine::World& world = gameObject().world();
  engine::GameObject* next = current_.get();
  // Read before the swap, because it decides whether the animation needs binding again below.
  const bool wasShown = next && shownPet_ >= 0 && next->activeSelf();
  bool swapped = false;
  if (!next || figurePet_ != petId || figureForm_ != form) {
    swapped = true;
    // Park the figure on show as a spare and take (or build) the wanted one.
    if (next) {
      next->setActive(false);
      spares_.push_back({figurePet_, figureForm_, engine::Ref<engine::GameObject>(next)});
      next = nullptr;
    }
    for (auto it = spares_.begin(); it != spares_.end(); ++it)
      if (it->figure.get() && it->pet == petId && it->form == form) {
        next = it->figure.get();
        spares_.erase(it);
        break;
      }
    // Dead handles must go before the trim, which dereferences the front spare.
    spares_.erase(std::remove_if(spares_.begin(), spares_.end(), [](const Spare& s) { return !s.figure.get(); }),
                  spares_.end());
    // The longest parked spare is destroyed first: with a limit of 3, a fourth one pushes out the
    // front.
    while (static_cast<int>(spares_.size()) > MAX_SPARE_FIGURES) {
      world.destroy(*spares_.front().figure.get());
      spares_.erase(spares_.begin());
    }
    if (!next) next = &SpawnPetFigure(world, &gameObject(), pet, form);
    current_.reset(next);
    figurePet_ = petId;
    figureForm_ = form;
  }
  next->setActive(true);
  shownPet_ = petId;
  gameObject().setName("PetFollow_" + pet->petName);
  // A figure that was hidden is bound again even when it is the same one.
  if (auto* anim = animation.get(); anim && (swapped || !wasShown))
    anim->Rebind(next->getComponent<engine::Animator>());
  if (auto* pc = controller.get()) {
    // The new data at the size of where the pet is (riding or in its nest).
    const engine::vec3 scale = pc->transform().localScale();
    // The scale is compared with the old data, so this has to happen before petFollowData is
    // replaced. If both sizes are equal, riding wins; if neither matches, the data changes and no
    // size is applied.
    const bool riding = scale == pc->petFollowData.followOnRoadScale;
    const bool onNest = !riding && scale == pc->petFollowData.onNestScale;
    pc->petFollowData = data;
    if (riding) pc->SetMonsterFollow();
    else if (onNest) pc->SetMonsterOnNest();
  }
}

}  // namespace petloom
