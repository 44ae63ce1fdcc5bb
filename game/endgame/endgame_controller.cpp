/*
 * Leads the land visit from build to payout and restart. InitEndgame resets the state for a level,
 * PreStartEndgame brings the cart in and leads to StartEndgame, and the complete button runs
 * FinishEndgameEvent. A claim then goes through PayClaim or PayX3Claim to Pay, which schedules the
 * restart. The flags arriving_, inVisit_, finished_, claimPending_ and claimed_ let each step run
 * only in its turn, while levelSerial_ ties an advert's answer to the level that asked for it.
 * Islands, nests, HUD, pet follower and tutorials hear of the phases from here, and unlinked ones
 * are skipped.
 */
#include "game/endgame/endgame_controller.h"

#include "engine/camera/virtual_camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/game_events.h"
#include "game/core/reduced_motion.h"
#include "game/core/shown.h"
#include "game/data/constants.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/endgame/complete_panel.h"
#include "game/endgame/endgame_hud_controller.h"
#include "game/endgame/endgame_land.h"
#include "game/endgame/endgame_player_movement.h"
#include "game/endgame/endgame_tutorials.h"
#include "game/endgame/pet_follow_nest_controller.h"
#include "game/endgame/pet_nest_controller.h"
#include "game/endgame/reward_grants.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {

// Gives a screen position for a button with a RectNode and the transform's position for another
// one; without a button it is the origin.
engine::vec3 buttonPosition(engine::Button* b) {
  if (!b) return engine::vec3(0.0f);
  if (auto* rect = b->gameObject().getComponent<engine::RectNode>()) {
    const engine::vec2 c = rect->screenCenter();
    return {c.x, c.y, 0.0f};
  }
  return b->gameObject().transform().position();
}

// Shows a confetti burst, thinned out for a player who asked for less motion.
void ShowConfetti(engine::GameObject* o) {
  if (!o) return;
  // Set before the effect is shown, so the burst starts with the reduced count.
  if (auto* fx = o->getComponent<engine::ParticleEffect>()) fx->setCountScale(ConfettiScale());
  setShown(o, true);
}
}  // namespace

void EndgameController::Connect(const Links& links) {
  entryPoint_.reset(links.endgameEntryPoint);
  transactionTime_ = links.transactionTime;
  endgameCamera_.reset(links.endgameCamera);
  for (std::size_t i = 0; i < landCameras_.size(); ++i) landCameras_[i].reset(links.landCameras[i]);
  inspectCamera_.reset(links.inspectLandCamera);
  _hud.reset(links.endgameHUD);
  for (std::size_t i = 0; i < lands_.size(); ++i) lands_[i].reset(links.lands[i]);
  safari_.reset(links.safariLand);
  followNest_.reset(links.petFollowNestController);
  instantPopup_ = links.instantUpgradePopup;
  eggPopup_ = links.eggUnlockPopup;
  confetti_[0].reset(links.confettiParticles);
  confetti_[1].reset(links.confettiStartEndgameParticles1);
  confetti_[2].reset(links.confettiStartEndgameParticles2);
  movement_.reset(links.movement);
  tutorials_.reset(links.endgameTutorials);
  for (std::size_t i = 0; i < nests_.size(); ++i) nests_[i].reset(links.nestControllers[i]);

  if (EndgameHUDController* hud = _hud.get()) {
    engine::Ref<EndgameController> self(this);
    // The slot numbers must match the order of the button array in onDestroy, which removes hook i
    // from button i. A missing button leaves its slot unset.
    auto hook = [&](engine::Button* b, int slot, void (EndgameController::*fn)()) {
      if (!b) return;
      hooks_[static_cast<std::size_t>(slot)] = b->onClick.add([self, fn] {
        if (auto* c = self.get()) (c->*fn)();
      });
    };
    hook(hud->ClaimButton(), 0, &EndgameController::ClaimEndgame);
    hook(hud->X3ClaimButton(), 1, &EndgameController::ClaimX3Endgame);
    hook(hud->CompleteButton(), 2, &EndgameController::OnCompleteButton);
    hook(hud->MapButton(), 3, &EndgameController::ShowMapPopup);
  }
  if (!lands_[0].get()) engine::Log::warnf("EndgameController \"{}\": no first island", gameObject().name());
}

void EndgameController::onDestroy() {
  EndgameHUDController* hud = _hud.get();
  if (!hud) return;
  engine::Button* buttons[4] = {hud->ClaimButton(), hud->X3ClaimButton(), hud->CompleteButton(), hud->MapButton()};
  for (std::size_t i = 0; i < 4; ++i)
    if (buttons[i] && hooks_[i]) buttons[i]->onClick.remove(hooks_[i]);
}

engine::Transform& EndgameController::LandTransform() { return gameObject().transform(); }

// Islands are numbered from 1, so island 3 is slot 2; a number outside 1 to 5 gives null, which
// the callers test for.
EndgameLand* EndgameController::Land(int island) const {
  if (island < 1 || island > 5) return nullptr;
  return lands_[static_cast<std::size_t>(island - 1)].get();
}

EndgamePetNestController* EndgameController::Nests(int island) const {
  if (island < 1 || island > 5) return nullptr;
  return nests_[static_cast<std::size_t>(island - 1)].get();
}

// Island 1 has no camera of its own: island 2 is slot 0 and island 5 is slot 3. SetCamera accepts
// the null that other numbers give.
engine::VirtualCamera* EndgameController::LandCamera(int island) const {
  if (island < 2 || island > 5) return nullptr;
  return landCameras_[static_cast<std::size_t>(island - 2)].get();
}

void EndgameController::SetCamera(engine::VirtualCamera* cam, bool on) {
  if (cam) cam->gameObject().setActive(on);
}

// Island 1 is open from the start, 2 to 5 follow their stored flags, and an unknown number counts
// as locked.
bool EndgameController::IslandUnlocked(int island) {
  switch (island) {
    case 1: return true;
    case 2: return PreferencesManager::Land2Unlock();
    case 3: return PreferencesManager::Land3Unlock();
    case 4: return PreferencesManager::Land4Unlock();
    case 5: return PreferencesManager::Land5Unlock();
    default: return false;
  }
}

// ---------------------------------------------------------------- build

void EndgameController::InitEndgame(LevelRunner& runner) {
  ++levelSerial_;  // an advert's reward from an earlier level pays nothing in this one
  NormalState::ClearAll();
  // The block taken at the finish lasts until the clear above, so its number is simply forgotten
  // here.
  finishBlock_ = 0;
  arriving_ = inVisit_ = finished_ = claimed_ = claimPending_ = false;
  // A panel, restart or button retry still waiting from the last level would otherwise fire in
  // this one.
  for (auto* h : {&panelCall_, &restartCall_, &highGroundCall_, &retryCall_}) BehaviourExtension::Cancel(*h);

  // A runner of another type leaves this null. The build still goes on, and PreStartEndgame then
  // starts the visit at once, without the drive in.
  PlayerController* player = dynamic_cast<PlayerController*>(&runner);
  runner_.reset(player);
  if (!player) engine::Log::warnf("EndgameController \"{}\": the runner has no cart; the land cannot be walked",
                                  gameObject().name());

  if (engine::VirtualCamera* cam = endgameCamera_.get()) {
    const engine::vec3 forward = gameObject().transform().forward();
    // 20 units behind the land's forward direction and 20 above: a forward of (0, 0, 1) gives the
    // offset (0, 20, -20).
    cam->followOffset = forward * -20.0f + engine::vec3(0.0f, 20.0f, 0.0f);
    if (player) {
      cam->follow.reset(&player->gameObject());
      cam->lookAt.reset(&player->gameObject());
    }
  }
  if (EndgameHUDController* hud = _hud.get()) hud->Init();
  if (EndgameTutorials* tutorials = tutorials_.get()) tutorials->Init();
  SetCamera(endgameCamera_.get(), false);
  // Every island camera, 4 and 5 too: one left on from a rise cut short would hold the view.
  for (int n = 2; n <= 5; ++n) SetCamera(LandCamera(n), false);
  SetCamera(inspectCamera_.get(), false);
  for (auto& c : confetti_) setShown(c.get(), false);
  if (EndgamePlayerMovement* walk = movement_.get()) walk->SetStep(false);
  if (PetFollowNestController* follow = followNest_.get()) {
    follow->Init(instantPopup_, eggPopup_);
    if (player) follow->InitPlayerCart(*player);
  }

  if (EndgameLand* first = Land(1)) {
    first->gameObject().setActive(true);
    // The land is set up before its nests, here as well as in the loop below and in UnlockLand.
    first->Init();
    if (EndgamePetNestController* nests = Nests(1)) nests->Init();
  }
  if (EndgameSafariLand* safari = safari_.get()) safari->Init();
  for (int n = 2; n <= 5; ++n) {
    EndgameLand* land = Land(n);
    if (!land) continue;
    const bool unlocked = IslandUnlocked(n);
    // A locked island is switched off and not set up; UnlockLand does both when it opens.
    land->gameObject().setActive(unlocked);
    if (unlocked) land->Init();
    if (EndgamePetNestController* nests = Nests(n); nests && unlocked) nests->Init();
  }
}

// ---------------------------------------------------------------- arrival and visit

void EndgameController::PreStartEndgame() {
  // A repeated call during the arrival, in the visit or after the finish does nothing, so the
  // confetti and the drive start once per level.
  if (arriving_ || inVisit_ || finished_) return;
  arriving_ = true;
  AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::Finish, false));
  ShowConfetti(confetti_[1].get());
  ShowConfetti(confetti_[2].get());
  PlayerController* runner = runner_.get();
  if (!runner) {
    StartEndgame();
    return;
  }
  runner->PreEndgameAction();
  engine::Ref<EndgameController> self(this);
  engine::Ref<PlayerController> player(runner);
  // Two steps follow one another: the cart first settles its x position, then moves to the entry
  // point over transactionTime_, and only the end of that move starts the visit. Both callbacks
  // hold Refs, because either object may be gone by the time they run.
  runner->DoStablelizeXPos([self, player] {
    EndgameController* c = self.get();
    PlayerController* r = player.get();
    if (!c || !r) return;
    engine::GameObject* entry = c->entryPoint_.get();
    if (!entry) {
      engine::Log::warnf("EndgameController \"{}\": no entry point; the visit starts where the track ended",
                         c->gameObject().name());
      c->StartEndgame();
      // Without an entry point DoMoveToEndgame is skipped, so the runner's own StartEndgame is
      // called here, after the controller's.
      r->StartEndgame();
      return;
    }
    r->DoMoveToEndgame(*entry, c->transactionTime_, [self] {
      if (auto* c2 = self.get()) c2->StartEndgame();
    });
  });
}

void EndgameController::StartEndgame() {
  // arriving_ is not required, because a visit without a cart comes here straight from
  // PreStartEndgame.
  if (inVisit_ || finished_) return;
  arriving_ = false;
  inVisit_ = true;
  if (EndgameHUDController* hud = _hud.get()) hud->StartEndgame();
  if (EndgameLand* first = Land(1)) first->StartEndgame();
  if (EndgameSafariLand* safari = safari_.get()) safari->StartEndgame();
  if (PetFollowNestController* follow = followNest_.get()) {
    follow->StartEndgame();
    follow->ReturnPetToNest();
  }
  // Locked islands are left out; one opened during the visit is started by UnlockLand once it has
  // risen.
  for (int n = 2; n <= 5; ++n)
    if (EndgameLand* land = Land(n); land && IslandUnlocked(n)) land->StartEndgame();
  for (int n = 1; n <= 5; ++n)
    if (EndgamePetNestController* nests = Nests(n); nests && IslandUnlocked(n)) nests->StartEndgame();
  if (EndgameTutorials* tutorials = tutorials_.get()) tutorials->StartEndgame();
  SetCamera(endgameCamera_.get(), true);
}

void EndgameController::UnlockLand(int island) {
  // The stored flag is also the guard against a second unlock: it is written before the rise
  // begins, so a repeated call stops here and a rise cut short still leaves the island open.
  if (island < 2 || island > 5 || IslandUnlocked(island)) return;
  switch (island) {
    case 2: PreferencesManager::SetLand2Unlock(true); break;
    case 3: PreferencesManager::SetLand3Unlock(true); break;
    case 4: PreferencesManager::SetLand4Unlock(true); break;
    default: PreferencesManager::SetLand5Unlock(true); break;
  }
  // Only islands 2 and 3 raise the badge flags.
  if (island <= 3) {
    PreferencesManager::SetHasShowBadgeButton(true);
    PreferencesManager::SetNotifyBadge(true);
  }
  EndgameLand* land = Land(island);
  // The unlock is already stored at this point, so a missing land loses only the rise.
  if (!land) return;
  land->gameObject().setActive(true);
  land->Init();
  if (EndgamePetNestController* nests = Nests(island)) nests->Init();
  // The block panel and the island's camera stay on for the length of the rise; the callback below
  // turns both off.
  if (EndgameHUDController* hud = _hud.get()) hud->SetActiveBlockPanel(true);
  SetCamera(LandCamera(island), true);
  engine::Ref<EndgameController> self(this);
  engine::Ref<EndgameLand> risen(land);
  land->MoveLandUp([self, risen, island] {
    EndgameController* c = self.get();
    if (!c) return;
    // The visit may have finished while the island was rising, and then it is not started. The
    // camera and the block panel are still given back below, or the view and the HUD would stay
    // held.
    if (EndgameLand* l = risen.get(); l && c->inVisit_) {
      l->StartEndgame();
      if (EndgamePetNestController* nests = c->Nests(island)) nests->StartEndgame();
    }
    c->SetCamera(c->LandCamera(island), false);
    if (EndgameHUDController* hud = c->_hud.get()) hud->SetActiveBlockPanel(false);
  });
}

void EndgameController::StartInpectHighGround() {
  SetCamera(inspectCamera_.get(), true);
  if (EndgameHUDController* hud = _hud.get()) hud->SetActiveBlockPanel(true);
  // A second look replaces the pending call, so the camera stays for the full HIGH_GROUND_TIME
  // from the latest start.
  BehaviourExtension::Cancel(highGroundCall_);
  highGroundCall_ = BehaviourExtension::CallWithDelayTime(*this, HIGH_GROUND_TIME, [this] {
    SetCamera(inspectCamera_.get(), false);
    if (EndgameHUDController* hud = _hud.get()) hud->SetActiveBlockPanel(false);
  });
}

void EndgameController::ShowMapPopup() {
  if (EndgameHUDController* hud = _hud.get()) hud->ShowMapPopup();
}

// ---------------------------------------------------------------- finish

void EndgameController::OnCompleteButton() {
  EndgameHUDController* hud = _hud.get();
  engine::Button* button = hud ? hud->CompleteButton() : nullptr;
  if (button && !button->interactable) return;
  // Switched off before the finish runs, so a quick second press ends at the check above.
  if (button) button->interactable = false;
  FinishEndgameEvent();
}

void EndgameController::FinishEndgameEvent() {
  if (!inVisit_ || finished_) return;
  // Set before anything else is told of the finish: finished_ is what opens the claims, and
  // clearing inVisit_ keeps an island still rising from being started afterwards.
  finished_ = true;
  inVisit_ = false;
  finishBlock_ = NormalState::Take();
  if (EndgameHUDController* hud = _hud.get()) hud->FinishEndgame();
  ShowConfetti(confetti_[0].get());

  PlayerController* runner = runner_.get();
  PlayerCartController* cart = runner ? &runner->Parts().playerCartController : nullptr;
  // Read before RemoveAllItemFromCart empties the cart. 12 items add 12 coins, and a missing cart
  // adds 0.
  const int count = cart ? cart->TotalItemCount() : 0;
  // Each item left on the cart is worth 1: stored first, then shown.
  Wallet::AddCoin(count);
  const engine::vec3 cartPos = cart ? cart->gameObject().transform().position() : engine::vec3(0.0f);
  AdvancedObserver::TriggerEvent(MakeFinishClaimHudEvent(count, cartPos));
  // The claim event above is raised for an empty cart too; only the coin sound needs at least one
  // item.
  if (count > 0) AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::EatCoin, true));
  if (cart) cart->RemoveAllItemFromCart(cartPos);
  AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::Finish, true));

  if (EndgameLand* first = Land(1)) first->FinishEndgame();
  if (EndgameSafariLand* safari = safari_.get()) safari->FinishEndgame();
  if (PetFollowNestController* follow = followNest_.get()) follow->FinishEndgame();
  for (int n = 2; n <= 5; ++n)
    if (EndgameLand* land = Land(n); land && IslandUnlocked(n)) land->FinishEndgame();
  for (int n = 1; n <= 5; ++n)
    if (EndgamePetNestController* nests = Nests(n)) nests->FinishEndgame();
  if (runner) runner->FinishEndgame();
  if (EndgameTutorials* tutorials = tutorials_.get()) {
    tutorials->OnFinishReached();
    tutorials->FinishEndgame();
  }

  BehaviourExtension::Cancel(panelCall_);
  // The panel comes after a delay, and InitEndgame cancels the call if a new level is built first.
  panelCall_ = BehaviourExtension::CallWithDelayTime(*this, Constants::MAIN_ENDGAME_DELAY_PANEL, [this] {
    if (EndgameHUDController* hud = _hud.get()) hud->SetActiveCompletePanel();
  });
}

// ---------------------------------------------------------------- claims

void EndgameController::ClaimEndgame() {
  // claimPending_ covers the time while the advert is open and claimed_ the time after payment, so
  // the two claim buttons together pay once per level.
  if (!finished_ || claimed_ || claimPending_) return;
  claimPending_ = true;
  if (EndgameHUDController* hud = _hud.get()) hud->SetClaimButtonsInteractable(false);
  engine::Ref<EndgameController> self(this);
  // Captured by value: a claim asked for at serial 7 and answered after InitEndgame has moved on
  // to 8 pays nothing.
  const unsigned serial = levelSerial_;
  AdsControllerExtension::ShowInter([self, serial] {
    if (auto* c = self.get(); c && c->levelSerial_ == serial) c->PayClaim();
  });
}

void EndgameController::ClaimX3Endgame() {
  if (!finished_ || claimed_ || claimPending_) return;
  EndgameHUDController* hud = _hud.get();
  CompletePanel* panel = hud ? hud->Panel() : nullptr;
  // Tested before claimPending_ is set, since ClaimEndgame would otherwise return at its own
  // check. A missing panel does not take this way; it goes through the advert and pays with a
  // multiplier of 1.
  if (panel && panel->Wheel().empty()) {
    // Nothing to multiply by: the plain claim.
    ClaimEndgame();
    return;
  }
  claimPending_ = true;
  if (hud) hud->SetClaimButtonsInteractable(false);
  engine::Ref<EndgameController> self(this);
  const unsigned serial = levelSerial_;
  const bool showing = AdsControllerExtension::ShowReward(
      [self, serial] {
        if (auto* c = self.get(); c && c->levelSerial_ == serial) c->PayX3Claim();
      },
      engine::Ref<engine::GameObject>(&gameObject()));
  // No advert opened, so no reward will come: the claim is released at once instead of waiting for
  // the retry.
  if (!showing) {
    claimPending_ = false;
    if (hud) hud->SetClaimButtonsInteractable(true);
    return;
  }
  BehaviourExtension::Cancel(retryCall_);
  // The request passes no callback for an advert closed without a reward, so the buttons return
  // after this delay in real time. A reward arriving later still pays, because PayX3Claim looks at
  // claimed_ and not at claimPending_.
  retryCall_ = BehaviourExtension::CallWithDelayRealTime(*this, UNREWARDED_RETRY_DELAY, [this] {
    if (claimed_) return;
    claimPending_ = false;
    if (EndgameHUDController* h = _hud.get()) h->SetClaimButtonsInteractable(true);
  });
}

void EndgameController::PayClaim() {
  EndgameHUDController* hud = _hud.get();
  // Checked again because the advert's answer comes later than the press.
  if (claimed_ || !finished_) return;
  // The money is stored before Pay, which reports Wallet::Coin() and raises the display update.
  Wallet::AddCoin(CLAIM_MONEY);
  Pay(CLAIM_COINS, hud ? hud->ClaimButton() : nullptr);
}

void EndgameController::PayX3Claim() {
  EndgameHUDController* hud = _hud.get();
  if (claimed_ || !finished_) return;
  CompletePanel* panel = hud ? hud->Panel() : nullptr;
  // The wheel's value now, when the advert rewards.
  const int value = panel ? panel->CurrentWheelMulValue() : 1;
  // A wheel value of 3 pays three times CLAIM_MONEY, held at the wallet's upper limit.
  const int amount = Wallet::SaturatingMultiply(value, CLAIM_MONEY);
  GrantAfterReward(RewardGrant::Coin, amount);
  Pay(CLAIM_X3_COINS, hud ? hud->X3ClaimButton() : nullptr);
}

// The shared end of both claims. `coins` goes only into the HUD event; the balance has already
// been changed by the caller.
void EndgameController::Pay(int coins, engine::Button* from) {
  claimed_ = true;
  claimPending_ = false;
  // With the claim paid, the pending retry has no buttons left to give back.
  BehaviourExtension::Cancel(retryCall_);
  AnalyticsManager::PushEventMoneyIncome(Wallet::Coin());
  if (EndgameHUDController* hud = _hud.get()) hud->SetClaimButtonsInteractable(false);
  AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::ClaimUpdateMoneyUI, buttonPosition(from), coins));
  BehaviourExtension::Cancel(restartCall_);
  // The restart waits RESTART_DELAY after the money event. The callback captures nothing, so it
  // does not depend on this object's state when it runs.
  restartCall_ = BehaviourExtension::CallWithDelayTime(*this, RESTART_DELAY, [] {
    AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
  });
}

}  // namespace petloom
