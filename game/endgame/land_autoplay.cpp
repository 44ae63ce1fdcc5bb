/*
 * Plays a visit to the land on its own, as a step machine advanced once a frame by update. Idle is
 * the hub: it weighs the wheel, a ready egg, a trainer, the doubling shop, feeding, the exchange
 * and the buy shop in that order, and heads for the finish when none applies; finished errands
 * mostly return to it. Before the current step runs, update closes popups that are in the way and
 * handles timeouts. A button press spans two frames and shares one pointerDown_ flag, so a helper
 * remembers the button it pressed and releases that one before anything else is pressed.
 */
#include "game/endgame/land_autoplay.h"

#include <cmath>
#include <limits>
#include <span>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/core/bot_press.h"
#include "game/data/wallet.h"
#include "game/endgame/base_interaction.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/endgame_hud_controller.h"
#include "game/endgame/endgame_player_movement.h"
#include "game/endgame/endgame_popups.h"
#include "game/endgame/endgame_shops.h"
#include "game/endgame/feed_interactions.h"
#include "game/endgame/land_bot_choices.h"
#include "game/endgame/land_triggers.h"
#include "game/endgame/pet_follow_unacquire.h"
#include "game/endgame/pet_nest_controller.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/endgame/trainer_odds.h"
#include "game/meta/box_item.h"
#include "game/meta/chest_reward_popup.h"
#include "game/meta/skin_collected_popup.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/meta/lucky_wheel_popups.h"
#include "game/meta/pokemon_lucky_spin.h"
#include "game/services/ads_controller.h"

namespace petloom {

const char* LandAutoplay::StepName(Step step) {
  // The names stand in the order of the Step enum. The assert below catches a missing or extra
  // name but not two swapped ones, so a new step needs its name at the same position.
  static constexpr const char* kNames[] = {
      "Idle",    "ToNest",     "AtNest", "ToFight", "AtFight",  "InFight",  "ToWheel",  "AtWheel", "ToDouble", "Doubling",
      "ToExchange", "Exchanging", "ToShop", "Buying", "ToFinish", "OnFinish", "PressGo", "Claiming", "Done"};
  static_assert(sizeof kNames / sizeof kNames[0] == static_cast<std::size_t>(Step::Done) + 1);
  const auto i = static_cast<std::size_t>(step);
  return i < sizeof kNames / sizeof kNames[0] ? kNames[i] : "?";
}

void LandAutoplay::Connect(const Links& links) {
  controller_.reset(links.controller);
  movement_.reset(links.movement);
  buyShop_.reset(links.buyShop);
  buyArea_.reset(links.buyArea);
  buyPopup_.reset(links.buyPopup);
  buyClaim_.reset(links.buyClaimButton);
  finish_.reset(links.finish);
  chests_.reset(links.chests);
  collected_.reset(links.collected);
  nests_.clear();
  for (PetNestController* n : links.nests) nests_.emplace_back(n);
  roaming_.clear();
  for (PetFollowUnacquire* p : links.roamingPets)
    if (p) roaming_.emplace_back(p);
  unreachable_.clear();
  // Four slots a nest: its egg, food, armour and attack areas. PickNestArea skips areas already
  // listed, so a blocked area is not picked and added again in the same visit.
  unreachable_.reserve(nests_.size() * 4);
  closeButtons_.clear();
  for (engine::Button* b : links.closeButtons)
    if (b) closeButtons_.emplace_back(b);
  luckySpin_.reset(links.luckySpin);
  wheelOfferClaim_.reset(links.wheelOfferClaim);
  wheelOfferClose_.reset(links.wheelOfferClose);
  wheelPrizeClaim_.reset(links.wheelPrizeClaim);
  // Slot k belongs to the item kind at kShopKindOrder[k]; PickExchangeArea relies on this match
  // between the two orders.
  for (std::size_t k = 0; k < exchangeAreas_.size(); ++k) exchangeAreas_[k].reset(links.exchangeAreas[k]);
  exchangePopup_.reset(links.exchangePopup);
  exchangeClaim_.reset(links.exchangeClaim);
  doublingArea_.reset(links.doublingArea);
  doublingPopup_.reset(links.doublingPopup);
  doublingClaim_.reset(links.doublingClaim);
}

bool LandAutoplay::WantsSpin() const {
  const AdsController* ads = AdsController::instance();
  // WantsAnotherSpin comes first because it proves that luckySpin_ is set; the dereference after
  // it depends on that order.
  return WantsAnotherSpin() && !luckySpin_->IsSpinning() && ads && ads->RewardedLoaded() && !ads->FullScreenShowing();
}

bool LandAutoplay::WantsAnotherSpin() const {
  const PokemonLuckySpin* spin = luckySpin_.get();
  // wheelPrizes_ is a running total and the base is its value before the visit. With a total of 7
  // and a base of 5, two spins are used up, so a limit of 3 leaves one more.
  return spin && !wheelGaveUp_ && wheelPrizes_ - wheelPrizesBase_ < wheelSpinsPerVisit && spin->SpinLeft() > 0 &&
         spin->PromptShown() && spin->Area();
}

// Returns true for as long as the offer holds the screen, even while it animates and nothing can
// be pressed, so that update runs no step beneath it.
bool LandAutoplay::CloseStrayOffer() {
  PokemonLuckySpin* spin = luckySpin_.get();
  LuckyWheelPopup* offer = spin ? spin->OfferPopup() : nullptr;
  if (!offer || !offer->IsShown()) return false;
  if (pointerDown_) {
    engine::Button* held = wheelHeld_.get();
    if (!held) return false;  // another step's press: let it finish first
    Press(*held);
    wheelHeld_.reset(nullptr);
    return true;
  }
  engine::Button* close = wheelOfferClose_.get();
  if (!offer->IsAnimating() && close && close->interactable && close->gameObject().activeInHierarchy()) {
    // Only the first half of the press happens here. The button is remembered so that the next
    // frame's call can release it through the pointerDown_ branch above.
    wheelHeld_.reset(close);
    Press(*close);
  }
  return true;
}

bool LandAutoplay::Pressable(const engine::Button* b) {
  return b && b->interactable && b->gameObject().activeInHierarchy();
}

// Tends the wheel's popups for one frame and returns true once this spin is over, whether it was
// won, given up or there is no wheel. It gathers what is on screen into a WheelScreen, lets
// NextWheelPress choose, and starts at most one press.
bool LandAutoplay::TendWheel() {
  PokemonLuckySpin* spin = luckySpin_.get();
  if (!spin) return true;
  if (pointerDown_) {  // let go of the button the press went down on
    if (engine::Button* held = wheelHeld_.get()) {
      Press(*held);
      // The offer counts as taken on the release, not when the pointer goes down. AtWheel later
      // uses this flag to tell a won spin from an abandoned one.
      if (held == wheelOfferClaim_.get()) offerPressed_ = true;
    }
    wheelHeld_.reset(nullptr);
    return false;
  }
  auto press = [this](engine::Button* b) {
    if (!Pressable(b)) return;
    wheelHeld_.reset(b);
    Press(*b);
  };
  const LuckyWheelPopup* offer = spin->OfferPopup();
  const LuckyWheelPrizePopup* prize = spin->PrizePopup();
  const AdsController* ads = AdsController::instance();
  WheelScreen screen;
  screen.prizeShown = prize && prize->IsShown();
  screen.prizeAnimating = screen.prizeShown && prize->IsAnimating();
  screen.spinning = spin->IsSpinning();
  screen.offerShown = offer && offer->IsShown();
  screen.offerAnimating = screen.offerShown && offer->IsAnimating();
  screen.advertShowing = ads && ads->FullScreenShowing();
  screen.advertReady = ads && ads->RewardedLoaded();
  screen.claimEnabled = Pressable(wheelOfferClaim_.get());
  screen.claimPressed = offerPressed_;
  // The wait for an advert runs only while the offer stands still and unclaimed, so the opening
  // animation does not use any of it up. Idle and the end of a spin set it back to 0.
  if (screen.offerShown && !screen.offerAnimating && !offerPressed_) offerWait_ += engine::Time::unscaledDeltaTime();
  screen.advertWaitOver = offerWait_ >= advertWait;
  // Given up and nothing of the wheel left on screen: this spin is over.
  if (wheelGaveUp_ && !screen.offerShown && !screen.prizeShown && !screen.spinning) return true;
  switch (NextWheelPress(screen)) {
    case WheelPress::Wait:
      return false;
    case WheelPress::OfferClaim:
      press(wheelOfferClaim_.get());
      return false;
    case WheelPress::PrizeClaim:
      press(wheelPrizeClaim_.get());
      return false;
    case WheelPress::CloseOffer: {
      // No advert came, or it did not reward: leave the wheel this visit.
      wheelGaveUp_ = true;
      engine::Button* close = wheelOfferClose_.get();
      if (!close) return true;
      press(close);
      return false;
    }
    case WheelPress::SpinOver:
      return true;
  }
  return false;
}

// Also serves as the base for Fed: update stores this sum on every frame outside a visit, so a
// base of 40 and a sum of 52 mean 12 items fed during the visit.
int LandAutoplay::DeliveredNow() const {
  int sum = 0;
  for (const auto& n : nests_)
    if (const PetNestController* nest = n.get()) sum += nest->Delivered();
  return sum;
}

// Counts two kinds of wins: nests with a trainer that are now unlocked, and roaming pets that are
// now unlocked. Nests without a trainer are left out.
int LandAutoplay::WonNests() const {
  int n = 0;
  for (const auto& r : nests_)
    if (const PetNestController* nest = r.get(); nest && nest->Nest() && nest->Nest()->trainerSO &&
                                                 nest->Nest()->HasUnlockNest())
      ++n;
  for (const auto& r : roaming_)
    if (const PetFollowUnacquire* p = r.get(); p && p->Pet() && p->Pet()->IsPetUnlock()) ++n;
  return n;
}

int LandAutoplay::Fed() const { return DeliveredNow() - fedBase_; }

namespace {
// How many items of the cart the step still takes.
int Fillable(const std::vector<ItemTypeAmmount>& required, std::span<const ItemTypeAmmount> have,
             const PlayerCartController& cart) {
  // For each type this is the smaller of what is missing and what the cart holds: 10 required, 4
  // delivered and 3 in the cart give min(6, 3) = 3. A type with nothing delivered counts from 0,
  // and an overfilled one adds 0.
  int n = 0;
  for (const ItemTypeAmmount& r : required) {
    int got = 0;
    for (const ItemTypeAmmount& h : have)
      if (h.itemType == r.itemType) got = h.itemAmmount;
    n += std::min(std::max(0, r.itemAmmount - got), cart.CountOf(r.itemType));
  }
  return n;
}
}  // namespace

// Chooses where to walk next. The first ready egg in nest order wins outright with a score of 0;
// otherwise it is the area that can take the most items from the cart. Returns null when nothing
// fits, and chosen is then null as well.
BaseInteraction* LandAutoplay::PickNestArea(PetNestController*& chosen, int* score) const {
  chosen = nullptr;
  if (score) *score = 0;
  EndgameController* c = controller_.get();
  PlayerController* runner = c ? c->Runner() : nullptr;
  if (!runner) return nullptr;
  const PlayerCartController& cart = runner->Parts().playerCartController;
  BaseInteraction* best = nullptr;
  int bestScore = 0;
  for (const auto& ref : nests_) {
    PetNestController* nest = ref.get();
    if (!nest || !nest->gameObject().activeInHierarchy()) continue;
    PetSO* pet = nest->Pet();
    if (!pet) continue;
    if (!pet->IsPetUnlock()) {
      BaseInteraction* egg = nest->EggArea();
      if (nest->CanUnlockEgg() && egg && egg->gameObject().activeInHierarchy() && !Unreachable(egg)) {
        chosen = nest;
        if (score) *score = 0;
        return egg;  // a ready egg first
      }
      // A pet that is still locked takes no food or pieces, so its other areas are not scored.
      continue;
    }
    struct Option {
      BaseInteraction* area;
      int score;
    } options[3] = {
        {nest->FoodArea(), pet->HasMaxLevel() ? 0 : Fillable(pet->CurrentFoodRequired(), nest->FoodHave(), cart)},
        {nest->ArmorArea(), pet->HasMaxLevelArmor() ? 0 : Fillable(pet->CurrentArmorRequired(), pet->CurrentHeatlthPieceHaveView(), cart)},
        {nest->AttackArea(), pet->HasMaxLevelAttack() ? 0 : Fillable(pet->CurrentAttackRequired(), pet->CurrentAttackPieceHaveView(), cart)},
    };
    for (const Option& o : options) {
      // Ties keep the earlier find: food 3, armour 5 and attack 5 choose armour. Since bestScore
      // starts at 0, an area the cart has nothing for is passed over.
      if (!o.area || !o.area->gameObject().activeInHierarchy() || o.score <= bestScore || Unreachable(o.area)) continue;
      best = o.area;
      bestScore = o.score;
      chosen = nest;
    }
  }
  if (score) *score = bestScore;
  return best;
}

namespace {
// What a step still needs, added to need by the shops' kind order.
void AddNeed(const std::vector<ItemTypeAmmount>& required, std::span<const ItemTypeAmmount> have,
             std::array<int, kShopKinds>& need) {
  // Adds up shortages over several calls: a step short of 3 and another short of 4 of the same
  // kind leave 7 in that kind's slot. Types that the shops' order does not list are ignored.
  for (const ItemTypeAmmount& r : required) {
    int got = 0;
    for (const ItemTypeAmmount& h : have)
      if (h.itemType == r.itemType) got = h.itemAmmount;
    for (int k = 0; k < kShopKinds; ++k)
      if (kShopKindOrder[static_cast<std::size_t>(k)] == r.itemType)
        need[static_cast<std::size_t>(k)] += std::max(0, r.itemAmmount - got);
  }
}
}  // namespace

bool LandAutoplay::Unreachable(const BaseInteraction* area) const {
  for (const BaseInteraction* a : unreachable_)
    if (a == area) return true;
  return false;
}

bool LandAutoplay::WithinReach(const BaseInteraction& area) const {
  const EndgamePlayerMovement* walk = movement_.get();
  if (!walk) return false;
  // Measured over the ground from where the cart is now; height is left out, and a distance of
  // exactly shopReach still counts.
  const engine::vec3 d = area.gameObject().transform().position() - walk->gameObject().transform().position();
  return std::hypot(d.x, d.z) <= shopReach;
}

// Finds the exchange area of the kind the unlocked pets lack most. It looks only at shortages, not
// at what the cart holds; Idle checks beforehand that the cart has enough items to trade.
BaseInteraction* LandAutoplay::PickExchangeArea() const {
  std::array<int, kShopKinds> need{};
  for (const auto& ref : nests_) {
    const PetNestController* nest = ref.get();
    const PetSO* pet = nest && nest->gameObject().activeInHierarchy() ? nest->Pet() : nullptr;
    if (!pet || !pet->IsPetUnlock()) continue;
    if (!pet->HasMaxLevel()) AddNeed(pet->CurrentFoodRequired(), nest->FoodHave(), need);
    // Pieces go to a pet that can battle (a hatched nest pet is fed to level 1 first).
    if (!pet->isPetFollow && pet->CurrentLevelPet() <= 0) continue;
    if (!pet->HasMaxLevelArmor()) AddNeed(pet->CurrentArmorRequired(), pet->CurrentHeatlthPieceHaveView(), need);
    if (!pet->HasMaxLevelAttack()) AddNeed(pet->CurrentAttackRequired(), pet->CurrentAttackPieceHaveView(), need);
  }
  BaseInteraction* best = nullptr;
  int most = 0;
  for (std::size_t k = 0; k < need.size(); ++k) {
    BaseInteraction* area = exchangeAreas_[k].get();
    // Kinds whose area is inactive are skipped, so the next largest shortage can win: with
    // shortages of 2, 7 and 4 and the second area switched off, the third is returned. With no
    // shortage at all the result is null.
    if (!area || !area->gameObject().activeInHierarchy() || need[k] <= most) continue;
    best = area;
    most = need[k];
  }
  return best;
}

// Works one shop popup a frame at a time for both the doubling and the exchange shop, and returns
// true when the visit to it is over. Idle clears shopPopupSeen_ and shopClaimPressed_ before each
// walk to a shop; stale values would end the step at once or skip the claim.
bool LandAutoplay::TendShopPopup(EndgameConfirmPopup* popup, engine::Button* claim) {
  if (pointerDown_) {  // the press goes up on the next frame, on the button it went down on
    if (engine::Button* b = pressing_.get()) Press(*b);
    pressing_.reset();
    return false;
  }
  const AdsController* ads = AdsController::instance();
  if (ads && ads->FullScreenShowing()) return false;  // an advert of the shop plays
  // A hidden popup means two things: before it was first seen the step keeps waiting, and
  // afterwards the popup has closed and the step is done.
  if (!popup || !popup->IsShown()) return shopPopupSeen_;
  shopPopupSeen_ = true;
  if (popup->IsAnimating()) return false;
  if (!shopClaimPressed_) {
    if (!Pressable(claim)) return false;
    shopClaimPressed_ = true;
    pressing_.reset(claim);
    Press(*claim);
    return false;
  }
  // Pressed once and still open with its buttons back: the advert did not come.
  engine::Button* close = popup->CloseButton();
  if (Pressable(close)) {
    pressing_.reset(close);
    Press(*close);
  }
  return false;
}

// Covers both shops and returns true while either popup is open, which keeps update from running
// the step. It borrows pressing_ for its two-frame press, as TendShopPopup and TendPopups do.
bool LandAutoplay::CloseStrayShopPopup() {
  for (EndgameConfirmPopup* popup : {exchangePopup_.get(), doublingPopup_.get()}) {
    if (!popup || !popup->IsShown()) continue;
    if (pointerDown_) {
      if (engine::Button* b = pressing_.get()) Press(*b);
      pressing_.reset();
      return true;
    }
    engine::Button* close = popup->CloseButton();
    if (!popup->IsAnimating() && Pressable(close)) {
      // The cart halts before the press, so it does not keep driving while the popup is being
      // closed.
      Stop();
      pressing_.reset(close);
      Press(*close);
    }
    return true;
  }
  return false;
}

// Takes the first nest in list order that passes, not the weakest trainer. A nest qualifies when
// it has no pet, its record names a trainer and is still locked, and its fight area is active.
PetNestController* LandAutoplay::PickFight() const {
  if (!SingletonSceneManager::HasInstance()) return nullptr;
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  const int ours = PlayerTeamPower(cfg);
  for (const auto& ref : nests_) {
    PetNestController* nest = ref.get();
    if (!nest || !nest->gameObject().activeInHierarchy() || nest->Pet()) continue;
    NestSO* record = nest->Nest();
    BaseInteraction* area = nest->FightArea();
    if (!record || !record->trainerSO || record->HasUnlockNest() || !area || !area->gameObject().activeInHierarchy())
      continue;
    // LostWith supplies the team power of the last defeat here, or -1 if there was none, so the
    // choice can take account of whether the team has changed since.
    if (StandsAChance(ours, TrainerTeamPower(cfg, *record->trainerSO), LostWith(*nest))) return nest;
  }
  return nullptr;
}

int LandAutoplay::LostWith(const PetNestController& nest) const {
  for (const Loss& l : losses_)
    if (l.nest == nest.Nest()) return l.power;
  return -1;
}

// Keeps one entry per nest record and overwrites it with the latest power. The reset between
// visits in update leaves losses_ alone, so a defeat still counts on a later visit.
void LandAutoplay::RememberLoss(const PetNestController& nest, int power) {
  for (Loss& l : losses_)
    if (l.nest == nest.Nest()) {
      l.power = power;
      return;
    }
  losses_.push_back({nest.Nest(), power});
}

engine::vec3 LandAutoplay::StandingPoint(const BaseInteraction& area) const {
  // The cart's contact sphere sits behind its body: stop with that sphere on the
  // area's middle, so it touches no neighbouring area.
  engine::vec3 target = area.gameObject().transform().position();
  if (EndgamePlayerMovement* walk = movement_.get()) {
    engine::vec3 f = walk->gameObject().transform().forward();
    f.y = 0.0f;
    // A direction close to zero length cannot be normalised, so the area's middle is used as it
    // is. Otherwise the target moves ahead along the cart's heading: an area at z = 10 approached
    // along +z with an offset of 1 gives z = 11.
    if (glm::length(f) > 1e-3f) target += glm::normalize(f) * contactOffset;
  }
  return target;
}

void LandAutoplay::onDisable() {
  Stop();
  // A press cut off halfway would leave the mouse pointer held down, so it is released here and
  // the flag cleared with it.
  if (pointerDown_) engine::Input::pointerUp(engine::Input::kMouseId, engine::vec2(0.0f));
  pointerDown_ = false;
}

void LandAutoplay::Go(Step next) {
  // Only records the step; its case in update first runs on a later frame. The clock restarts
  // because the timeout is counted for each step separately.
  step_ = next;
  stepTime_ = 0.0f;
}

void LandAutoplay::Stop() {
  if (EndgamePlayerMovement* walk = movement_.get()) walk->SetScriptedDirection(engine::vec2(0.0f));
}

// Has to be called every frame while walking, since each call sets the stick anew. Returns true on
// arrival, with the stick released, and also when there is no movement to drive. A within of 0 or
// less falls back to arriveDistance.
bool LandAutoplay::WalkTo(engine::vec3 target, float within, bool stepAside) {
  EndgamePlayerMovement* walk = movement_.get();
  if (!walk) return true;
  const engine::vec3 at = walk->gameObject().transform().position();
  const engine::vec3 d = target - at;
  const float distance = std::hypot(d.x, d.z);
  if (distance <= (within > 0.0f ? within : arriveDistance)) {
    Stop();
    return true;
  }
  // A walk that may step aside and stops getting closer has run into something (the
  // shops' stands stand in front of each other): it steps aside for a moment, to the
  // other side each time, and heads on.
  const float dt = engine::Time::unscaledDeltaTime();
  // StandingPoint shifts a little as the cart turns, so only a jump of more than 0.5 counts as a
  // new target. Resetting on smaller shifts would keep clearing the progress timer, and a blocked
  // cart would not be noticed.
  if (glm::length(target - walkTarget_) > 0.5f) {
    walkTarget_ = target;
    closest_ = distance;
    noProgress_ = 0.0f;
    sidestep_ = 0.0f;
  }
  float heading = engine::mathf::atan2Deg(d.x, d.z);
  if (!stepAside) {
    // the plain walk: straight at the target
  } else if (sidestep_ > 0.0f) {
    sidestep_ -= dt;
    // Turns at a right angle to the target: with a side of 1 a heading of 30 degrees becomes 120,
    // with -1 it becomes -60.
    heading += 90.0f * static_cast<float>(sidestepSide_);
  } else if (distance < closest_ - 0.2f) {
    closest_ = distance;
    noProgress_ = 0.0f;
  } else if ((noProgress_ += dt) >= blockedAfter) {
    noProgress_ = 0.0f;
    closest_ = distance;
    sidestep_ = sidestepTime;
    sidestepSide_ = -sidestepSide_;
  }
  // The stick's direction that heads there, as the walk reads it (relative to its camera's yaw).
  const float cameraYaw = walk->CameraYaw();
  // Subtracting the camera's yaw makes the direction relative to the view: a heading of 90 with
  // the camera at 90 gives (0, 1), straight ahead, and with the camera at 0 it gives (1, 0), to
  // the right.
  const float rel = glm::radians(heading - cameraYaw);
  walk->SetScriptedDirection(engine::vec2(std::sin(rel), std::cos(rel)));
  return false;
}

bool LandAutoplay::Press(engine::Button& button) { return PressOverTwoFrames(button, pointerDown_); }

// Presses the first usable button of closeButtons_ and returns true on the frames it takes up.
// update calls it ahead of the timeouts and the steps, so nothing else acts while such a popup is
// being shut.
bool LandAutoplay::ShutPopups() {
  if (engine::Button* b = closing_.get()) {
    if (Press(*b)) closing_.reset(nullptr);
    return true;
  }
  if (pointerDown_) return false;  // another press is half done
  for (const auto& ref : closeButtons_) {
    engine::Button* b = ref.get();
    if (!b || !b->interactable || !b->gameObject().activeInHierarchy()) continue;
    Stop();
    closing_.reset(b);
    Press(*b);
    return true;
  }
  return false;
}

// Handles the skin offer and the chest popup that can appear while the rewards are claimed.
// Returns true while either is open, which tells the Claiming step to leave its own buttons alone.
bool LandAutoplay::TendPopups() {
  // A press already down is finished on the button it started on.
  if (pointerDown_ && pressing_.get()) {
    Press(*pressing_.get());
    pressing_.reset();
    return true;
  }
  if (pointerDown_) return false;  // a press of the claim buttons
  popupLook_ += engine::Time::unscaledDeltaTime();
  // True when the press went down.
  auto start = [this](engine::Button* b) {
    // Keeps presses at least popupPause apart. The timer restarts only when a press really begins,
    // so a button that is not ready yet does not cost another pause.
    if (!Pressable(b) || popupLook_ < popupPause) return false;
    popupLook_ = 0.0f;
    pressing_.reset(b);
    Press(*b);
    return true;
  };
  if (SkinCollectedPopup* offer = collected_.get(); offer && offer->IsShown()) {
    if (!offer->IsAnimating()) start(offer->CloseButton());
    return true;
  }
  ChestRewardPopup* popup = chests_.get();
  if (!popup || !popup->IsShown()) return false;
  const AdsController* ads = AdsController::instance();
  ChestScreen screen;
  screen.animating = popup->IsAnimating();
  BoxItem* closed = nullptr;
  // Goes through all the boxes to learn whether one is still opening, and remembers the first that
  // can be opened.
  for (const auto& ref : popup->Items()) {
    BoxItem* box = ref.get();
    if (!box) continue;
    if (box->Opening()) screen.chestOpening = true;
    if (!closed && box->CanOpen()) closed = box;
  }
  screen.keyLit = popup->HasKeyLeft();
  screen.chestClosed = closed != nullptr;
  screen.buyKeysEnabled = Pressable(popup->BuyKeyButton());
  screen.advertShowing = ads && ads->FullScreenShowing();
  screen.advertReady = ads && ads->RewardedLoaded();
  screen.advertTaken = chestAdvertTaken_;
  switch (NextChestPress(screen)) {
    case ChestPress::Wait:
      break;
    case ChestPress::OpenChest:
      start(closed->Button());
      break;
    case ChestPress::BuyKeys:
      // Taken once a popup: the keys come when the advert rewards; if it does not, the
      // bot leaves.
      if (start(popup->BuyKeyButton())) chestAdvertTaken_ = true;
      break;
    case ChestPress::Leave:
      start(popup->Shown(popup->NoThanksButton()) ? popup->NoThanksButton() : popup->CloseButton());
      break;
  }
  return true;
}

// The order matters: reset outside a visit, shut popups, handle a timeout, close stray offers,
// then run one step. An early return gives the whole frame to that stage.
void LandAutoplay::update() {
  EndgameController* c = controller_.get();
  if (!c) return;
  stepTime_ += engine::Time::unscaledDeltaTime();
  if (!c->InVisit() && !c->Finished()) {
    if (step_ != Step::Idle) {
      Stop();
      Go(Step::Idle);
    }
    // The run before the visit (or several, after losses) is no step of the visit's.
    stepTime_ = 0.0f;
    nestVisits_ = 0;
    fightsThisVisit_ = 0;
    unreachable_.clear();
    wheelGaveUp_ = false;
    offerPressed_ = false;
    chestAdvertTaken_ = false;
    exchangeTried_ = false;
    doubleTried_ = false;
    wheelPrizesBase_ = wheelPrizes_;
    fedBase_ = DeliveredNow();
    wonBase_ = WonNests();
    return;
  }
  if (ShutPopups()) return;
  // These four steps have no time limit here: a battle lasts as long as it lasts, and the closing
  // steps have no later step to skip to.
  if (stepTime_ > stepTimeout && step_ != Step::Done && step_ != Step::Claiming && step_ != Step::PressGo &&
      step_ != Step::InFight) {
    if (step_ == Step::ToFight || step_ == Step::AtFight) {
      // The battle never opened: count it as a loss, so the bot does not walk back.
      engine::Log::warn("LandAutoplay: the trainer's battle did not open; going on");
      Stop();
      if (PetNestController* nest = nest_.get()) RememberLoss(*nest, fightPower_);
      Go(Step::Idle);
      return;
    }
    if (step_ == Step::ToNest || step_ == Step::AtNest) {
      engine::Log::warn("LandAutoplay: a nest took too long; going on");
      Stop();
      // Using up the visit count rules out further feeding, eggs and exchanges until the next
      // visit, because Idle checks it before each of them. Fights are still possible.
      nestVisits_ = maxNestVisits;
      Go(Step::Idle);
      return;
    }
    if (step_ == Step::ToDouble || step_ == Step::Doubling || step_ == Step::ToExchange ||
        step_ == Step::Exchanging) {
      engine::Log::warnf("LandAutoplay: a shop took too long ({}); going on", StepName(step_));
      Stop();
      // No flag is needed to avoid a loop: doubleTried_ or exchangeTried_ was set when the walk
      // began, so Idle does not choose the same shop again in this visit.
      Go(Step::Idle);
      return;
    }
    if (step_ == Step::ToWheel || step_ == Step::AtWheel) {
      engine::Log::warn("LandAutoplay: the lucky wheel took too long; going on");
      Stop();
      wheelGaveUp_ = true;
      Go(Step::Idle);
      return;
    }
    const bool walking = step_ == Step::ToFinish || step_ == Step::OnFinish;
    if (walking)
      engine::Log::warn("LandAutoplay: the finish pad is out of reach; pressing the complete button");
    else
      engine::Log::warnf("LandAutoplay: a step took too long ({}); going on to the finish", StepName(step_));
    Stop();
    // A finished level goes straight to claiming, a failed walk to the pad is replaced by the
    // button, and any other late step is dropped in favour of the walk to the finish.
    Go(c->Finished() ? Step::Claiming : walking ? Step::PressGo : Step::ToFinish);
  }

  // An offer the bot does not take (the ring refilled under a standing cart, or the
  // cart crossed the pad) would cover every button: close it first.
  if (step_ != Step::ToWheel && step_ != Step::AtWheel && CloseStrayOffer()) return;
  // A shop popup that opens again under the cart as it leaves the area is closed.
  if (step_ != Step::ToDouble && step_ != Step::Doubling && step_ != Step::ToExchange && step_ != Step::Exchanging &&
      CloseStrayShopPopup())
    return;

  switch (step_) {
    case Step::Idle: {
      // The wheel first: its food goes to the nests in the same visit.
      if (!c->Finished() && WantsSpin()) {
        offerPressed_ = false;
        offerWait_ = 0.0f;
        Go(Step::ToWheel);
        break;
      }
      PetNestController* nest = nullptr;
      int useful = 0;
      // useful receives the number of cart items the area would take; the doubling shop below is
      // judged by it.
      BaseInteraction* area = nestVisits_ < maxNestVisits && !c->Finished() ? PickNestArea(nest, &useful) : nullptr;
      // A ready egg first, then a trainer worth fighting, then the feeding.
      const bool egg = area && nest && area == static_cast<BaseInteraction*>(nest->EggArea());
      PetNestController* rival =
          !egg && !c->Finished() && fightsThisVisit_ < maxFightsPerVisit ? PickFight() : nullptr;
      if (rival) {
        nest_.reset(rival);
        nestArea_.reset(rival->FightArea());
        // The power is noted before the battle, so that a loss is remembered with the strength it
        // was fought at.
        fightPower_ = PlayerTeamPower(GameConfigsSO::Instance());
        ++fightsThisVisit_;
        Go(Step::ToFight);
        break;
      }
      const AdsController* ads = AdsController::instance();
      BaseInteraction* doubling = doublingArea_.get();
      // Doubling comes before feeding and only when enough of the cart is of use. The nest found
      // here is not kept: Idle picks again after the shop, with whatever the cart holds by then.
      if (area && !egg && !doubleTried_ && useful >= minItemsForShop && doubling &&
          doubling->gameObject().activeInHierarchy() && WithinReach(*doubling) && ads && ads->RewardedLoaded() &&
          !ads->FullScreenShowing()) {
        doubleTried_ = true;
        shopPopupSeen_ = false;
        shopClaimPressed_ = false;
        Go(Step::ToDouble);
        break;
      }
      if (area) {
        nestArea_.reset(area);
        nest_.reset(nest);
        ++nestVisits_;
        // Starting at the largest float makes the first measured distance the closest so far.
        nestClosest_ = std::numeric_limits<float>::max();
        nestStuck_ = 0.0f;
        Go(Step::ToNest);
        break;
      }
      // Getting here with visits left means that no reachable nest can use what the cart carries,
      // so an exchange for a missing kind is worth trying. The try is used up only when an area is
      // found within reach.
      if (!exchangeTried_ && nestVisits_ < maxNestVisits && !c->Finished()) {
        const EndgameController* ec = controller_.get();
        const PlayerController* runner = ec ? ec->Runner() : nullptr;
        BaseInteraction* swap = runner && runner->Parts().playerCartController.TotalItemCount() >= minItemsForShop
                                    ? PickExchangeArea()
                                    : nullptr;
        if (swap && WithinReach(*swap)) {
          exchangeTried_ = true;
          shopPopupSeen_ = false;
          shopClaimPressed_ = false;
          nestArea_.reset(swap);
          Go(Step::ToExchange);
          break;
        }
      }
      ShopBuyItem* shop = buyShop_.get();
      const bool canBuy = shop && shop->IsOpen() && buyArea_.get() && WithinReach(*buyArea_.get()) &&
                          Wallet::CanAfford(static_cast<std::int64_t>(ShopBuyItem::BUY_PRICE) + reserve);
      triedX3_ = false;
      Go(canBuy ? Step::ToShop : Step::ToFinish);
      break;
    }
    case Step::ToNest: {
      BaseInteraction* area = nestArea_.get();
      if (!area || !area->gameObject().activeInHierarchy()) {
        Stop();
        Go(Step::Idle);
        break;
      }
      const engine::vec3 target = StandingPoint(*area);
      if (WalkTo(target, nestArriveDistance)) {
        Go(Step::AtNest);
        break;
      }
      // A straight walk that comes no closer has met the shore: that area waits for a
      // later visit, and the next best one is tried.
      const EndgamePlayerMovement* walk = movement_.get();
      const engine::vec3 d = walk ? target - walk->gameObject().transform().position() : engine::vec3(0.0f);
      const float distance = std::hypot(d.x, d.z);
      if (distance < nestClosest_ - 0.2f) {
        nestClosest_ = distance;
        nestStuck_ = 0.0f;
      } else if ((nestStuck_ += engine::Time::unscaledDeltaTime()) >= giveUpAfter) {
        // The area stays listed until the reset outside a visit. The failed walk has already been
        // counted in nestVisits_, so blocked nests cannot keep the bot trying forever.
        unreachable_.push_back(area);
        Stop();
        Go(Step::Idle);
      }
      break;
    }
    case Step::ToFight:
    case Step::AtFight: {
      PetNestController* nest = nest_.get();
      BaseInteraction* area = nest ? nest->FightArea() : nullptr;
      SingletonSceneManager* scenes = SingletonSceneManager::HasInstance() ? SingletonSceneManager::Instance() : nullptr;
      // Asked before the area is checked, so a fight area that goes inactive once the battle is
      // under way is not mistaken for a target that has vanished.
      if (nest && (nest->FightPending() || (scenes && scenes->State() != SingletonSceneManager::BattleState::None))) {
        Stop();
        Go(Step::InFight);
        break;
      }
      if (!nest || !area || !area->gameObject().activeInHierarchy()) {
        Stop();
        Go(Step::Idle);
        break;
      }
      // Stands in the ring until its countdown opens the battle (the timeout ends a wait
      // the land refuses).
      if (step_ == Step::ToFight && WalkTo(StandingPoint(*area), nestArriveDistance)) Go(Step::AtFight);
      break;
    }
    case Step::InFight: {
      PetNestController* nest = nest_.get();
      SingletonSceneManager* scenes = SingletonSceneManager::HasInstance() ? SingletonSceneManager::Instance() : nullptr;
      if (nest && (nest->FightPending() || (scenes && scenes->State() != SingletonSceneManager::BattleState::None)))
        break;
      // No result is passed back from the battle: a nest whose record is still locked afterwards
      // counts as lost.
      if (nest && nest->Nest() && !nest->Nest()->HasUnlockNest()) RememberLoss(*nest, fightPower_);
      Go(Step::Idle);
      break;
    }
    case Step::AtNest: {
      // Stands until the ring filled, the pass ended and any celebration is over.
      BaseInteraction* area = nestArea_.get();
      PetNestController* nest = nest_.get();
      const float ring = area ? area->CountdownTime() : 0.0f;
      // Before the ring has filled no delivery is active, and the next check would take that for a
      // finished one. With a ring of 1.5 seconds the bot looks from 1.7 seconds on.
      if (!nest || stepTime_ < ring + 0.2f) break;
      if (nest->DeliveryActive() || nest->IsUpgrading()) break;
      Go(Step::Idle);
      break;
    }
    case Step::ToWheel:
    case Step::AtWheel: {
      PokemonLuckySpin* spin = luckySpin_.get();
      BaseInteraction* area = spin ? spin->Area() : nullptr;
      const bool offerOpen = spin && spin->OfferPopup() && spin->OfferPopup()->IsShown();
      // The offer may open before the cart reaches its standing point, so an open offer ends the
      // walk as well as arrival does.
      if (step_ == Step::ToWheel && !offerOpen) {
        if (!area || !area->gameObject().activeInHierarchy()) {
          Stop();
          Go(Step::Idle);
          break;
        }
        if (WalkTo(StandingPoint(*area), nestArriveDistance)) Go(Step::AtWheel);
        break;
      }
      if (step_ == Step::ToWheel) {
        Stop();
        // Set directly and not through Go, so the time spent walking still counts towards the
        // timeout.
        step_ = Step::AtWheel;
      }
      // Once the claim is pressed or the wheel is turning, a hidden offer is normal and TendWheel
      // takes over. Until then the ring gets its countdown plus 2 seconds to open the offer before
      // the wheel is given up.
      if (!offerOpen && !offerPressed_ && !(spin && spin->IsSpinning())) {
        // Waits on the pad for the ring to fill and the offer to open.
        if (stepTime_ > (area ? area->CountdownTime() : 0.0f) + 2.0f) {
          wheelGaveUp_ = true;
          Go(Step::Idle);
        }
        break;
      }
      if (TendWheel()) {
        // Only a claimed offer that was not abandoned afterwards counts as a prize; wheelPrizes_
        // is what limits the spins in a visit.
        const bool won = offerPressed_ && !wheelGaveUp_;
        if (won) ++wheelPrizes_;
        offerPressed_ = false;
        offerWait_ = 0.0f;
        // Another spin this level: the cart still stands on the pad, whose prompt came
        // back after the claim, so the ring fills again and the offer reopens.
        if (won && WantsAnotherSpin()) {
          // Going to the same step again restarts its clock, which gives the next ring its full
          // waiting time.
          Go(Step::AtWheel);
          break;
        }
        Go(Step::Idle);
      }
      break;
    }
    case Step::ToDouble:
    case Step::ToExchange: {
      // Walks onto the shop's area; its popup opens once the cart has stood there.
      const bool doubling = step_ == Step::ToDouble;
      BaseInteraction* area = doubling ? doublingArea_.get() : nestArea_.get();
      EndgameConfirmPopup* popup = doubling ? doublingPopup_.get() : exchangePopup_.get();
      const AdsController* ads = AdsController::instance();
      if (!area || !area->gameObject().activeInHierarchy()) {
        Stop();
        Go(Step::Idle);
        break;
      }
      if ((popup && popup->IsShown()) || (ads && ads->FullScreenShowing())) {
        Stop();
        Go(doubling ? Step::Doubling : Step::Exchanging);
        break;
      }
      // The result is ignored: on arrival the cart just stands there until the popup or an advert
      // moves the step on. Stepping aside is allowed here, unlike on the walks to nests, which
      // give up on a blocked area.
      WalkTo(StandingPoint(*area), nestArriveDistance, true);
      break;
    }
    case Step::Doubling:
    case Step::Exchanging: {
      const bool doubling = step_ == Step::Doubling;
      if (TendShopPopup(doubling ? doublingPopup_.get() : exchangePopup_.get(),
                        doubling ? doublingClaim_.get() : exchangeClaim_.get())) {
        // Off the area before anything else, so the popup does not open again.
        Go(Step::Idle);
      }
      break;
    }
    case Step::ToShop: {
      BaseInteraction* area = buyArea_.get();
      if (!area) {
        Go(Step::ToFinish);
        break;
      }
      // The popup, not arrival, ends this step, so the walk is simply repeated each frame until
      // the popup is shown.
      WalkTo(area->gameObject().transform().position());
      if (BuyItemPopup* popup = buyPopup_.get(); popup && popup->IsShown()) {
        Stop();
        Go(Step::Buying);
      }
      break;
    }
    case Step::Buying: {
      BuyItemPopup* popup = buyPopup_.get();
      engine::Button* claim = buyClaim_.get();
      // Buying starts with the popup open, so finding it closed is taken as a completed purchase
      // and counted.
      if (!popup || !popup->IsShown()) {
        ++purchases_;
        Go(Step::ToFinish);
        break;
      }
      if (popup->IsAnimating() || !claim || !claim->interactable) break;
      Press(*claim);
      break;
    }
    case Step::ToFinish: {
      FinishLevelInteraction* finish = finish_.get();
      // Checked before the pad, because the level may already have been completed on the way.
      if (c->Finished()) {
        Stop();
        Go(Step::Claiming);
        break;
      }
      if (!finish || !finish->gameObject().activeInHierarchy()) {
        Stop();
        Go(Step::PressGo);
        break;
      }
      if (WalkTo(finish->gameObject().transform().position())) Go(Step::OnFinish);
      break;
    }
    case Step::PressGo: {
      if (c->Finished()) {
        Go(Step::Claiming);
        break;
      }
      EndgameHUDController* hud = c->Hud();
      engine::Button* go = hud ? hud->CompleteButton() : nullptr;
      // A press that is down has to be released even if the button has turned non-interactable in
      // the meantime, hence the test of pointerDown_.
      if (go && (go->interactable || pointerDown_) && go->gameObject().activeInHierarchy()) Press(*go);
      break;
    }
    case Step::OnFinish:
      if (c->Finished()) Go(Step::Claiming);
      break;
    case Step::Claiming: {
      if (c->Claimed()) {
        Go(Step::Done);
        break;
      }
      // Popups come first; the claim buttons are pressed only when none is open.
      if (TendPopups()) break;
      EndgameHUDController* hud = c->Hud();
      engine::Button* x3 = hud ? hud->X3ClaimButton() : nullptr;
      engine::Button* plain = hud ? hud->ClaimButton() : nullptr;
      // The x3 button gets one complete press. If the reward is still unclaimed after that, the
      // plain claim button takes its place.
      engine::Button* target = !triedX3_ ? x3 : plain;
      if (!target || !target->gameObject().activeInHierarchy() || !target->interactable) {
        // Completes a press that is already down even though its button has just been hidden or
        // disabled; otherwise the pointer would stay held.
        if (pointerDown_ && target) Press(*target);
        break;
      }
      if (Press(*target) && target == x3) triedX3_ = true;
      break;
    }
    case Step::Done:
      break;
  }
}

}  // namespace petloom
