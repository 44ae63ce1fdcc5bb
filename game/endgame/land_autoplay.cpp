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
#include "game/endgame/land_triggers.h"

namespace petloom {

void LandAutoplay::Connect(const Links& links) {
  _controller.reset(links.controller);
  _movement.reset(links.movement);
  _buyShop.reset(links.buyShop);
  _buyArea.reset(links.buyArea);
  _buyPopup.reset(links.buyPopup);
  _buyClaim.reset(links.buyClaimButton);
  _finish.reset(links.finish);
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

bool LandAutoplay::WalkTo(engine::vec3 target) {
  EndgamePlayerMovement* walk = _movement.get();
  if (!walk) return true;
  const engine::vec3 at = walk->gameObject().transform().position();
  const engine::vec3 d = target - at;
  if (std::hypot(d.x, d.z) <= arriveDistance) {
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
    return;
  }
  if (_stepTime > stepTimeout && _step != Step::Done && _step != Step::Claiming && _step != Step::PressGo) {
    const bool walking = _step == Step::ToFinish || _step == Step::OnFinish;
    engine::Log::warn(walking ? "LandAutoplay: the finish pad is out of reach; pressing the complete button"
                              : "LandAutoplay: a step took too long; going on to the finish");
    Stop();
    Go(c->Finished() ? Step::Claiming : walking ? Step::PressGo : Step::ToFinish);
  }

  switch (_step) {
    case Step::Idle: {
      ShopBuyItem* shop = _buyShop.get();
      const bool canBuy = shop && shop->IsOpen() && _buyArea.get() &&
                          Wallet::CanAfford(static_cast<std::int64_t>(ShopBuyItem::BUY_PRICE) + reserve);
      _triedX3 = false;
      Go(canBuy ? Step::ToShop : Step::ToFinish);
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
