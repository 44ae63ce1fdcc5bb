/*
 * Keeps one model per available follower pet, shows the chosen one and moves its shown form
 * between the nest and the cart. Init takes the form home, lets the base reset the nest, adds
 * missing models and shows the stored choice; InitPlayerCart then hands that form to the runner,
 * and ReturnPetToNest tweens it back, ending in Arrive. The key picks the model and the base's
 * current level picks the form, so ShowModel has to run before PutOnCart. walk_ and turn_ drive
 * the same transform and are killed before a new move.
 */
#include "game/endgame/pet_follow_nest_controller.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/fx/particle_effect.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/tween/builders.h"
#include "game/core/gameplay_controller.h"
#include "game/core/shown.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/pet_evolution.h"
#include "game/pets/pet_follow_look.h"
#include "game/runner/monster_scene_setup.h"
#include "game/runner/player_controller.h"
#include "game/runner/player_pet_follow_controller.h"

namespace petloom {

namespace {
constexpr int kStarterPets = 3;  // indexes 0, 1 and 2 always have a model
// Seconds Arrive takes to turn the form to its model's heading.
constexpr float kSettleTurnTime = 1.5f;

}  // namespace

PetEvolutionController& BuildPetFollowModel(engine::World& w, engine::GameObject& parent, const PetSO& pet) {
  auto& root = w.create("PetFollowModel_" + pet.petName, &parent);
  auto& model = root.addComponent<PetEvolutionController>();
  // Levels count from 0 to MaxLevel() inclusive: a MaxLevel of 4 gives five forms, and a negative
  // one still gives one form.
  const int levels = std::max(1, pet.MaxLevel() + 1);
  // At least 1, so the clamp below never gets an upper bound under its lower one.
  const int looks = std::max(1, static_cast<int>(pet.pokemonData.size()));
  for (int level = 0; level < levels; ++level) {
    auto& form = w.create("Form" + std::to_string(level), &root);
    // With 3 looks an index of 5 becomes 2 and an index of -1 becomes 0.
    const int look = std::clamp(pet.FormIndexOfLevel(level), 0, looks - 1);
    auto& figure = SpawnPetFigure(w, &form, &pet, look);
    auto& anim = form.addComponent<PlayerPetFollowAnimation>();
    // The animation component sits on the form while the Animator belongs to the figure, so the
    // two are bound by hand.
    anim.Rebind(figure.getComponent<engine::Animator>());
    auto& point = w.create("AttackPoint", &form);
    point.transform().setLocalPosition(engine::vec3(0, 0.55f, 0.55f));
    auto& follower = form.addComponent<PlayerPetFollowController>();
    follower.attackPointTransform.reset(&point);
    follower.WireAnimation(anim);
    follower.attackLayer = MonsterOnRoadLayerMask();
    auto& mouth = w.create("EatTransform", &form);
    // Higher looks eat from higher up: look 0 at 1.2, look 2 at 1.6.
    mouth.transform().setLocalPosition(engine::vec3(0, 1.2f + 0.2f * static_cast<float>(look), 0.5f));
    auto& nestForm = form.addComponent<PetController>();
    nestForm.Connect({&figure, &mouth, nullptr, nullptr});
    // Pushed in level order, so the position in the list is the level.
    model.petControllers.push_back(&nestForm);
    form.setActive(false);
  }
  return model;
}

void PetFollowNestController::ConnectFollow(FollowLinks links) {
  returnToNestTime_ = std::max(0.0f, links.returnToNestTime);
  particles_.reset(links.particlesReturnToNest);
  _playerController.reset(links.playerController);
}

engine::vec3 PetFollowNestController::LocalPetFollowOnNest() const { return engine::vec3(0.0f, 0.6f, 0.0f); }

// The signal is static and can outlive the nest, so the callback holds a Ref and does nothing once
// the nest is gone.
void PetFollowNestController::onEnable() {
  engine::Ref<PetFollowNestController> self(this);
  unlockHook_ = onChangePetFollowUnlock.add([self] {
    if (auto* n = self.get()) n->CreateMissingPetFollow();
  });
}

void PetFollowNestController::onDisable() {
  if (unlockHook_) onChangePetFollowUnlock.remove(unlockHook_);
  // Zero means not listening; the second call, from onDestroy, then removes nothing.
  unlockHook_ = 0;
}

void PetFollowNestController::onDestroy() {
  onDisable();
  // The selection hook does not follow enabling and disabling, so it is dropped here by itself.
  StopSelectPetFollow();
  walk_.kill();
  turn_.kill();
  PetNestController::onDestroy();
}

// ---------------------------------------------------------------- models

void PetFollowNestController::AddModel(int id, const PetSO& pet) {
  engine::GameObject& parent = PetHolder() ? *PetHolder() : gameObject();
  PetEvolutionController& model = BuildPetFollowModel(gameObject().world(), parent, pet);
  model.transform().setLocalPosition(LocalPetFollowOnNest());
  model.gameObject().setActive(false);
  _dictionaryPet[id].reset(&model);
}

// Skips ids that already have an entry, so it can run at each build and at each unlock. The key is
// the pet's index in petDatas.
void PetFollowNestController::CreateMissingPetFollow() {
  const auto& pets = GameConfigsSO::Instance().petDatas;
  for (std::size_t k = 0; k < pets.size(); ++k) {
    const PetSO* pet = pets[k].get();
    const int id = static_cast<int>(k);
    if (!pet || !pet->isPetFollow || _dictionaryPet.count(id)) continue;
    // Pet 2 gets a model even while locked, pet 3 only once it is unlocked.
    if (id < kStarterPets || pet->IsPetUnlock()) AddModel(id, *pet);
  }
  mapBuilt_ = true;
}

bool PetFollowNestController::ShowModel(int id) {
  auto it = _dictionaryPet.find(id);
  PetEvolutionController* model = it == _dictionaryPet.end() ? nullptr : it->second.get();
  const auto& pets = GameConfigsSO::Instance().petDatas;
  if (!model || id < 0 || id >= static_cast<int>(pets.size()) || !pets[static_cast<std::size_t>(id)]) {
    // Pet and model are cleared together, so the base never pairs one pet's record with another
    // pet's forms.
    dragonSO.reset();
    SetEvolution(nullptr);
    InitDragonSO();
    return false;
  }
  model->gameObject().setActive(true);
  dragonSO = pets[static_cast<std::size_t>(id)];
  SetEvolution(model);
  // Comes after both assignments, because it clamps the level to this model's forms and loads this
  // pet's delivered items.
  InitDragonSO();
  return true;
}

PlayerPetFollowController* PetFollowNestController::ShownFollower() const {
  BasePetController* shown = ShownPet();
  return shown ? shown->gameObject().getComponent<PlayerPetFollowController>() : nullptr;
}

// ---------------------------------------------------------------- lifecycle

void PetFollowNestController::Init(InstantUpgradePopup* instantUpgradePopup, EggUnlockPopup* eggUnlockPopup) {
  // A follower still on the cart from the last build (a run that was lost, or another
  // pet chosen since) goes home first, so the cart never carries two.
  walk_.kill();
  turn_.kill();
  // Has to come before the key changes, since the form is found through the old key and level.
  ReturnPetToNestInstant();
  // The base clears a running delivery and the egg's clock; a nest without a record
  // of its own comes out of it without a pet, which this nest then chooses.
  PetNestController::Init(instantUpgradePopup, eggUnlockPopup);
  // Picks up pets unlocked while the nest was disabled and heard no signal.
  CreateMissingPetFollow();
  for (auto& [id, model] : _dictionaryPet)
    if (auto* m = model.get()) m->gameObject().setActive(false);
  _currentPetFollowKey = PreferencesManager::CurrentPetFollow();
  setShown(BlockCanvas(), false);
  setShown(InteractHolder(), true);
  if (!ShowModel(_currentPetFollowKey))
    engine::Log::warnf("PetFollowNestController \"{}\": no follower model for {} {}; the nest stays empty",
                       gameObject().name(), PreferencesManager::CURRENT_PET_FOLLOW, _currentPetFollowKey);
}

// Does not call the base version, so the form gets no growth from zero scale.
void PetFollowNestController::StartEndgame() {
  SetStarted(true);
  setShown(InteractHolder(), true);
  ConfigDisplay();
}

void PetFollowNestController::SetUpgradeDragon() {
  // The base step swaps the shown form, so the lookup after it finds the new form's follower,
  // which is then given the pet's data or set idle.
  PetNestController::SetUpgradeDragon();
  PlayerPetFollowController* follower = ShownFollower();
  if (!follower) return;
  PetFollowData data;
  if (ResolvePetFollow(GameConfigsSO::Instance(), _currentPetFollowKey, data)) follower->Init(data);
  else follower->DoIdle();
  follower->SetMonsterOnNest();
}

// ---------------------------------------------------------------- the cart

void PetFollowNestController::InitPlayerCart(PlayerController& playerCart) {
  // Remembered so that a later ChangePetFollow can use the same cart.
  _playerController.reset(&playerCart);
  PutOnCart(_currentPetFollowKey);
}

// Takes the form on show, so ShowModel(id) must have run. If anything is missing it returns before
// touching the runner's present follower.
void PetFollowNestController::PutOnCart(int id) {
  PlayerController* runner = _playerController.get();
  PlayerPetFollowController* follower = ShownFollower();
  if (!runner || !follower || !HasModel(id)) return;
  PetFollowData data;
  if (!ResolvePetFollow(GameConfigsSO::Instance(), id, data)) return;
  // One follower on the cart: the one the runner was built with steps aside.
  PlayerPetFollowController* before = runner->CurrentPetFollow();
  engine::GameObject* parent = PetHolder() ? PetHolder() : &gameObject();
  // A follower under the nest's own parent is left alone, as ShowModel and InitDragonSO govern its
  // visibility.
  if (before && before != follower && !before->gameObject().isChildOf(*parent)) before->gameObject().setActive(false);
  // A running tween would go on writing the form's local pose after the runner has taken it.
  walk_.kill();
  turn_.kill();
  runner->InitMonsterFollowToCart(*follower, data);
}

void PetFollowNestController::ReturnPetToNest() {
  PetEvolutionController* model = Evolution();
  BasePetController* shown = ShownPet();
  if (!HasModel(_currentPetFollowKey) || !model || !shown) return;
  engine::GameObject& form = shown->gameObject();
  // Once the form is a child of its model, local zero is the nest spot and the walk needs no world
  // target.
  form.setParent(&model->gameObject(), true);
  if (PlayerPetFollowController* follower = ShownFollower()) follower->DoMove();
  walk_.kill();
  turn_.kill();
  engine::Ref<PetFollowNestController> self(this);
  // The time is fixed, not the speed: at 1.2 s, 6 units are walked at 5 units per second and 3
  // units at 2.5.
  walk_ = engine::tw::moveLocal(form, engine::vec3(0.0f), returnToNestTime_)
              .ease(engine::Ease::Linear)
              .target(form)
              .onComplete([self] {
                if (auto* n = self.get()) n->Arrive();
              });
}

void PetFollowNestController::Arrive() {
  if (auto* fx = particles_.get()) fx->restart();
  BasePetController* shown = ShownPet();
  if (!shown) return;
  if (PlayerPetFollowController* follower = ShownFollower()) {
    follower->SetMonsterOnNest();
    follower->DoIdle();
  }
  turn_.kill();
  // The walk changes position only; the heading is settled here.
  turn_ = engine::tw::rotateLocal(shown->gameObject(), engine::vec3(0.0f), kSettleTurnTime).target(shown->gameObject());
}

void PetFollowNestController::ReturnPetToNestInstant() {
  PetEvolutionController* model = Evolution();
  BasePetController* shown = ShownPet();
  if (!HasModel(_currentPetFollowKey) || !model || !shown) return;
  walk_.kill();
  turn_.kill();
  engine::GameObject& form = shown->gameObject();
  form.setParent(&model->gameObject(), false);
  // Both position and rotation are written, as the killed tweens may have left either one halfway.
  form.transform().setLocalPosition(engine::vec3(0.0f));
  form.transform().setRotation(engine::quat(1, 0, 0, 0));
  if (PlayerPetFollowController* follower = ShownFollower()) follower->SetMonsterOnNest();
}

// ---------------------------------------------------------------- choosing another pet

void PetFollowNestController::ChangePetFollow(int id) {
  // Needs the old key: after the change the old form could no longer be found and brought home.
  ReturnPetToNestInstant();
  if (PetEvolutionController* model = Evolution()) model->gameObject().setActive(false);
  _currentPetFollowKey = id;
  if (ShowModel(id)) {
    PutOnCart(id);
  } else {
    engine::Log::warnf("PetFollowNestController \"{}\": no follower model for pet {}; the nest stays empty",
                       gameObject().name(), id);
  }
  // Refills the areas from the new pet's lists, or hides the feeding areas when there is no pet.
  ConfigDisplay();
}

void PetFollowNestController::StartSelectPetFollow() {
  // A second start keeps the one subscription.
  if (selectHook_) return;
  engine::Ref<PetFollowNestController> self(this);
  selectHook_ = GameplayController::PetFollowChangedAction.add([self](int id) {
    if (auto* n = self.get()) n->ChangePetFollow(id);
  });
}

void PetFollowNestController::StopSelectPetFollow() {
  if (selectHook_) GameplayController::PetFollowChangedAction.remove(selectHook_);
  selectHook_ = 0;
}

}  // namespace petloom
