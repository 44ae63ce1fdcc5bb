/*
 * Lets a locked pet wander between waypoints and turns the cart's touch into a battle for it.
 * OnStartEndgame shows it at its waypoint, update alternates waiting and walking, and
 * OnCollideWithPlayerCart hands the pet or a trainer's nest record to the scene manager, which
 * answers through OnWinPet, OnLosePet or OnNonePet. _justCompleteFighting is set while a battle is
 * open and during the delay after a loss, and blocks further touches.
 */
#include "game/endgame/pet_follow_unacquire.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/storage/save_refusals.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/game_events.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/normal_state.h"
#include "game/endgame/pet_follow_path.h"

namespace petloom {

void PetFollowUnacquire::Connect(Links links) {
  petSO_ = std::move(links.petSO);
  isLegendPoke_ = links.isLegendPoke;
  trainerSO_ = std::move(links.trainerSO);
  path_.reset(links.path);
  if (isLegendPoke_ && !trainerSO_)
    engine::Log::warnf("PetFollowUnacquire \"{}\": a legendary pet without a trainer; the pet itself is fought",
                       gameObject().name());
}

void PetFollowUnacquire::Hide() {
  moving_ = false;
  gameObject().setActive(false);
}

void PetFollowUnacquire::Init(WinCallback onPetWin) {
  Hide();
  _onWinPet = nullptr;
  // The callback is kept only for a pet still locked, so an owned one has nobody to report to.
  if (petSO_ && !petSO_->IsPetUnlock()) _onWinPet = std::move(onPetWin);
}

void PetFollowUnacquire::OnStartEndgame() {
  // A fight left unsettled by a visit that ended (its 1 s wait dropped with the pet
  // hidden) does not carry over.
  _justCompleteFighting = false;
  BehaviourExtension::Cancel(settleCall_);
  PetSO* pet = petSO_.get();
  if (!pet || pet->IsPetUnlock() || pet->petID == PreferencesManager::FirstMonsterId()) {
    Hide();
    return;
  }
  gameObject().setActive(true);
  animator_.reset(gameObject().getComponentInChildren<engine::Animator>());
  // Matches neither 0 nor 1, so the SetRun below reaches the animator just looked up.
  runShown_ = -1;
  moving_ = false;
  if (PetFollowPath* path = path_.get()) {
    waitingTime_ = path->GetWaitingTime();
    if (engine::GameObject* point = path->GetCurrentPoint()) transform().setPosition(point->transform().position());
  }
  SetRun(false);
}

void PetFollowUnacquire::OnFinishEndgame() { Hide(); }

void PetFollowUnacquire::SetRun(bool on) {
  engine::Animator* a = animator_.get();
  // Called on each frame of a walk, but the animator is written only when the value changes.
  if (!a || runShown_ == static_cast<int>(on)) return;
  runShown_ = on;
  a->setBool(RUN_PARAM, on);
}

void PetFollowUnacquire::WalkTo(engine::vec3 target) {
  PetFollowPath* path = path_.get();
  from_ = transform().position();
  to_ = target;
  const float dx = to_.x - from_.x, dz = to_.z - from_.z;
  const float flat = std::sqrt(dx * dx + dz * dz);
  // Too short a step gives no direction to face, so the old heading stays. Using from_.y keeps the
  // pet upright on slopes.
  if (flat > 1e-4f) transform().lookAt(engine::vec3(to_.x, from_.y, to_.z));
  const float speed = path ? path->speed : 0.0f;
  // Timed on the flat distance: 3 along x and 4 along z at speed 2 take 2.5 s, whatever the height
  // difference. Without speed the time is 0 and the next update puts the pet on the target.
  moveTime_ = speed > 0.0f ? flat / speed : 0.0f;
  moved_ = 0.0f;
  moving_ = true;
  SetRun(true);
}

void PetFollowUnacquire::update() {
  PetFollowPath* path = path_.get();
  if (!path || !path->GetCurrentPoint()) return;
  const float dt = engine::Time::deltaTime();
  if (moving_) {
    moved_ += dt;
    const float t = moveTime_ > 0.0f ? std::min(1.0f, moved_ / moveTime_) : 1.0f;
    transform().setPosition(from_ + (to_ - from_) * t);
    SetRun(true);
    if (t >= 1.0f) moving_ = false;
  }
  // The frame that ends a walk passes through here, so the wait begins at once. The limit is
  // squared: 0.2 is about 0.45 units.
  if (moving_ || path->RemainDistanceToCurrentPoint(gameObject()) > ARRIVED_DISTANCE_SQR) return;
  waitingTime_ = std::max(0.0f, waitingTime_ - dt);
  if (waitingTime_ > 0.0f) {
    SetRun(false);
    return;
  }
  // Refilled before leaving, so the full wait is ready at the next waypoint.
  waitingTime_ = path->GetWaitingTime();
  path->TryNextPoint();
  if (engine::GameObject* next = path->GetCurrentPoint()) WalkTo(next->transform().position());
}

void PetFollowUnacquire::OnCollideWithPlayerCart(PlayerController&) {
  PetSO* pet = petSO_.get();
  if (!pet || pet->IsPetUnlock() || !gameObject().activeInHierarchy()) return;
  if (_justCompleteFighting || !NormalState::IsNormal()) return;
  SingletonSceneManager* scenes = SingletonSceneManager::Instance();
  if (!scenes) {
    engine::Log::warnf("PetFollowUnacquire \"{}\": no scene manager; pet {} cannot be fought", gameObject().name(),
                       pet->petID);
    return;
  }
  if (isLegendPoke_ && trainerSO_) {
    // A fresh record for this one battle; pet 7 gets the id "legend_7".
    auto nest = std::make_shared<NestSO>();
    nest->id = "legend_" + std::to_string(pet->petID);
    nest->petOnNest = pet->petID;
    nest->trainerSO = trainerSO_;
    nest->trainerKey = std::to_string(trainerSO_->id);
    scenes->SetNestSO(std::move(nest));
  } else {
    scenes->SetPetSO(petSO_);
  }
  scenes->isPvpMode = false;
  engine::Ref<PetFollowUnacquire> self(this);
  // The load's result is the guard itself, so a battle that did not start leaves the pet open to
  // the next touch.
  _justCompleteFighting = scenes->LoadAdditivePokemonScene(
      [self] { if (auto* p = self.get()) p->OnWinPet(); },
      [self] { if (auto* p = self.get()) p->OnLosePet(); },
      [self] { if (auto* p = self.get()) p->OnNonePet(); });
}

void PetFollowUnacquire::OnWinPet() {
  BehaviourExtension::Cancel(settleCall_);
  _justCompleteFighting = false;
  PetSO* pet = petSO_.get();
  if (!pet || pet->IsPetUnlock()) {
    Hide();
    return;
  }
  AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1));
  Hide();
  pet->SetIsPetUnlock(true);
  if (!pet->SaveData())
    engine::saving::noteUnsaved(fmt::format("PetFollowUnacquire \"{}\": pet {} was won but could not be saved",
                                            gameObject().name(), pet->petID));
  AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::UnlockDragon, true));
  // Runs last, so the callback finds the pet already unlocked and hidden.
  if (_onWinPet) _onWinPet(*pet);
}

void PetFollowUnacquire::SettleLater() {
  _justCompleteFighting = true;
  // A repeated report restarts the delay instead of letting the earlier one end it early.
  BehaviourExtension::Cancel(settleCall_);
  settleCall_ = BehaviourExtension::CallWithDelayTime(*this, RECHALLENGE_DELAY, [this] { _justCompleteFighting = false; });
}

void PetFollowUnacquire::OnLosePet() { SettleLater(); }
void PetFollowUnacquire::OnNonePet() { SettleLater(); }

// The delayed call holds a plain this, so it must not outlast the component.
void PetFollowUnacquire::onDestroy() { BehaviourExtension::Cancel(settleCall_); }

}  // namespace petloom
