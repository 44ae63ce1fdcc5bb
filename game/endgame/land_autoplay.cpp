#include "game/endgame/land_autoplay.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"
#include "game/data/wallet.h"
#include "game/endgame/base_interaction.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/endgame_hud_controller.h"
#include "game/endgame/endgame_player_movement.h"
#include "game/endgame/endgame_popups.h"
#include "game/endgame/endgame_shops.h"
#include "game/endgame/feed_interactions.h"
#include "game/endgame/land_triggers.h"
#include "game/endgame/pet_nest_controller.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"

namespace petloom {

void LandAutoplay::Connect(const Links& links) {
  _controller.reset(links.controller);
  _movement.reset(links.movement);
  _buyShop.reset(links.buyShop);
  _buyArea.reset(links.buyArea);
  _buyPopup.reset(links.buyPopup);
  _buyClaim.reset(links.buyClaimButton);
  _finish.reset(links.finish);
  _nests.clear();
  for (PetNestController* n : links.nests) _nests.emplace_back(n);
}

int LandAutoplay::DeliveredNow() const {
  int sum = 0;
  for (const auto& n : _nests)
    if (const PetNestController* nest = n.get()) sum += nest->Delivered();
  return sum;
}

int LandAutoplay::WonNests() const {
  int n = 0;
  for (const auto& r : _nests)
    if (const PetNestController* nest = r.get(); nest && nest->Nest() && nest->Nest()->trainerSO &&
                                                 nest->Nest()->HasUnlockNest())
      ++n;
  return n;
}

int LandAutoplay::Fed() const { return DeliveredNow() - _fedBase; }

namespace {
// How many items of the cart the step still takes.
int Fillable(const std::vector<ItemTypeAmmount>& required, const std::vector<ItemTypeAmmount>& have,
             const PlayerCartController& cart) {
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

BaseInteraction* LandAutoplay::PickNestArea(PetNestController*& chosen) const {
  chosen = nullptr;
  EndgameController* c = _controller.get();
  PlayerController* runner = c ? c->Runner() : nullptr;
  if (!runner) return nullptr;
  const PlayerCartController& cart = runner->Parts().playerCartController;
  BaseInteraction* best = nullptr;
  int bestScore = 0;
  for (const auto& ref : _nests) {
    PetNestController* nest = ref.get();
    if (!nest || !nest->gameObject().activeInHierarchy()) continue;
    PetSO* pet = nest->Pet();
    if (!pet) continue;
    if (!pet->IsPetUnlock()) {
      BaseInteraction* egg = nest->EggArea();
      if (nest->CanUnlockEgg() && egg && egg->gameObject().activeInHierarchy()) {
        chosen = nest;
        return egg;  // a ready egg first
      }
      continue;
    }
    struct Option {
      BaseInteraction* area;
      int score;
    } options[3] = {
        {nest->FoodArea(), pet->HasMaxLevel() ? 0 : Fillable(pet->CurrentFoodRequired(), nest->FoodHave(), cart)},
        {nest->ArmorArea(), pet->HasMaxLevelArmor() ? 0 : Fillable(pet->CurrentArmorRequired(), pet->CurrentHeatlthPieceHave(), cart)},
        {nest->AttackArea(), pet->HasMaxLevelAttack() ? 0 : Fillable(pet->CurrentAttackRequired(), pet->CurrentAttackPieceHave(), cart)},
    };
    for (const Option& o : options) {
      if (!o.area || !o.area->gameObject().activeInHierarchy() || o.score <= bestScore) continue;
      best = o.area;
      bestScore = o.score;
      chosen = nest;
    }
  }
  return best;
}

void LandAutoplay::onDisable() {
  Stop();
  if (_pointerDown) engine::Input::pointerUp(engine::Input::kMouseId, engine::vec2(0.0f));
  _pointerDown = false;
}

void LandAutoplay::Go(Step next) {
  _step = next;
  _stepTime = 0.0f;
}

void LandAutoplay::Stop() {
  if (EndgamePlayerMovement* walk = _movement.get()) walk->SetScriptedDirection(engine::vec2(0.0f));
}

bool LandAutoplay::WalkTo(engine::vec3 target, float within) {
  EndgamePlayerMovement* walk = _movement.get();
  if (!walk) return true;
  const engine::vec3 at = walk->gameObject().transform().position();
  const engine::vec3 d = target - at;
  if (std::hypot(d.x, d.z) <= (within > 0.0f ? within : arriveDistance)) {
    Stop();
    return true;
  }
  // The stick's direction that heads there, as the walk reads it (relative to its camera's yaw).
  const float heading = engine::mathf::atan2Deg(d.x, d.z);
  const float cameraYaw = walk->CameraYaw();
  const float rel = glm::radians(heading - cameraYaw);
  walk->SetScriptedDirection(engine::vec2(std::sin(rel), std::cos(rel)));
  return false;
}

bool LandAutoplay::Press(engine::Button& button) {
  auto* rect = button.gameObject().getComponent<engine::RectNode>();
  const engine::vec2 px = rect ? rect->screenCenter() : engine::vec2(0.0f);
  if (!_pointerDown) {
    engine::Input::pointerDown(engine::Input::kMouseId, px);
    _pointerDown = true;
    return false;
  }
  engine::Input::pointerUp(engine::Input::kMouseId, px);
  _pointerDown = false;
  return true;
}

void LandAutoplay::update() {
  EndgameController* c = _controller.get();
  if (!c) return;
  _stepTime += engine::Time::unscaledDeltaTime();
  if (!c->InVisit() && !c->Finished()) {
    if (_step != Step::Idle) {
      Stop();
      Go(Step::Idle);
    }
    _nestVisits = 0;
    _fedBase = DeliveredNow();
    _wonBase = WonNests();
    return;
  }
  if (_stepTime > stepTimeout && _step != Step::Done && _step != Step::Claiming && _step != Step::PressGo) {
    if (_step == Step::ToNest || _step == Step::AtNest) {
      engine::Log::warn("LandAutoplay: a nest took too long; going on");
      Stop();
      _nestVisits = maxNestVisits;
      Go(Step::Idle);
      return;
    }
    const bool walking = _step == Step::ToFinish || _step == Step::OnFinish;
    engine::Log::warn(walking ? "LandAutoplay: the finish pad is out of reach; pressing the complete button"
                              : "LandAutoplay: a step took too long; going on to the finish");
    Stop();
    Go(c->Finished() ? Step::Claiming : walking ? Step::PressGo : Step::ToFinish);
  }

  switch (_step) {
    case Step::Idle: {
      PetNestController* nest = nullptr;
      BaseInteraction* area = _nestVisits < maxNestVisits && !c->Finished() ? PickNestArea(nest) : nullptr;
      if (area) {
        _nestArea.reset(area);
        _nest.reset(nest);
        ++_nestVisits;
        Go(Step::ToNest);
        break;
      }
      ShopBuyItem* shop = _buyShop.get();
      const bool canBuy = shop && shop->IsOpen() && _buyArea.get() &&
                          Wallet::CanAfford(static_cast<std::int64_t>(ShopBuyItem::BUY_PRICE) + reserve);
      _triedX3 = false;
      Go(canBuy ? Step::ToShop : Step::ToFinish);
      break;
    }
    case Step::ToNest: {
      BaseInteraction* area = _nestArea.get();
      if (!area || !area->gameObject().activeInHierarchy()) {
        Stop();
        Go(Step::Idle);
        break;
      }
      // The cart's contact sphere sits behind its body: stop with that sphere on the
      // area's middle, so it touches no neighbouring area.
      engine::vec3 target = area->gameObject().transform().position();
      if (EndgamePlayerMovement* walk = _movement.get()) {
        engine::vec3 f = walk->gameObject().transform().forward();
        f.y = 0.0f;
        if (glm::length(f) > 1e-3f) target += glm::normalize(f) * contactOffset;
      }
      if (WalkTo(target, nestArriveDistance)) Go(Step::AtNest);
      break;
    }
    case Step::AtNest: {
      // Stands until the ring filled, the pass ended and any celebration is over.
      BaseInteraction* area = _nestArea.get();
      PetNestController* nest = _nest.get();
      const float ring = area ? area->CountdownTime() : 0.0f;
      if (!nest || _stepTime < ring + 0.2f) break;
      if (nest->DeliveryActive() || nest->IsUpgrading()) break;
      Go(Step::Idle);
      break;
    }
    case Step::ToShop: {
      BaseInteraction* area = _buyArea.get();
      if (!area) {
        Go(Step::ToFinish);
        break;
      }
      WalkTo(area->gameObject().transform().position());
      if (BuyItemPopup* popup = _buyPopup.get(); popup && popup->IsShown()) {
        Stop();
        Go(Step::Buying);
      }
      break;
    }
    case Step::Buying: {
      BuyItemPopup* popup = _buyPopup.get();
      engine::Button* claim = _buyClaim.get();
      if (!popup || !popup->IsShown()) {
        ++_purchases;
        Go(Step::ToFinish);
        break;
      }
      if (popup->IsAnimating() || !claim || !claim->interactable) break;
      Press(*claim);
      break;
    }
    case Step::ToFinish: {
      FinishLevelInteraction* finish = _finish.get();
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
      if (go && (go->interactable || _pointerDown) && go->gameObject().activeInHierarchy()) Press(*go);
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
      EndgameHUDController* hud = c->Hud();
      engine::Button* x3 = hud ? hud->X3ClaimButton() : nullptr;
      engine::Button* plain = hud ? hud->ClaimButton() : nullptr;
      engine::Button* target = !_triedX3 ? x3 : plain;
      if (!target || !target->gameObject().activeInHierarchy() || !target->interactable) {
        if (_pointerDown && target) Press(*target);
        break;
      }
      if (Press(*target) && target == x3) _triedX3 = true;
      break;
    }
    case Step::Done:
      break;
  }
}

}  // namespace petloom
