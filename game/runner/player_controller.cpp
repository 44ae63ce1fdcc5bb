/*
 * Drives the runner from spawn to the endgame land by switching its parts on and off. Wire must
 * come first, because the run operations dereference those parts unchecked. Init places a standing
 * runner, StartRun sets it moving, and PreEndgameAction, DoMoveToEndgame and StartEndgame take it
 * from the road into the land. Volume contacts pass through Dispatch to the components of the
 * touched object, which receive the runner and can call its methods. Stun, magnet, jump and death
 * each keep a flag plus a call handle or serial, so that a restart or a newer effect can overrule
 * a pending end.
 */
#include "game/runner/player_controller.h"

#include "game/runner/player_pet_follow_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/path/spline_path.h"
#include "engine/physics/body.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/game_events.h"
#include "game/core/gameplay_controller.h"
#include "game/core/object_pools.h"
#include "game/data/constants.h"
#include "game/data/preferences_manager.h"
#include "game/runner/attach_item.h"
#include "game/runner/cart_item.h"
#include "game/runner/money.h"
#include "game/runner/player_animation.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_cart_effect.h"
#include "game/runner/player_follow_path.h"
#include "game/runner/player_model_rotate_y_follow_x_pos.h"
#include "game/runner/player_movement_x_axis.h"
#include "game/runner/player_skins.h"
#include "game/runner/player_tween_animation.h"
#include "game/runner/road_items/road_feedback.h"
#include "game/data/stored_choices.h"
#include "game/audio/vibration_extension.h"


namespace petloom {

namespace {

// Seconds the model holder takes to slide back to x = 0, both on Init and before the endgame.
constexpr float kHolderTweenTime = 0.2f;

// For the optional parts.
template <class C>
void setEnabledIfPresent(const engine::Ref<C>& c, bool on) {
  if (auto* p = c.get()) p->setEnabled(on);
}

void raise(AudioMainEventType type, bool play) { AdvancedObserver::TriggerEvent(AudioMainEvent(type, play)); }

// A negative or non-finite duration is reported and read as 0.
float checkedSeconds(float value, const char* what, const engine::GameObject& who) {
  // The finite test comes first and also rejects NaN, so -0.5, NaN and infinity all become 0 while
  // 0 itself passes without a warning.
  if (std::isfinite(value) && value >= 0.0f) return value;
  engine::Log::warnf("PlayerController \"{}\": {} {} is not a usable duration; using 0", who.name(), what, value);
  return 0.0f;
}

}  // namespace

// Only reserves room; the list still grows past 8 entries.
PlayerController::PlayerController() { _interactionList.reserve(8); }

// ---------------------------------------------------------------- contacts

void PlayerController::Wire(const RunnerParts& parts) {
  if (wired_) {
    engine::Log::warnf("PlayerController \"{}\": wired a second time; keeping the parts it was given first",
                       gameObject().name());
    return;
  }
  wired_ = true;
  playerCartController.reset(&parts.playerCartController);
  playerAnimation.reset(&parts.playerAnimation);
  playerCartFollowPath.reset(&parts.playerCartFollowPath);
  playerMovementXAxis.reset(&parts.playerMovementXAxis);
  playerRotateYFollowXPos.reset(&parts.playerRotateYFollowXPos);
  playerSkins.reset(&parts.playerSkins);
  playerTweenAnimation.reset(&parts.playerTweenAnimation);
  playerCartEffect.reset(&parts.playerCartEffect);
  playerModelTrans.reset(&parts.playerModelTrans);
  playerPetFollowTrans.reset(&parts.playerPetFollowTrans);
  cartCollider.reset(&parts.cartCollider);
  endgameCollider.reset(&parts.endgameCollider);
  magneticCartCollider.reset(&parts.magneticCartCollider);
  cartRigidBody.reset(&parts.cartRigidBody);
  head.reset(&parts.head);
  endgameMovement.reset(parts.endgameMovement);
  defaultAttach.reset(parts.defaultAttach);
  // Only these two volumes dispatch contacts through this class; the magnetic one is merely
  // switched on and off here.
  HookVolume(parts.cartCollider);
  HookVolume(parts.endgameCollider);
}

void PlayerController::SetEndgameMovement(engine::Component& walk) { endgameMovement.reset(&walk); }

// Dereferences every required part, so it may be called only after Wire. The two optional parts
// are passed on as pointers and can be null.
RunnerParts PlayerController::Parts() const {
  return RunnerParts{
      .playerCartController = *playerCartController,
      .playerAnimation = *playerAnimation,
      .playerCartFollowPath = *playerCartFollowPath,
      .playerMovementXAxis = *playerMovementXAxis,
      .playerRotateYFollowXPos = *playerRotateYFollowXPos,
      .playerSkins = *playerSkins,
      .playerTweenAnimation = *playerTweenAnimation,
      .playerCartEffect = *playerCartEffect,
      .playerModelTrans = *playerModelTrans,
      .playerPetFollowTrans = *playerPetFollowTrans,
      .cartCollider = *cartCollider,
      .endgameCollider = *endgameCollider,
      .magneticCartCollider = *magneticCartCollider,
      .cartRigidBody = *cartRigidBody,
      .head = *head,
      .endgameMovement = endgameMovement.get(),
      .defaultAttach = defaultAttach.get(),
  };
}

void PlayerController::HookVolume(engine::Volume& v) {
  // The callbacks hold a Ref and look it up on each contact, so a contact arriving after the
  // runner is gone is dropped instead of reaching a dead object.
  engine::Ref<PlayerController> self(this);
  v.onEnter([self](engine::Volume&, engine::Volume& other) {
    if (auto* p = self.get()) p->Dispatch(other, true);
  });
  v.onLeave([self](engine::Volume&, engine::Volume& other) {
    if (auto* p = self.get()) p->Dispatch(other, false);
  });
}

void PlayerController::Dispatch(engine::Volume& other, bool enter) {
  engine::GameObject& obj = other.gameObject();
  // The runner's own object is no target for its own contacts.
  if (&obj == &gameObject()) return;
  const auto& list = obj.components();
  // Re-read the size each step: a handler may add components to the object.
  for (std::size_t i = 0; i < list.size(); ++i) {
    engine::Component* c = list[i].get();
    // A handler called earlier in this loop may have destroyed a later component, hence the check
    // on every step.
    if (!c || c->destroyed()) continue;
    auto* target = dynamic_cast<IPlayerCartInteracable*>(c);
    if (!target) continue;
    if (enter)
      target->OnCollideWithPlayerCart(*this);
    else
      target->OnLeaveCollideWithPlayerCart(*this);
  }
}

void PlayerController::onEnable() {
  engine::Ref<PlayerController> self(this);
  // The returned ids are kept because onDisable needs them to remove exactly these two listeners;
  // without that, each disable and enable would add another pair.
  itemHook_ = GameplayController::CheckItemAction.add([self] {
    if (auto* p = self.get()) p->RefreshCurrentItem();
  });
  attachHook_ = GameplayController::CheckDefaultAttachAction.add([self] {
    if (auto* p = self.get()) p->CheckDefaultAttach();
  });
}

void PlayerController::onDisable() {
  GameplayController::CheckItemAction.remove(itemHook_);
  GameplayController::CheckDefaultAttachAction.remove(attachHook_);
  itemHook_ = attachHook_ = 0;
}

// ---------------------------------------------------------------- the run

void PlayerController::Init(std::span<engine::SplinePath* const> paths, Callback onCompleteModule,
                            Callback onCompleteLevel) {
  isDead_ = false;
  // A restart within the second between death and the lose event must cancel that event, or the
  // new run would be reported as lost.
  BehaviourExtension::Cancel(coDeath_);
  // Half a turn about y, applied locally to the model and the pet holder; StartRun sets both back
  // to the identity rotation.
  const engine::vec3 turned(0.0f, 180.0f, 0.0f);
  for (engine::GameObject* node : {playerModelTrans.get(), playerPetFollowTrans.get()}) {
    node->transform().setLocalEulerAngles(turned);
    node->setActive(true);
  }

  playerCartFollowPath->Init(paths, std::move(onCompleteModule), std::move(onCompleteLevel),
                             Constants::PLAYER_SPAWN_LOCATION);
  // Placing is done by hand because the path follower's own update does nothing until StartMoving;
  // the runner would otherwise stay where the last run ended.
  playerCartFollowPath->PlaceOnPath();
  playerCartFollowPath->setEnabled(true);

  // Puts the contact volumes and the cart body back into their road state, undoing what DoDeath,
  // PreEndgameAction and StartEndgame changed.
  cartCollider->setEnabled(true);
  endgameCollider->setEnabled(false);
  playerMovementXAxis->setEnabled(false);
  playerRotateYFollowXPos->setEnabled(false);
  setEnabledIfPresent(endgameMovement, false);
  cartRigidBody->kinematic = true;
  cartRigidBody->velocity = engine::vec3(0.0f);

  if (engine::GameObject* holder = playerMovementXAxis->modelHolder.get()) {
    // The old slide is killed first so that two tweens never pull the holder's x at once.
    holderTween_.kill();
    holderTween_ = engine::tw::moveLocalAxis(*holder, 0, 0.0f, kHolderTweenTime);
  }

  playerCartController->InitCartLayer();
  playerCartController->SetEndgamePhysics(false);

  // Effects end before StopRun, so the idle animation and silent run sound are what remains,
  // whatever ending a jump sets off.
  RemoveAllEffect();
  StopRun();
  InitAttachItem();
}

void PlayerController::AddNewdPath(engine::SplinePath* path) {
  playerCartFollowPath->AddNewdPath(path);
}

void PlayerController::StartRun() {
  // A return to the middle still under way would fight the steering.
  if (holderTween_.isPlaying()) holderTween_.complete();
  // The model faces along the runner again (the placed runner faced the camera).
  for (engine::GameObject* node : {playerModelTrans.get(), playerPetFollowTrans.get()})
    node->transform().setLocalRotation(engine::quat(1, 0, 0, 0));
  playerRotateYFollowXPos->setEnabled(true);
  playerMovementXAxis->setEnabled(true);
  // Also resets the speed to normal, so a stun slowdown left over from the previous run does not
  // carry on.
  playerCartFollowPath->StartMoving();
  playerAnimation->PlayJoggingAnim();
  playerCartEffect->SetNormalRunEffect(true);
}

void PlayerController::StopRun() {
  playerRotateYFollowXPos->setEnabled(false);
  playerMovementXAxis->setEnabled(false);
  playerCartFollowPath->StopMoving();
  playerAnimation->PlayIdleAnim();
  // A standing runner's pet stops too: after a loss it would go on firing behind the
  // lose popup, and after a restart until the first press.
  PetDoIdle();
  playerCartEffect->SetNormalRunEffect(false);
}

void PlayerController::StartStun(float stunTime) {
  stunTime = checkedSeconds(stunTime, "stun time", gameObject());
  // A new stun replaces the running timer and does not add to it: with 1 s left, a 2 s stun ends
  // about 2 s from now.
  if (_isStun) BehaviourExtension::Cancel(_coStun);
  _isStun = true;
  playerCartEffect->SetStunEffect(true);
  playerCartEffect->ActiveHitEffect();
  playerCartFollowPath->SetRunStun();
  // The end of the stun also depends on no jump being under way. DoJump hands over the speed only
  // once, at take-off, so returning to normal speed in mid-air would no longer match it.
  _coStun = BehaviourExtension::CallWithDelayCondition(
      *this, stunTime, [this] { return !_isJumping; }, [this] { StopStun(); });
}

void PlayerController::StopStun() {
  // Needed when the stun is ended early by a direct call; the pending timer would otherwise cut
  // short a later stun.
  if (_isStun) BehaviourExtension::Cancel(_coStun);
  _isStun = false;
  playerCartEffect->SetStunEffect(false);
  playerCartFollowPath->SetRunNormal();
}

void PlayerController::StartMagnetize(float magneticTime) {
  magneticTime = checkedSeconds(magneticTime, "magnet time", gameObject());
  // As with the stun, picking up another magnet restarts the time from its full length.
  if (_isMagnetize) BehaviourExtension::Cancel(_coMagnetize);
  _isMagnetize = true;
  playerCartEffect->ActiveCollectEffect();
  playerCartEffect->SetMagnetizeEffect(true);
  magneticCartCollider->setEnabled(true);
  _coMagnetize = BehaviourExtension::CallWithDelayTime(*this, magneticTime, [this] { StopMagnetize(); });
}

void PlayerController::StopMagnetize() {
  BehaviourExtension::Cancel(_coMagnetize);
  // From here OnCollideWithMoney collects money on the spot again instead of sending it to the
  // cart.
  _isMagnetize = false;
  playerCartEffect->SetMagnetizeEffect(false);
  magneticCartCollider->setEnabled(false);
}

void PlayerController::DoJump(float moduleJumpCount) {
  // Unusable counts are replaced, not refused, so the jump still goes through its normal start and
  // landing.
  if (!std::isfinite(moduleJumpCount) || moduleJumpCount < 0.0f) {
    engine::Log::warnf("PlayerController \"{}\": jump count {} is not usable; jumping 0 modules", gameObject().name(),
                       moduleJumpCount);
    moduleJumpCount = 0.0f;
  }
  // Read at take-off: a stunned runner passes on its slower step, a normal one its full step.
  const float speed = playerCartFollowPath->CurrentStep();
  _isJumping = true;
  // Each jump gets its own number, which its landing callback carries along to recognise whether
  // it is still the latest jump.
  const unsigned serial = ++jumpSerial_;
  playerAnimation->PlayFlyAnim();
  raise(AudioMainEventType::StartFly, false);
  raise(AudioMainEventType::Run, false);
  auto landed = [this, serial] {
    playerAnimation->PlayJoggingAnim();
    // The flag drops at the end of the frame, so the rest of the landing frame still counts as
    // jumping. If jump 5 lands and jump 6 starts in that same frame, the serial is already 6, and
    // the late call from jump 5 leaves the flag set.
    BehaviourExtension::CallAtEndOfFrame(*this, [this, serial] {
      if (jumpSerial_ == serial) _isJumping = false;
    });
    raise(AudioMainEventType::GroundLand, false);
    raise(AudioMainEventType::Run, true);
  };
  playerTweenAnimation->DoJump(moduleJumpCount, speed, std::move(landed));
}

void PlayerController::StopJump() {
  playerTweenAnimation->CompleteJump();
  // Cleared at once, without waiting for the end of the frame, because RemoveAllEffect and its
  // callers need the jump to be over now.
  _isJumping = false;
}

void PlayerController::DoRocking() {
  playerTweenAnimation->DoRocking();
}

// Ends whichever timed effects are active. Init, DoDeath and PreEndgameAction call it before
// StopRun, and that order matters: StopRun has the last word on animation, sound and movement.
void PlayerController::RemoveAllEffect() {
  if (_isStun) {
    // Does not restore the speed as StopStun does; the callers here stop the run, and StartMoving
    // sets the normal step again.
    BehaviourExtension::Cancel(_coStun);
    _isStun = false;
    playerCartEffect->SetStunEffect(false);
  }
  if (_isJumping) {
    StopJump();
    // Road height is y = 0; x and z are kept, so the runner drops straight down from wherever the
    // jump ended.
    engine::vec3 p = transform().position();
    p.y = 0.0f;
    transform().setPosition(p);
  }
  if (_isMagnetize) StopMagnetize();
}

void PlayerController::DoDeath() {
  // Several obstacles may be touched in quick succession; only the first one counts, so a run
  // raises the lose event once. Init clears the flag.
  if (isDead_) return;
  isDead_ = true;
  VibrationExtension::VibHitObstacle();
  // Ending a jump as well puts the runner back on the road under the death effect.
  RemoveAllEffect();
  StopRun();
  // The character and its pet are gone under the death effect; the cart stays with
  // its items until the restart (Init shows both again).
  for (engine::GameObject* node : {playerModelTrans.get(), playerPetFollowTrans.get()}) node->setActive(false);
  // Stops further road contacts, such as pickups or hits, from reaching a dead runner.
  cartCollider->setEnabled(false);
  playerCartEffect->ActiveDeathEffect();
  // The one second leaves time for the death effect before the game is told of the loss.
  coDeath_ = BehaviourExtension::CallWithDelayTime(*this, 1.0f, [] {
    AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::LoseGame));
  });
}

// ---------------------------------------------------------------- endgame

void PlayerController::PreEndgameAction() {
  RemoveAllEffect();
  StopRun();
  // Must follow StopRun, which sets the pet to idle.
  PetDoMove();  // the pet runs along into the land
  cartCollider->setEnabled(false);
  // With the follower disabled, its update can no longer place the runner on the road and compete
  // with the move into the land.
  playerCartFollowPath->setEnabled(false);
  playerRotateYFollowXPos->ResetY();
  playerRotateYFollowXPos->setEnabled(false);
}

void PlayerController::DoStablelizeXPos(Callback onComplete) {
  engine::GameObject* holder = playerMovementXAxis->modelHolder.get();
  if (!holder) {
    // With nothing to slide, the callback still runs, immediately, so a sequence waiting on it
    // does not stall.
    if (onComplete) onComplete();
    return;
  }
  holderTween_.kill();
  holderTween_ = engine::tw::moveLocalAxis(*holder, 0, 0.0f, kHolderTweenTime).onComplete(std::move(onComplete));
}

void PlayerController::DoMoveToEndgame(engine::GameObject& target, float moveTime, Callback onComplete) {
  playerAnimation->PlayRunFastAnim();
  raise(AudioMainEventType::Run, true);
  // A move already under way is dropped, so only the newest target is approached.
  _moveTween.kill();
  _moveTween = engine::tw::move(gameObject(), target.transform().position(),
                                checkedSeconds(moveTime, "move time", gameObject()))
                   .onComplete([this, done = std::move(onComplete)] {
                     raise(AudioMainEventType::Run, false);
                     playerAnimation->PlayIdleAnim();
                     // The caller's callback runs before StartEndgame, so whatever it prepares is
                     // in place before the walk and the physics switch on.
                     if (done) done();
                     StartEndgame();
                   });
}

void PlayerController::StartEndgame() {
  setEnabledIfPresent(endgameMovement, true);
  endgameCollider->setEnabled(true);
  // From here the cart body is simulated; FinishEndgame makes it kinematic again.
  cartRigidBody->kinematic = false;
  playerCartController->SetEndgamePhysics(true);
}

void PlayerController::FinishEndgame() {
  setEnabledIfPresent(endgameMovement, false);
  // Cleared so that no leftover speed remains on the body when it is next simulated.
  cartRigidBody->velocity = engine::vec3(0.0f);
  cartRigidBody->kinematic = true;
}

// Returns true only when the entry is new; null and duplicates are refused. The list stores plain
// pointers and owns nothing, so an interaction has to be removed before it is destroyed.
bool PlayerController::AddInteraction(BaseInteraction* interaction) {
  if (!interaction) return false;
  if (std::find(_interactionList.begin(), _interactionList.end(), interaction) != _interactionList.end()) return false;
  _interactionList.push_back(interaction);
  return true;
}

void PlayerController::RemoveInteraction(BaseInteraction* interaction) {
  auto it = std::find(_interactionList.begin(), _interactionList.end(), interaction);
  // Erasing shifts the later entries down and so keeps the entry order; an unknown pointer is
  // ignored.
  if (it != _interactionList.end()) _interactionList.erase(it);
}

// ---------------------------------------------------------------- collecting

void PlayerController::OnCollideWithFruit(CartItem& item) {
  // A stacked item can touch the volume again; without this check it would be stacked twice.
  if (item.isInCart) return;
  VibrationExtension::VibEatFruits();
  playerCartController->AddItemToCart(item);
}

void PlayerController::OnCollideWithMoney(Money& money) {
  VibrationExtension::VibEatMoney();
  if (!_isMagnetize) {
    money.CollectMoney();
    return;
  }
  PlayerCartController* cart = playerCartController.get();
  engine::GameObject* holder = cart ? cart->layerHolderTransform.get() : nullptr;
  // Without a cart or layer holder there is nowhere to fly to, so the money is collected directly
  // and not lost.
  if (!holder) {
    money.CollectMoney();
    return;
  }
  // The money joins the layer holder before its flight starts, so it travels along with the moving
  // cart.
  money.gameObject().setParent(holder, true);
  money.MagneticMoneyToCart(engine::vec3(0.0f));
}

// ---------------------------------------------------------------- the worn item

void PlayerController::InitAttachItem() {
  const int id = ValidCurrentAttachSkin();
  // A negative id means no item is selected: nothing new is put on, but the default decoration is
  // still refreshed below.
  if (id >= 0) {
    // An item already worn is reused and only initialised with the new id; the pool is asked only
    // when the head is bare.
    AttachItem* worn = currentItem.get();
    if (!worn) {
      auto* pool = SingletonDynamicObjectPool::Instance();
      worn = pool ? dynamic_cast<AttachItem*>(pool->GetItemFromPool(DynamicObjectType::Attach_0)) : nullptr;
      if (worn) worn->GetItemFromPool(nullptr);
    }
    if (worn) {
      worn->Init(id, *head);
      currentItem.reset(worn);
    }
  }
  CheckDefaultAttach();
}

void PlayerController::RefreshCurrentItem() { InitAttachItem(); }

void PlayerController::CheckDefaultAttach() {
  engine::GameObject* decoration = defaultAttach.get();
  if (!decoration) return;
  // Skin 1 hides the decoration whatever is worn; with any other skin it shows only while no item
  // is worn.
  if (ValidCurrentSkin() == 1)
    decoration->setActive(false);
  else
    decoration->setActive(!currentItem.get());
}

void PlayerController::WearAttachItem(AttachItem& item) {
  AttachItem* previous = currentItem.get();
  // Picking up the item already worn must not send it back to the pool while it is still on the
  // head.
  if (previous && previous != &item) previous->ReturnItemToPool();
  currentItem.reset(&item);
  CheckDefaultAttach();
}

void PlayerController::Reset() {
  playerCartController->ResetItemFromCart();
  if (AttachItem* worn = currentItem.get()) worn->ReturnItemToPool();
  // Cleared after the return, so the next InitAttachItem takes an item from the pool instead of
  // reusing one given back.
  currentItem.reset();
}

void PlayerController::InitMonsterFollowToCart(PlayerPetFollowController& pet, const PetFollowData& data) {
  // Remembered first, so the PetDo calls reach this pet from now on; until then they do nothing.
  _currentPetFollow.reset(&pet);
  PlaceMonsterFollowOnCart(*this, pet, data);
}

void PlayerController::PetDoAttack() {
  if (auto* pet = _currentPetFollow.get()) pet->DoAttack();
}
void PlayerController::PetDoMove() {
  if (auto* pet = _currentPetFollow.get()) pet->DoMove();
}
void PlayerController::PetDoIdle() {
  if (auto* pet = _currentPetFollow.get()) pet->DoIdle();
}

}  // namespace petloom
