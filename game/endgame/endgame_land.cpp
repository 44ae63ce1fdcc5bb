#include "game/endgame/endgame_land.h"

#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/data/constants.h"
#include "game/endgame/endgame_shops.h"
#include "game/endgame/land_triggers.h"

namespace petloom {

void EndgameShopController::Connect(const Links& links) { _links = links; }

void EndgameShopController::Init() {
  for (auto* s : _links.shopx2Fruits) if (s) s->Init(_links.foodX2Popup);
  for (auto* s : _links.shopSpeeds) if (s) s->Init(_links.speedX3Popup);
  for (auto* s : _links.shopBuyItems) if (s) s->Init(_links.buyItemPopup);
  for (auto* s : _links.shopExchangeItem) if (s) s->Init(_links.exchangeFoodPopup);
}

void EndgameShopController::StartEndgame() {
  for (auto* s : _links.shopx2Fruits) if (s) s->OnStartEndgame();
  for (auto* s : _links.shopSpeeds) if (s) s->OnStartEndgame();
  for (auto* s : _links.shopBuyItems) if (s) s->StartEndgame();
  for (auto* s : _links.shopExchangeItem) if (s) s->OnStartEndgame();
}

void EndgameShopController::FinishEndgame() {
  for (auto* s : _links.shopx2Fruits) if (s) s->FinishEndgame();
  for (auto* s : _links.shopSpeeds) if (s) s->FinishEndgame();
  for (auto* s : _links.shopBuyItems) if (s) s->FinishEndgame();
  for (auto* s : _links.shopExchangeItem) if (s) s->FinishEndgame();
}

void EndgameLand::Connect(const Links& links) {
  _root.reset(links.landsTransform);
  _shops.reset(links.endgameShopController);
  _finish.reset(links.finishArea);
  _gate.reset(links.gateWhileDown);
  if (auto* r = _root.get()) _builtPosition = r->transform().localPosition();
  if (auto* g = _gate.get()) g->setActive(!gameObject().activeInHierarchy());
}

void EndgameLand::onEnable() {
  if (auto* g = _gate.get()) g->setActive(false);
}

void EndgameLand::onDisable() {
  if (auto* g = _gate.get()) g->setActive(true);
}

void EndgameLand::Init() {
  _rise.kill();
  if (auto* r = _root.get()) r->transform().setLocalPosition(_builtPosition);
  // The cart left the last level standing on the pad: its ring would start full.
  if (auto* f = _finish.get()) f->ResetFill();
  if (auto* s = _shops.get()) s->Init();
}

void EndgameLand::StartEndgame() {
  if (auto* s = _shops.get()) s->StartEndgame();
}

void EndgameLand::FinishEndgame() {
  if (auto* s = _shops.get()) s->FinishEndgame();
}

void EndgameLand::MoveLandUp(std::function<void()> onComplete) {
  engine::GameObject* root = _root.get();
  _rise.kill();
  if (!root) {
    if (onComplete) onComplete();
    return;
  }
  root->transform().setLocalPosition(_builtPosition - engine::vec3(0.0f, RISE_DEPTH, 0.0f));
  _rise = engine::tw::moveLocal(*root, _builtPosition, Constants::ISLAND_UNLOCK_TIME)
              .ease(engine::Ease::Linear)
              .onComplete(std::move(onComplete));
}

void EndgameSafariLand::Connect(const Links& links) { _root.reset(links.landsTransform); }

void EndgameSafariLand::Init() { EndSafari(); }

void EndgameSafariLand::StartSafari() {
  if (auto* r = _root.get()) r->setActive(true);
}

void EndgameSafariLand::EndSafari() {
  if (auto* r = _root.get()) r->setActive(false);
}

bool EndgameSafariLand::IsShown() const {
  auto* r = _root.get();
  return r && r->activeSelf();
}

}  // namespace petloom
