/*
 * Takes a nest from trainer to egg to fed pet. ConfigDisplay shows the fight area while a trainer
 * holds the nest, the egg area for a locked pet and the feeding areas for an unlocked one. Their
 * callbacks reach StartDelivery, after which update and Advance take items from the cart; a
 * completed step passes through LevelUp into Celebrate, whose delayed calls swap the form and free
 * the land. The delivered lists here are working copies that StoreHave writes back to the pet.
 * EndgamePetNestController forwards the visit's stages to its nests.
 */
#include "game/endgame/pet_nest_controller.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "engine/camera/virtual_camera.h"
#include "engine/device/clock.h"
#include "engine/fx/particle_effect.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/builders.h"
#include "engine/ui/text.h"
#include "engine/storage/save_refusals.h"
#include "game/data/mission_daily_so.h"
#include "game/battle/battle_text_icons.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/caption_fill.h"
#include "game/core/game_events.h"
#include "game/core/localization_data.h"
#include "game/core/object_pools.h"
#include "game/core/shown.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/attribute_effect.h"
#include "game/endgame/clickable.h"
#include "game/endgame/egg_unlock_popup.h"
#include "game/endgame/endgame_time_counter.h"
#include "game/endgame/feed_interactions.h"
#include "game/endgame/land_lessons.h"
#include "game/endgame/instant_upgrade_popup.h"
#include "game/endgame/nest_bonus.h"
#include "game/endgame/nest_pet_portrait.h"
#include "game/endgame/pet_evolution.h"
#include "game/endgame/rewarded_press.h"
#include "game/runner/cart_item.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {
// Areas are optional links, so one that was not connected, or is gone, is skipped.
template <class T>
void setAreaShown(const engine::Ref<T>& area, bool on) {
  if (auto* a = area.get()) a->gameObject().setActive(on);
}
void fire(const PetNestController::Event& e) {
  if (e) e();
}
}  // namespace

// The text is built with the caller's buffer, so keep buf alive as long as the returned view is
// used.
std::string_view EggTimeLeftText(engine::TimeSpan timeLeft, EggTimeText& buf) {
  static const std::shared_ptr<const LocalizationData> unlockNow = LocalizationData::Load("egg_unlock_now");
  static const std::shared_ptr<const LocalizationData> unlockIn = LocalizationData::Load("egg_unlock_in");
  if (timeLeft.ticks() <= 0) return FillCaption(*unlockNow, "Unlock now!", {}, buf);
  // Fractions of a second are dropped, so half a second left reads 0:00:00 while the caption still
  // says to wait. As an example, 3725 s gives 1:02:05.
  const long long total = timeLeft.ticks() / engine::TimeSpan::kTicksPerSecond;
  const long long hours = (total / 3600) % 24;
  const long long minutes = (total / 60) % 60;
  const long long seconds = total % 60;
  char clock[32];
  const int n = std::snprintf(clock, sizeof clock, "%lld:%02lld:%02lld", hours, minutes, seconds);
  // snprintf returns the length it wanted, which may exceed the buffer, or a negative value on
  // error. The view is cut to what was really written, at most 31 characters.
  const std::string_view time(clock, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof clock - 1));
  return FillCaption(*unlockIn, "Unlock in\n#\nor <sprite=0>", time, buf);
}

// Copies the text into a string of its own, because the local buffer ends with the call.
std::string EggTimeLeftText(engine::TimeSpan timeLeft) {
  EggTimeText buf;
  return std::string(EggTimeLeftText(timeLeft, buf));
}

void PetNestController::Connect(Links l) {
  nestSO_ = std::move(l.nestSO);
  trainerGO_.reset(l.trainerGO);
  cam_.reset(l.CMVCam);
  petHolder_.reset(l.petHolder);
  targetZoom_ = l.targetZoom;
  reachClimaxTime_ = l.reachClimaxTime;
  climaxTime_ = l.climaxTime;
  // A negative delay becomes 0, and with 0 Advance hands over all it can in one frame.
  feedingDelayTime_ = std::max(0.0f, l.feedingDelayTime);
  hasUnlockIsland_ = l.hasUnlockIsland;
  hasDelayInspect_ = l.hasDelayInspect;
  attributeTransform_.reset(l.attributeTransform);
  blockCanvas_.reset(l.blockCanvas);
  holder_.reset(l.interacableCanvasHolder);
  eggArea_.reset(l.unlockEggInteraction);
  feedArea_.reset(l.feedInteraction);
  attackArea_.reset(l.attackInteraction);
  armorArea_.reset(l.armorInteraction);
  fightArea_.reset(l.fightInteraction);
  timeLeftText_.reset(l.timeLeftText);
  unlockEffect_.reset(l.unlockEffect);
  attributeLabel_.reset(l.attributeLabel);
  _onWin = std::move(l.onPlayerWinFighting);
  _onLose = std::move(l.onPlayerLoseFighting);
  onStart_ = std::move(l.onPlayerStartInteracting);
  onOutOfItem_ = std::move(l.onPlayerOutOfItem);
  onUpgrade_ = std::move(l.onUpgradeDragon);
  _currentFoodHave.reserve(8);
  _currentArmorPieceHave.reserve(2);
  _currentAttackPieceHave.reserve(2);
}

// Lets a derived nest point the base at a model it built itself; BuildModel builds nothing while a
// model is set.
void PetNestController::SetEvolution(PetEvolutionController* model) { evolution_.reset(model); }

engine::vec3 PetNestController::LocalPetFollowOnNest() const { return engine::vec3(0.0f, 0.15f, 0.0f); }

// Goes by _currentLevel, not by the pet's stored level. UpgradeDragon raises the stored level
// first, and the form follows only at the climax, so the old form stays on show for the first part
// of the celebration.
BasePetController* PetNestController::ShownPet() const {
  PetEvolutionController* e = evolution_.get();
  return e ? e->Form(_currentLevel) : nullptr;
}

void PetNestController::ShowForm(int index, bool on) {
  PetEvolutionController* e = evolution_.get();
  if (BasePetController* f = e ? e->Form(index) : nullptr) f->gameObject().setActive(on);
}

// Restores the effects from the stored levels: a level of 0 turns its effect off, anything above
// turns it on.
void PetNestController::SetParticles() {
  BasePetController* shown = ShownPet();
  PetSO* pet = Pet();
  if (!shown || !pet) return;
  shown->SetHealth(pet->CurrentLevelHealthDragon() > 0);
  shown->SetPower(pet->CurrentLevelAttackDragon() > 0);
}

// PetSO::SaveData writes through files::writeAll (the file and its folder synced before
// it returns), so a true return means the record survives a power cut; the rewards an
// advert paid for are saved this way before they are shown.
void PetNestController::SaveRecord() {
  if (PetSO* pet = Pet(); pet && !pet->SaveData())
    engine::saving::noteUnsaved(fmt::format("PetNestController \"{}\": the progress of pet {} could not be saved",
                                            gameObject().name(), pet->petID));
}

// A delivery saves as the cart leaves and again at the level-up it brings, often in the
// same frame: held to the frame's end, the pet's file is written once.
void PetNestController::SaveProgress() {
  // Set only while GrantInstant runs. A step paid for by an advert is written at once, other
  // progress waits for the end of the frame.
  if (grantingInstant_) {
    SaveRecord();
    return;
  }
  if (PetSO* pet = Pet()) pet->SaveDataAtEndOfFrame();
}

// ---------------------------------------------------------------- lifecycle

void PetNestController::BuildModel() {
  // An existing model is kept, so building the land again does not add a second one under the
  // holder.
  if (!HasPet() || evolution_.get()) return;
  engine::GameObject& parent = petHolder_.get() ? *petHolder_.get() : gameObject();
  PetEvolutionController& e = BuildPetEvolution(gameObject().world(), parent, *dragonSO);
  e.transform().setLocalPosition(LocalPetFollowOnNest());
  evolution_.reset(&e);
  // Every hatched form answers a tap.
  for (int k = 0; k < e.Forms(); ++k) {
    auto* form = dynamic_cast<PetController*>(e.Form(k));
    // Forms that are not a PetController get no tap handling.
    if (!form) continue;
    auto& click = form->gameObject().addComponent<Clickable>();
    click.Connect({this, form->Model(), 1.3f, 1.0f});
  }
}

// Runs again at each build of the land, so it first brings all running state to rest and then
// chooses the pet from the nest's record.
void PetNestController::Init(InstantUpgradePopup* instantUpgradePopup, EggUnlockPopup* eggUnlockPopup) {
  _instantUpgradePopup.reset(instantUpgradePopup);
  _eggUnlockPopup.reset(eggUnlockPopup);
  _hasShowInstantUpgrade = false;
  BehaviourExtension::Cancel(offerCall_);
  // Must come before dragonSO is reset, because ending a delivery writes the delivered items into
  // that pet.
  StopDelivery(delivery_);
  UnsubscribeEgg();
  fightPending_ = false;
  started_ = false;
  NestSO* nest = Nest();
  dragonSO.reset();
  // A nest not yet won stays without a pet here; ConfigDisplay then puts the trainer in its place.
  if (nest && nest->petOnNest >= 0 && nest->HasUnlockNest()) {
    GameConfigsSO& configs = GameConfigsSO::Instance();
    const auto& pets = configs.petDatas;
    if (nest->petOnNest < static_cast<int>(pets.size()) && pets[static_cast<std::size_t>(nest->petOnNest)] &&
        !pets[static_cast<std::size_t>(nest->petOnNest)]->isPetFollow)
      dragonSO = pets[static_cast<std::size_t>(nest->petOnNest)];
    else
      engine::Log::warnf("PetNestController \"{}\": pet {} is not a nest pet; the nest stays empty",
                         gameObject().name(), nest->petOnNest);
  }
  BuildModel();
  setShown(blockCanvas_, false);
  setShown(holder_, false);
  InitDragonSO();
  // InitDragonSO has just shown this form. It is hidden again until StartEndgame lets it grow in.
  if (HasPet()) ShowForm(_currentLevel, false);
}

// Loads the nest's working state from the chosen pet: the form for its level, the egg's
// subscription, the effects and the delivered items. Without a pet it only hides the trainer.
void PetNestController::InitDragonSO() {
  if (PetSO* pet = Pet()) {
    PetEvolutionController* e = evolution_.get();
    const int forms = e ? e->Forms() : 1;
    // A stored level past the model's last form shows that last form: with 5 forms, level 6
    // becomes 4.
    _currentLevel = std::clamp(pet->CurrentLevelPet(), 0, std::max(0, forms - 1));
    // All forms go off before one goes on, so two are never left visible after a change of level.
    for (int k = 0; k < forms; ++k) ShowForm(k, false);
    _canUnlockEgg = pet->IsPetUnlock();
    if (!pet->IsPetUnlock()) SubscribeEgg();
    ShowForm(_currentLevel, true);
    SetParticles();
    // Advance counts in these copies. Loading them again drops counts that StoreHave has not yet
    // handed to the pet.
    _currentFoodHave = pet->CurrentFoodHave();
    _currentArmorPieceHave = pet->CurrentHeatlthPieceHave();
    _currentAttackPieceHave = pet->CurrentAttackPieceHave();
  }
  setShown(trainerGO_, false);
}

void PetNestController::SubscribeEgg() {
  if (eggSubscription_) return;  // one subscription per nest, however often it is built
  EndgameTimeCounter* clock = EndgameTimeCounter::Instance();
  if (!clock) {
    // Without the land's clock the egg is judged once, now.
    UpdateTimeUnlockEgg(engine::deviceClock().nowLocal());
    return;
  }
  // The clock may call after the nest is gone, so the callback holds a Ref instead of a plain
  // this.
  engine::Ref<PetNestController> self(this);
  eggSubscription_ = clock->AddEventCounterCallBack([self](engine::DateTime now) {
    if (auto* n = self.get()) n->UpdateTimeUnlockEgg(now);
  });
}

void PetNestController::UnsubscribeEgg() {
  // Zero means no subscription, which makes repeated calls do nothing. One of them can come from
  // inside the clock's own callback, when UpdateTimeUnlockEgg finds the time is out.
  if (!eggSubscription_) return;
  if (EndgameTimeCounter* clock = EndgameTimeCounter::Instance()) clock->RemoveEventCounterCallBack(eggSubscription_);
  eggSubscription_ = 0;
}

void PetNestController::StartEndgame() {
  started_ = true;
  setShown(holder_, true);
  ConfigDisplay();
  engine::GameObject* shown = nullptr;
  if (HasPet()) {
    if (BasePetController* f = ShownPet()) shown = &f->gameObject();
  } else {
    // A nest without a pet brings in its trainer instead. ConfigDisplay has already decided
    // whether the trainer is on show.
    shown = trainerGO_.get();
  }
  if (!shown) return;
  shown->setActive(true);
  popIn_.kill();
  // Read before the scale is set to zero, as it is the size the tween grows back to.
  const engine::vec3 scale = shown->transform().localScale();
  shown->transform().setLocalScale(engine::vec3(0.0f));
  popIn_ = engine::tw::scale(*shown, scale, 1.5f).ease(engine::Ease::OutBack);
}

void PetNestController::FinishEndgame() {
  // PlaceEggVisuals and CelebrationEnd look at this flag, so a delayed call that is still waiting
  // does not bring the areas back over the finish.
  started_ = false;
  setShown(holder_, false);
  // Stores and saves what was delivered so far, even if the cart is still on the area.
  StopDelivery(delivery_);
  UnsubscribeEgg();
  // An offer still waiting for its delay is not opened over the finish, an open one
  // goes; an advert already playing for one still pays.
  BehaviourExtension::Cancel(offerCall_);
  if (InstantUpgradePopup* p = _instantUpgradePopup.get(); p && p->IsShown()) p->ClosePopup();
  if (EggUnlockPopup* p = _eggUnlockPopup.get(); p && p->IsShown()) p->Close();
}

void PetNestController::onDestroy() {
  UnsubscribeEgg();
  zoom_.kill();
  popIn_.kill();
  // A nest that goes away in mid-celebration gives its block back here; otherwise the land would
  // stay out of its normal state.
  NormalState::Release(celebrationBlock_);
}

// ---------------------------------------------------------------- display

void PetNestController::ConfigDisplay() {
  if (HasPet()) {
    setAreaShown(fightArea_, false);
    UpdateUnlockDisplay();
    return;
  }
  setAreaShown(eggArea_, false);
  setAreaShown(feedArea_, false);
  setAreaShown(armorArea_, false);
  setAreaShown(attackArea_, false);
  NestSO* nest = Nest();
  // The trainer stands here only while the nest names one and is not won. Between the win and the
  // egg's appearance neither trainer nor fight area is shown.
  const bool locked = nest && nest->trainerSO && !nest->HasUnlockNest();
  setShown(trainerGO_, locked);
  setAreaShown(fightArea_, locked);
  if (FightInteraction* fight = fightArea_.get()) {
    engine::Ref<PetNestController> self(this);
    fight->Init([self](PlayerController& c) { if (auto* n = self.get()) n->StartFight(c); },
                [self](PlayerController& c) { if (auto* n = self.get()) n->ClearFight(c); });
  }
}

// Branches on the pet's lock: a locked pet gets the egg area alone, an unlocked one the feeding
// areas filled from the working lists. Running it again sets the areas to the present state.
void PetNestController::UpdateUnlockDisplay() {
  PetSO* pet = Pet();
  if (!pet) return;
  engine::Ref<PetNestController> self(this);
  if (!pet->IsPetUnlock()) {
    setAreaShown(eggArea_, true);
    setAreaShown(feedArea_, false);
    setAreaShown(armorArea_, false);
    setAreaShown(attackArea_, false);
    if (UnlockEggInteraction* egg = eggArea_.get())
      egg->Init([self](PlayerController& c) { if (auto* n = self.get()) n->UnlockEggAction(c); }, {});
    return;
  }
  setAreaShown(eggArea_, false);
  // A nest pet at level 0 has just the feed area, and armor and attack open from level 1. A
  // follower pet has them from level 0, and an area at its maximum is shown in either case.
  const bool extraAreas = pet->isPetFollow || pet->CurrentLevelPet() > 0;
  if (FeedFoodInteraction* food = feedArea_.get()) {
    food->gameObject().setActive(true);
    food->Init(pet->HasMaxLevel(), _currentFoodHave, pet->CurrentFoodRequired(),
               [self](PlayerController& c) { if (auto* n = self.get()) n->StartFeeding(c); },
               [self](PlayerController& c) { if (auto* n = self.get()) n->StopFeeding(c); });
  }
  if (FeedArmorPieceInteraction* armor = armorArea_.get()) {
    armor->gameObject().setActive(pet->HasMaxLevelArmor() || extraAreas);
    armor->Init(pet->HasMaxLevelArmor(), _currentArmorPieceHave, pet->CurrentArmorRequired(),
                [self](PlayerController& c) { if (auto* n = self.get()) n->StartArmorUpgrading(c); },
                [self](PlayerController& c) { if (auto* n = self.get()) n->StopArmorUpgrading(c); });
  }
  if (FeedAttackPieceInteraction* attack = attackArea_.get()) {
    attack->gameObject().setActive(pet->HasMaxLevelAttack() || extraAreas);
    attack->Init(pet->HasMaxLevelAttack(), _currentAttackPieceHave, pet->CurrentAttackRequired(),
                 [self](PlayerController& c) { if (auto* n = self.get()) n->StartAttackUpgrading(c); },
                 [self](PlayerController& c) { if (auto* n = self.get()) n->StopAttackUpgrading(c); });
  }
  SetParticles();
}

// ---------------------------------------------------------------- egg

void PetNestController::UpdateTimeUnlockEgg(engine::DateTime now) {
  PetSO* pet = Pet();
  if (!pet) return;
  engine::TimeSpan remaining = pet->eggOpenTime() - now;
  // A clock moved back would stretch the wait without end: never more than the full time.
  const engine::TimeSpan full = pet->eggData.TimeSpanOpenEgg();
  if (remaining.ticks() > full.ticks()) {
    // With a full time of 2 h and a clock set back by 5 h, up to 7 h would remain. The opening
    // moves to now plus 2 h and is saved, so the next tick measures against the new time.
    pet->SetEggOpenTime(now + full);
    SaveProgress();
    remaining = full;
  }
  // Formatted in place: the countdown ticks every second and allocates nothing.
  EggTimeText buf;
  if (engine::Text* t = timeLeftText_.get()) t->setText(EggTimeLeftText(remaining, buf));
  // Time running out makes the egg ready but does not open it; that happens when the cart triggers
  // the egg area. The countdown has no more work, so the subscription ends.
  if (remaining.ticks() <= 0) {
    _canUnlockEgg = true;
    UnsubscribeEgg();
  }
}

void PetNestController::UnlockEggAction(PlayerController&) {
  if (_canUnlockEgg) OpenEgg();
  else ShowEggUnlockPopup();  // before its time, only an advert opens it
}

// Offers an advert for an egg that is not ready. The press starts the advert, its reward opens the
// egg and then closes the popup.
void PetNestController::ShowEggUnlockPopup() {
  EggUnlockPopup* popup = _eggUnlockPopup.get();
  PetSO* pet = Pet();
  if (!pet || pet->IsPetUnlock()) return;
  if (!popup) {
    engine::Log::warnf("PetNestController \"{}\": no egg-unlock popup; the egg opens only when its time is out",
                       gameObject().name());
    return;
  }
  // The advert may end long after the press, so nest and popup are looked up again through Refs in
  // each callback.
  engine::Ref<PetNestController> self(this);
  engine::Ref<EggUnlockPopup> ref(popup);
  popup->Init({pet, NestPetPortrait::kEgg}, [self, ref] {
    PetNestController* n = self.get();
    if (!n) return;
    ShowRewardForPress(
        *n,
        [self, ref] {
          PetNestController* nest = self.get();
          PetSO* p = nest ? nest->Pet() : nullptr;
          if (!p || p->IsPetUnlock()) return;  // opened meanwhile: the advert pays once
          AnalyticsManager::PushEventUnlockEgg(p->petID);
          nest->OpenEgg();
          if (EggUnlockPopup* up = ref.get()) up->Close();
        },
        [ref] {
          // The other outcome opens nothing and gives the buttons back for another try.
          if (EggUnlockPopup* up = ref.get()) up->SetButtonsInteractable(true);
        });
  });
  popup->Show();
}

// Both the timed opening and the advert end here. The lock is tested first, so the effect, the
// sound and the save happen once.
void PetNestController::OpenEgg() {
  PetSO* pet = Pet();
  if (!pet || pet->IsPetUnlock()) return;
  pet->SetIsPetUnlock(true);
  SaveRecord();  // a close right after opening keeps the pet
  if (engine::ParticleEffect* fx = unlockEffect_.get()) fx->restart();
  AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::UnlockDragon, true));
  // An advert can open the egg while its countdown still runs, so the clock is let go here too.
  UnsubscribeEgg();
  _canUnlockEgg = true;
  // Comes after the unlock, because the display branches on it: the egg area goes and the feed
  // area takes its place.
  ConfigDisplay();
}

// ---------------------------------------------------------------- fight

void PetNestController::StartFight(PlayerController&) {
  NestSO* nest = Nest();
  // One battle at a time, and none for a nest already won or already holding a pet. fightPending_
  // covers the time from the load until a result comes back.
  if (!nest || HasPet() || nest->HasUnlockNest() || fightPending_ || _isUpgrade) return;
  // Only the fight area's own countdown may hold the land: no battle while another
  // area counts down or a celebration runs.
  if (NormalState::Blocks() > 1) return;
  SingletonSceneManager* scenes = SingletonSceneManager::Instance();
  if (!scenes) {
    engine::Log::warnf("PetNestController \"{}\": no scene manager; the trainer cannot be fought",
                       gameObject().name());
    return;
  }
  scenes->SetNestSO(nestSO_);
  scenes->isPvpMode = false;
  engine::Ref<PetNestController> self(this);
  // The third outcome, a battle without a result, is handled as a loss, so it too clears the
  // pending flag.
  const bool loading = scenes->LoadAdditivePokemonScene(
      [self] { if (auto* n = self.get()) n->OnFightWin(); },
      [self] { if (auto* n = self.get()) n->OnFightLose(); },
      [self] { if (auto* n = self.get()) n->OnFightLose(); });
  // If the load did not start, the flag stays false and the next countdown can try again.
  fightPending_ = loading;
  if (loading) LandLessons::Raise(LandLesson::Fight);
}

void PetNestController::ClearFight(PlayerController&) {}

void PetNestController::OnFightLose() {
  fightPending_ = false;
  fire(_onLose);
}

void PetNestController::OnFightWin() {
  fightPending_ = false;
  NestSO* nest = Nest();
  // A win reported twice stops here the second time, so the egg's time is not set anew.
  if (!nest || nest->HasUnlockNest()) return;
  fire(_onWin);
  AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1));
  // The areas stay away during the quake or the inspection wait; PlaceEggVisuals brings them back.
  setShown(holder_, false);
  // The egg's time and the pet's record are written now, before the win itself: a kill
  // between the two writes leaves a trainer to beat again, never a won nest whose egg
  // has no time (it would hatch at once). Only the egg's appearance waits.
  const auto& pets = GameConfigsSO::Instance().petDatas;
  if (nest->petOnNest >= 0 && nest->petOnNest < static_cast<int>(pets.size()) &&
      pets[static_cast<std::size_t>(nest->petOnNest)] && !pets[static_cast<std::size_t>(nest->petOnNest)]->isPetFollow) {
    PetSO& pet = *pets[static_cast<std::size_t>(nest->petOnNest)];
    pet.SetEggOpenTime(engine::deviceClock().nowLocal() + pet.eggData.TimeSpanOpenEgg());
    if (!pet.SaveData())
      engine::saving::noteUnsaved(fmt::format("PetNestController \"{}\": the egg time of pet {} could not be saved",
                                              gameObject().name(), pet.petID));
    nest->SetHasUnlockNest(true);
  } else {
    nest->SetHasUnlockNest(true);
    engine::Log::warnf("PetNestController \"{}\": pet {} is not a nest pet; no egg is placed", gameObject().name(),
                       nest->petOnNest);
    return;
  }
  // A placement still waiting is dropped, so the egg is not placed twice.
  BehaviourExtension::Cancel(placeCall_);
  // Three ways lead to the egg: after the quake when the win opens an island, at once when no
  // inspection wait is set, and otherwise after INSPECT_DELAY.
  if (hasUnlockIsland_) {
    AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::EarthQuake, true));
    placeCall_ = BehaviourExtension::CallWithDelayTime(*this, ISLAND_QUAKE_TIME, [this] {
      // Stops the quake sound started above before the egg appears.
      AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::EarthQuake, false));
      PlaceEggVisuals();
    });
  } else if (!hasDelayInspect_) {
    PlaceEggVisuals();
  } else {
    placeCall_ = BehaviourExtension::CallWithDelayTime(*this, INSPECT_DELAY, [this] { PlaceEggVisuals(); });
  }
}

void PetNestController::PlaceEggVisuals() {
  // If the visit ended during the wait, the egg is still placed but the areas remain hidden.
  if (started_) setShown(holder_, true);
  PlaceEggToNest();
}

void PetNestController::PlaceEggToNest() {
  NestSO* nest = Nest();
  if (!nest) return;
  const auto& pets = GameConfigsSO::Instance().petDatas;
  if (nest->petOnNest < 0 || nest->petOnNest >= static_cast<int>(pets.size()) ||
      !pets[static_cast<std::size_t>(nest->petOnNest)]) {
    engine::Log::warnf("PetNestController \"{}\": no pet {} for the egg", gameObject().name(), nest->petOnNest);
    return;
  }
  // Set before BuildModel, which builds from dragonSO and does nothing without a pet.
  dragonSO = pets[static_cast<std::size_t>(nest->petOnNest)];
  BuildModel();
  // A win that did not set the time already (an egg placed by hand) starts it now.
  if (dragonSO->eggOpenTime() == PetSO::DEFAULT_EGG_OPEN_TIME && !dragonSO->IsPetUnlock()) {
    dragonSO->SetEggOpenTime(engine::deviceClock().nowLocal() + dragonSO->eggData.TimeSpanOpenEgg());
    SaveProgress();
  }
  setShown(trainerGO_, false);
  // Follows the setting of the open time, because it subscribes a locked pet to the clock, and the
  // clock's callback judges that very time.
  InitDragonSO();
  ConfigDisplay();
}

// ---------------------------------------------------------------- deliveries

void PetNestController::StartFeeding(PlayerController& cart) { StartDelivery(Delivery::Feed, cart); }
void PetNestController::StopFeeding(PlayerController&) { StopDelivery(Delivery::Feed); }
void PetNestController::StartArmorUpgrading(PlayerController& cart) { StartDelivery(Delivery::Armor, cart); }
void PetNestController::StopArmorUpgrading(PlayerController&) { StopDelivery(Delivery::Armor); }
void PetNestController::StartAttackUpgrading(PlayerController& cart) { StartDelivery(Delivery::Attack, cart); }
void PetNestController::StopAttackUpgrading(PlayerController&) { StopDelivery(Delivery::Attack); }

// Returns a reference, so the counting in Advance changes the nest's own list. None falls to the
// food list through the default case.
std::vector<ItemTypeAmmount>& PetNestController::HaveList(Delivery kind) {
  switch (kind) {
    case Delivery::Armor: return _currentArmorPieceHave;
    case Delivery::Attack: return _currentAttackPieceHave;
    default: return _currentFoodHave;
  }
}

const std::vector<ItemTypeAmmount>& PetNestController::RequiredList(Delivery kind) const {
  // Static, so the reference returned without a pet stays valid after the call.
  static const std::vector<ItemTypeAmmount> kNone;
  const PetSO* pet = Pet();
  if (!pet) return kNone;
  switch (kind) {
    case Delivery::Armor: return pet->CurrentArmorRequired();
    case Delivery::Attack: return pet->CurrentAttackRequired();
    default: return pet->CurrentFoodRequired();
  }
}

bool PetNestController::AtMax(Delivery kind) const {
  const PetSO* pet = Pet();
  // No pet counts as finished, so nothing is offered or granted for an empty nest.
  if (!pet) return true;
  switch (kind) {
    case Delivery::Armor: return pet->HasMaxLevelArmor();
    case Delivery::Attack: return pet->HasMaxLevelAttack();
    default: return pet->HasMaxLevel();
  }
}

// With 3 meat and 2 fish needed, 3 meat and 1 fish delivered is not complete; the second fish
// makes it so.
bool PetNestController::StepComplete(Delivery kind) const {
  const auto& req = RequiredList(kind);
  // The cast lets this const method share HaveList; the list is only read here.
  const auto& have = const_cast<PetNestController*>(this)->HaveList(kind);
  // A step that asks for nothing never completes by itself, which keeps Advance from levelling up
  // on an empty list.
  if (req.empty()) return false;
  for (const ItemTypeAmmount& r : req)
    for (const ItemTypeAmmount& h : have)
      if (h.itemType == r.itemType && h.itemAmmount < r.itemAmmount) return false;
  return true;
}

// Claims the nest for one kind and hands over the first item in the same call; update carries on
// from there. Returns false when the egg is unopened or another delivery holds the nest, true once
// the claim is made, even if nothing is left to deliver.
bool PetNestController::StartDelivery(Delivery kind, PlayerController& cart) {
  PetSO* pet = Pet();
  if (!pet || !pet->IsPetUnlock()) return false;
  if (delivery_ != Delivery::None) return false;  // one delivery per nest
  delivery_ = kind;
  cart_.reset(&cart);
  // The pass starts at the first pair, and a wait of 0 means no pause before the first item.
  _i = _j = 0;
  wait_ = 0.0f;
  passActive_ = true;
  if (kind == Delivery::Feed) fire(onStart_);
  LandLessons::Raise(kind == Delivery::Feed ? LandLesson::Feed : LandLesson::Upgrade);
  if (AtMax(kind)) {
    // delivery_ stays set without a pass, so the nest counts as busy until StopDelivery releases
    // it.
    passActive_ = false;
    if (kind != Delivery::Feed && !_isUpgrade) OfferInstant(kind);
    return true;
  }
  Advance();
  return true;
}

// Hands the working list to the pet's record in memory. Writing it to storage is a separate step,
// so callers follow it with SaveProgress.
void PetNestController::StoreHave(Delivery kind) {
  PetSO* pet = Pet();
  if (!pet) return;
  switch (kind) {
    case Delivery::Feed: pet->SetCurrentFoodHave(_currentFoodHave); break;
    case Delivery::Armor: pet->SetCurrentHeatlthPieceHave(_currentArmorPieceHave); break;
    case Delivery::Attack: pet->SetCurrentAttackPieceHave(_currentAttackPieceHave); break;
    case Delivery::None: break;
  }
}

void PetNestController::StopDelivery(Delivery kind) {
  // A stop for a kind that is not running is ignored, so leaving one area does not end the
  // delivery at another.
  if (kind == Delivery::None || delivery_ != kind) return;
  passActive_ = false;
  delivery_ = Delivery::None;
  cart_.reset(nullptr);
  // delivery_ is already None at this point, so the list to store is chosen by the argument.
  StoreHave(kind);
  SaveProgress();
}

void PetNestController::update() {
  if (!passActive_) return;
  // With a delay of 0.25 s and frames of 0.1 s, the wait goes 0.15, 0.05, -0.05 and the next item
  // comes on the third frame.
  wait_ -= engine::Time::deltaTime();
  if (wait_ > 0.0f) return;
  // The overshoot is dropped, not carried into the next wait, so a long frame brings no extra
  // items.
  wait_ = 0.0f;
  Advance();
}

void PetNestController::ShowCounter(Delivery kind, CartItemType type, int amount) {
  if (kind == Delivery::Feed) {
    if (FeedFoodInteraction* food = feedArea_.get()) {
      // Each food has its own counter, chosen by type, and the progress is refreshed after it so
      // that it reflects the new amount.
      if (type == CartItemType::Meat) food->UpdateCurrentFruits(amount);
      else if (type == CartItemType::Pig) food->UpdateCurrentPigs(amount);
      else if (type == CartItemType::Fish) food->UpdateCurrentFish(amount);
      food->UpdateProgress();
    }
  } else if (kind == Delivery::Armor) {
    if (FeedArmorPieceInteraction* a = armorArea_.get()) {
      a->UpdateCurrentArmorPieces(amount);
      a->UpdateProgress();
    }
  } else if (FeedAttackPieceInteraction* a = attackArea_.get()) {
    a->UpdateCurrentAttackPieces(amount);
    a->UpdateProgress();
  }
}

// One pass over the step's pairs of (required, delivered) entries of one kind: the
// first item of a pair comes at once, each further one feedingDelayTime later; moving
// to the next pair takes no pause. A completed step levels up and the pass goes on
// against the next step's lists from where it stands.
void PetNestController::Advance() {
  const Delivery kind = delivery_;
  // LevelUp can end the delivery from inside this loop: Celebrate hides the areas, which leads to
  // StopDelivery. Both conditions are therefore tested on each turn.
  while (passActive_ && delivery_ == kind) {
    // Both lists are fetched anew on each turn, because a level-up replaces the requirements and
    // resets what was delivered.
    const auto& req = RequiredList(kind);
    auto& have = HaveList(kind);
    if (_i >= req.size()) {
      EndOfPass();
      return;
    }
    // No delivered entry is left for this requirement, so the next requirement is compared from
    // the first entry again.
    if (_j >= have.size()) {
      ++_i;
      _j = 0;
      continue;
    }
    const ItemTypeAmmount need = req[_i];
    ItemTypeAmmount& got = have[_j];
    if (got.itemType != need.itemType) {
      ++_j;
      continue;
    }
    // A pair filled on an earlier visit skips the taking and goes straight to the test of the
    // whole step.
    if (got.itemAmmount < need.itemAmmount) {
      PlayerController* cart = cart_.get();
      CartItem* item = cart ? cart->Parts().playerCartController.TakeItemFromCart(need.itemType) : nullptr;
      // Without a cart, or when it yields no item of this type, the pass moves on instead of
      // waiting.
      if (!item) {
        ++_j;
        continue;
      }
      BasePetController* shown = ShownPet();
      // The item counts even when no form is on show; only the eating is left out.
      if (shown) {
        item->FeedToDragon(*shown->EatTransform());
        shown->DoEat();
      }
      ++got.itemAmmount;
      ++delivered_;
      ShowCounter(kind, need.itemType, got.itemAmmount);
      AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::FeedFruit, true));
      // Returning keeps _i and _j, so the next call resumes this pair. Needing 3 with a delay of
      // 0.2 s, items come at about 0, 0.2 and 0.4 s, and no wait follows the third.
      if (got.itemAmmount < need.itemAmmount) {
        wait_ = feedingDelayTime_;
        if (wait_ > 0.0f) return;
        continue;
      }
    }
    // This pair is filled: is the whole step?
    if (StepComplete(kind)) {
      LevelUp(kind);
      // The last step leaves nothing to fill, so the pass stops without EndOfPass and thus without
      // an out-of-item event or an offer.
      if (AtMax(kind)) {
        passActive_ = false;
        return;
      }
    }
    ++_j;
  }
}

// Reached when the requirements have been gone through. delivery_ stays set, so items gained later
// wait for a new delivery, and the progress is saved without waiting for the cart to leave.
void PetNestController::EndOfPass() {
  passActive_ = false;
  StoreHave(delivery_);
  SaveProgress();
  // A level-up in this pass is still being celebrated, so no offer is made over it.
  if (_isUpgrade) return;
  // Feeding only reports that the items ran out, and its offer has its own entry in
  // StartInstantUpgrade. Armor and attack ask for theirs directly.
  if (delivery_ == Delivery::Feed) fire(onOutOfItem_);
  else OfferInstant(delivery_);
}

void PetNestController::LevelUp(Delivery kind) {
  switch (kind) {
    case Delivery::Feed: UpgradeDragon(); break;
    case Delivery::Armor: UpgradeArmorDragon(); break;
    case Delivery::Attack: UpgradeAttackDragon(); break;
    case Delivery::None: break;
  }
}

void PetNestController::UpgradeDragon() {
  PetSO* pet = Pet();
  if (!pet || pet->HasMaxLevel()) return;
  // Stays set until CelebrationEnd and holds back fights and end-of-pass offers meanwhile.
  _isUpgrade = true;
  pet->SetCurrentFoodHave({});
  // Has to be refreshed before Celebrate: hiding the areas stops the delivery, which stores this
  // list, and the old counts would be written over the reset ones.
  _currentFoodHave = pet->CurrentFoodHave();
  pet->SetCurrentLevelPet(pet->CurrentLevelPet() + 1);
  // Saved before the celebration, so a close during the animation does not lose the level.
  SaveProgress();
  fire(onUpgrade_);
  if (FeedFoodInteraction* food = feedArea_.get()) {
    // At the top level the area is set up as full with empty callbacks; below it, only its lists
    // change.
    if (pet->HasMaxLevel()) food->Init(true, _currentFoodHave, pet->CurrentFoodRequired(), {}, {});
    else food->UpdateFoods(_currentFoodHave, pet->CurrentFoodRequired());
  }
  // For a nest pet the rise from level 0 to 1 is what opens these two areas. They become visible
  // once the celebration shows the holder again.
  if (pet->isPetFollow || pet->CurrentLevelPet() > 0) {
    setAreaShown(armorArea_, true);
    setAreaShown(attackArea_, true);
  }
  Celebrate(Delivery::Feed);
}

void PetNestController::UpgradeArmorDragon() {
  PetSO* pet = Pet();
  if (!pet || pet->HasMaxLevelArmor()) return;
  _isUpgrade = true;
  pet->SetCurrentHeatlthPieceHave({});
  // Refreshed before Celebrate for the same reason as the food list: the stop it causes stores
  // this copy.
  _currentArmorPieceHave = pet->CurrentHeatlthPieceHave();
  pet->SetCurrentLevelHealthDragon(pet->CurrentLevelHealthDragon() + 1);
  SaveProgress();
  if (FeedArmorPieceInteraction* a = armorArea_.get()) {
    if (pet->HasMaxLevelArmor()) a->Init(true, _currentArmorPieceHave, pet->CurrentArmorRequired(), {}, {});
    else a->UpdateArmorPieces(_currentArmorPieceHave, pet->CurrentArmorRequired());
  }
  Celebrate(Delivery::Armor);
}

void PetNestController::UpgradeAttackDragon() {
  PetSO* pet = Pet();
  if (!pet || pet->HasMaxLevelAttack()) return;
  _isUpgrade = true;
  pet->SetCurrentAttackPieceHave({});
  // As with armor, the copy must hold the reset list before the celebration stops the delivery.
  _currentAttackPieceHave = pet->CurrentAttackPieceHave();
  pet->SetCurrentLevelAttackDragon(pet->CurrentLevelAttackDragon() + 1);
  SaveProgress();
  if (FeedAttackPieceInteraction* a = attackArea_.get()) {
    if (pet->HasMaxLevelAttack()) a->Init(true, _currentAttackPieceHave, pet->CurrentAttackRequired(), {}, {});
    else a->UpdateAttackPieces(_currentAttackPieceHave, pet->CurrentAttackRequired());
  }
  Celebrate(Delivery::Attack);
}

// ---------------------------------------------------------------- celebration

void PetNestController::Celebrate(Delivery kind) {
  // A celebration still running gives its block back first, so this nest never holds more than the
  // one its handle can release.
  NormalState::Release(celebrationBlock_);
  celebrationBlock_ = NormalState::Take();
  if (engine::VirtualCamera* cam = cam_.get()) cam->gameObject().setActive(true);
  // Hiding the areas ends the running delivery as if the cart had left.
  setShown(holder_, false);
  setShown(blockCanvas_, true);
  if (BasePetController* shown = ShownPet()) shown->DoReadyUpgradeAnimation();
  AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::DragonRevolution, true));
  zoom_.kill();
  if (engine::VirtualCamera* cam = cam_.get()) {
    // The climax zooms back to this value, so it is read before the tween starts changing the
    // lens.
    rememberedFov_ = cam->lens.fov;
    engine::Ref<engine::VirtualCamera> ref(cam);
    // The camera is reached through a Ref on each step: once it is gone the getter gives 0 and the
    // setter does nothing.
    zoom_ = engine::tw::to([ref] { return ref.get() ? ref.get()->lens.fov : 0.0f; },
                           [ref](float v) { if (auto* c = ref.get()) c->lens.fov = v; }, targetZoom_, reachClimaxTime_)
                .ease(engine::Ease::OutCubic)
                .target(*this);
  }
  // Calls left from an earlier celebration are dropped; its end would otherwise release the block
  // and hide the camera in the middle of this one.
  BehaviourExtension::Cancel(climaxCall_);
  BehaviourExtension::Cancel(endCall_);
  // The two delays run one after the other: with 2 s to the climax and 1.5 s after it, the land is
  // freed at 3.5 s.
  climaxCall_ = BehaviourExtension::CallWithDelayTime(*this, reachClimaxTime_, [this, kind] { CelebrationClimax(kind); });
}

void PetNestController::CelebrationClimax(Delivery kind) {
  // The zoom in may have a last step to go, and two tweens must not write the same lens.
  zoom_.kill();
  if (engine::VirtualCamera* cam = cam_.get()) {
    engine::Ref<engine::VirtualCamera> ref(cam);
    zoom_ = engine::tw::to([ref] { return ref.get() ? ref.get()->lens.fov : 0.0f; },
                           [ref](float v) { if (auto* c = ref.get()) c->lens.fov = v; }, rememberedFov_, climaxTime_)
                .ease(engine::Ease::OutExpo)
                .target(*this);
  }
  if (kind == Delivery::Feed) {
    // A virtual call, so a derived nest can prepare the new form as well. Feeding changes the form
    // here; armor and attack only switch on an effect.
    SetUpgradeDragon();
  } else if (BasePetController* shown = ShownPet()) {
    shown->DoUpgradeAnimationComplete();
    // The step just made has put the level above 0, which is the same condition SetParticles uses
    // later.
    if (kind == Delivery::Armor) shown->SetHealth(true);
    else shown->SetPower(true);
  }
  endCall_ = BehaviourExtension::CallWithDelayTime(*this, climaxTime_, [this, kind] { CelebrationEnd(kind); });
}

void PetNestController::CelebrationEnd(Delivery kind) {
  setShown(blockCanvas_, false);
  if (engine::VirtualCamera* cam = cam_.get()) cam->gameObject().setActive(false);
  // When the visit ended during the celebration, the areas stay hidden.
  if (started_) setShown(holder_, true);
  // The areas are back before the land returns to its normal state, and the label comes after
  // both.
  NormalState::Release(celebrationBlock_);
  _isUpgrade = false;
  if (kind == Delivery::Armor || kind == Delivery::Attack) SpawnAttributeLabel(kind);
}

// "+" and the gain of the step just made, with the heart or the sword. The label comes
// from the effect pool when its AttributeBonus copies are gain labels; otherwise the
// pool's AttributeBonus burst (if any) plays there and the nest's own label shows it.
void PetNestController::SpawnAttributeLabel(Delivery kind) {
  PetSO* pet = Pet();
  if (!pet) return;
  const bool health = kind == Delivery::Armor;
  const int reached = health ? pet->CurrentLevelHealthDragon() : pet->CurrentLevelAttackDragon();
  // Steps are counted from the level they start at: reaching level 3 was step 2. OpenInstantPopup
  // passes the current level for the same reason, as its step is still to come.
  const int gain = health ? HealthGainOfStep(reached - 1) : AttackGainOfStep(reached - 1);
  engine::GameObject* at = attributeTransform_.get();
  const engine::vec3 where = at ? at->transform().position() : gameObject().transform().position();
  AttributeEffect* label = nullptr;
  if (SingletonEffectPool::HasInstance()) {
    if (PoolItem* item = SingletonEffectPool::Instance()->GetItemFromPool(EffectType::AttributeBonus)) {
      label = item->gameObject().getComponent<AttributeEffect>();
      if (!label) {
        // This pool item is no gain label, so it is placed and started as it is, and the nest's
        // own label carries the number.
        item->transform().setPosition(where);
        item->GetItemFromPool(nullptr);
      }
    }
  }
  if (!label) label = attributeLabel_.get();
  // A label still in use is left to finish, and this gain is then not shown.
  if (!label || label->IsInUsed()) return;
  // The icon is drawn inline, from the text's table of icons.
  label->Init(fmt::format("+{} {}", gain, BattleIconTag(health ? kHealthIconSprite : kAttackIconSprite)), {});
  label->transform().setPosition(where);
  label->GetItemFromPool(nullptr);
}

// ---------------------------------------------------------------- instant offers

bool PetNestController::InstantOfferAllowed(Delivery kind) const {
  const PetSO* pet = Pet();
  if (!pet || !pet->IsPetUnlock() || kind == Delivery::None) return false;
  // One offer per build of the land: the flag is cleared in Init and nowhere else.
  if (pet->petID > LAST_INSTANT_PET || _hasShowInstantUpgrade) return false;
  // Level 4 may get an offer, level 5 does not.
  if (PreferencesManager::Level() % 2 != 0) return false;  // odd levels (level 1 among them) get none
  // At the last step there is nothing to offer, and no bonus-table entry past it.
  return !AtMax(kind);
}

void PetNestController::StartInstantUpgrade() { OfferInstant(Delivery::Feed); }
void PetNestController::StartInstantArmorUpgrade() { OfferInstant(Delivery::Armor); }
void PetNestController::StartInstantAttackUpgrade() { OfferInstant(Delivery::Attack); }

void PetNestController::OfferInstant(Delivery kind) {
  if (!InstantOfferAllowed(kind) || !_instantUpgradePopup.get()) return;
  // Set when the offer is scheduled, not when the popup opens, so a second pass during the delay
  // schedules nothing. An offer cancelled by the finish is not made again in the same build.
  _hasShowInstantUpgrade = true;
  BehaviourExtension::Cancel(offerCall_);
  offerCall_ = BehaviourExtension::CallWithDelayTime(*this, INSTANT_OFFER_DELAY, [this, kind] { OpenInstantPopup(kind); });
}

void PetNestController::OpenInstantPopup(Delivery kind) {
  InstantUpgradePopup* popup = _instantUpgradePopup.get();
  PetSO* pet = Pet();
  if (!popup || !pet || AtMax(kind)) return;  // a step made meanwhile may have reached the maximum
  engine::Ref<PetNestController> self(this);
  engine::Ref<InstantUpgradePopup> ref(popup);
  // Shared by the three popups; kind is captured by value, so the reward goes to the step that was
  // offered even if another delivery runs by then.
  auto accept = [self, ref, kind] {
    PetNestController* n = self.get();
    if (!n) return;
    ShowRewardForPress(
        *n,
        [self, kind] {
          if (PetNestController* nest = self.get()) nest->GrantInstant(kind);
        },
        [ref] {
          // Without a reward the popup stays open and its button works again.
          if (InstantUpgradePopup* p = ref.get()) p->SetUpgradeInteractable(true);
        });
  };
  const int level = pet->CurrentLevelPet();
  switch (kind) {
    case Delivery::Feed:
      // Feeding shows the look to come: at level 2 it asks for the form of level 3. Armor and
      // attack keep the present look, and a negative form index becomes 0.
      popup->ActivePopupUpgrade({pet, std::max(0, pet->FormIndexOfLevel(level + 1))}, accept);
      break;
    case Delivery::Armor:
      popup->ActivePopupUpgradeArmor({pet, std::max(0, pet->FormIndexOfLevel(level))},
                                     HealthGainOfStep(pet->CurrentLevelHealthDragon()), accept);
      break;
    case Delivery::Attack:
      popup->ActivePopupUpgradeAttack({pet, std::max(0, pet->FormIndexOfLevel(level))},
                                      AttackGainOfStep(pet->CurrentLevelAttackDragon()), accept);
      break;
    case Delivery::None: break;
  }
}

void PetNestController::GrantInstant(Delivery kind) {
  PetSO* pet = Pet();
  InstantUpgradePopup* popup = _instantUpgradePopup.get();
  if (!pet || AtMax(kind)) {  // reached meanwhile: nothing left to give
    if (popup) popup->ClosePopup();
    return;
  }
  MissionDailySO::Instance().UpdateMission(MissionDailySO::UPGRADE_INSTANT, 1);
  // The step is saved inside the level-up, at once, before its celebration shows it.
  grantingInstant_ = true;
  switch (kind) {
    case Delivery::Feed:
      AnalyticsManager::PushEventUpgradeMonster(pet->petID);
      // Takes the same path as a finished delivery, so items already delivered towards this step
      // are cleared with it.
      UpgradeDragon();
      break;
    case Delivery::Armor:
      AnalyticsManager::PushEventUpgradeMonsterHealth(pet->petID);
      UpgradeArmorDragon();
      break;
    case Delivery::Attack:
      AnalyticsManager::PushEventUpgradeMonsterAttack(pet->petID);
      UpgradeAttackDragon();
      break;
    case Delivery::None: break;
  }
  // Cleared right after the step, so later saves are held to the end of the frame again.
  grantingInstant_ = false;
  if (popup) popup->ClosePopup();
}

void PetNestController::SetUpgradeDragon() {
  PetSO* pet = Pet();
  PetEvolutionController* e = evolution_.get();
  if (!pet || !e) return;
  ShowForm(_currentLevel, false);
  // Moves one form on and stops at the last: with 5 forms, 4 stays 4.
  _currentLevel = std::min(_currentLevel + 1, e->Forms() - 1);
  ShowForm(_currentLevel, true);
  if (BasePetController* shown = ShownPet()) shown->DoUpgradeAnimationComplete();
  if (_currentLevel == 1 && !pet->isPetFollow) {
    // The first hatching of a nest pet opens the monster dex.
    PreferencesManager::SetHasShowPokeButton(true);
    PreferencesManager::SetNotifyDex(true);
  }
  // The new form is another object with its own effects, so health and power are set on it from
  // the stored levels.
  SetParticles();
}

// ---------------------------------------------------------------- island

void EndgamePetNestController::Connect(const Links& links) {
  // Connecting again replaces the earlier nests instead of adding to them, so none is driven
  // twice.
  nests_.clear();
  for (PetNestController* n : links.dragonNests) nests_.emplace_back(n);
  _instant = links.instantUpgradePopup;
  eggPopup_ = links.eggUnlockPopup;
}

// Needs Connect first, since the popups given there are passed on to the nests. A nest that no
// longer exists is skipped, here and in the two methods below.
void EndgamePetNestController::Init() {
  for (auto& n : nests_)
    if (auto* nest = n.get()) nest->Init(_instant, eggPopup_);
}

void EndgamePetNestController::StartEndgame() {
  for (auto& n : nests_)
    if (auto* nest = n.get()) nest->StartEndgame();
}

void EndgamePetNestController::FinishEndgame() {
  for (auto& n : nests_)
    if (auto* nest = n.get()) nest->FinishEndgame();
}

}  // namespace petloom
