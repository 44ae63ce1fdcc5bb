#include "game/endgame/endgame_land.h"

#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/data/constants.h"
#include "game/endgame/endgame_popups.h"
#include "game/endgame/endgame_shops.h"
#include "game/endgame/land_triggers.h"

namespace petloom {

namespace {
template <class T>
void keep(std::vector<engine::Ref<T>>& out, const std::vector<T*>& in) {
  out.clear();
  for (T* t : in) out.emplace_back(t);
}
}  // namespace

void EndgameShopController::Connect(const Links& links) {
  keep(_shopx2Fruits, links.shopx2Fruits);
  keep(_shopSpeeds, links.shopSpeeds);
  keep(_shopBuyItems, links.shopBuyItems);
  keep(_shopExchangeItem, links.shopExchangeItem);
  _foodX2Popup.reset(links.foodX2Popup);
  _speedX3Popup.reset(links.speedX3Popup);
  _buyItemPopup.reset(links.buyItemPopup);
  _exchangeFoodPopup.reset(links.exchangeFoodPopup);
}

void EndgameShopController::Init() {
  for (auto& s : _shopx2Fruits) if (s) s->Init(_foodX2Popup.get());
  for (auto& s : _shopSpeeds) if (s) s->Init(_speedX3Popup.get());
  for (auto& s : _shopBuyItems) if (s) s->Init(_buyItemPopup.get());
  for (auto& s : _shopExchangeItem) if (s) s->Init(_exchangeFoodPopup.get());
}

void EndgameShopController::StartEndgame() {
  for (auto& s : _shopx2Fruits) if (s) s->OnStartEndgame();
  for (auto& s : _shopSpeeds) if (s) s->OnStartEndgame();
  for (auto& s : _shopBuyItems) if (s) s->StartEndgame();
  for (auto& s : _shopExchangeItem) if (s) s->OnStartEndgame();
}

void EndgameShopController::FinishEndgame() {
  for (auto& s : _shopx2Fruits) if (s) s->FinishEndgame();
  for (auto& s : _shopSpeeds) if (s) s->FinishEndgame();
  for (auto& s : _shopBuyItems) if (s) s->FinishEndgame();
  for (auto& s : _shopExchangeItem) if (s) s->FinishEndgame();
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
