/*
 * Carries a level's set-up, start and finish to the shops, portals and mobs of the islands, and
 * raises an island's ground out of the depth. The shop controller gives its shops the popups they
 * share, an island keeps its gate in the opposite state to itself, and the safari area is shown or
 * hidden as a whole through its root. Connect comes first: Init and the rise both rely on the
 * links and the resting position it records.
 */
#include "game/endgame/endgame_land.h"

#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/data/constants.h"
#include "game/endgame/endgame_mobs_controller.h"
#include "game/endgame/endgame_popups.h"
#include "game/endgame/endgame_shops.h"
#include "game/endgame/land_triggers.h"
#include "game/endgame/safari_portals.h"
#include "game/endgame/teleport_safari_popup.h"

namespace petloom {

namespace {
// Replaces the old list, so connecting again does not add duplicates. Null entries are kept as
// empty handles, which is why the loops below test each one.
template <class T>
void keep(std::vector<engine::Ref<T>>& out, const std::vector<T*>& in) {
  out.clear();
  for (T* t : in) out.emplace_back(t);
}
}  // namespace

void EndgameShopController::Connect(const Links& links) {
  keep(safariPortal_, links.safariPortal);
  keep(shopx2Fruits_, links.shopx2Fruits);
  keep(shopSpeeds_, links.shopSpeeds);
  keep(shopBuyItems_, links.shopBuyItems);
  keep(shopExchangeItem_, links.shopExchangeItem);
  foodX2Popup_.reset(links.foodX2Popup);
  speedX3Popup_.reset(links.speedX3Popup);
  buyItemPopup_.reset(links.buyItemPopup);
  exchangeFoodPopup_.reset(links.exchangeFoodPopup);
  teleportSafariPopup_.reset(links.teleportSafariPopup);
}

void EndgameShopController::Init() {
  for (auto& s : safariPortal_) if (s) s->Init(teleportSafariPopup_.get());
  for (auto& s : shopx2Fruits_) if (s) s->Init(foodX2Popup_.get());
  for (auto& s : shopSpeeds_) if (s) s->Init(speedX3Popup_.get());
  for (auto& s : shopBuyItems_) if (s) s->Init(buyItemPopup_.get());
  for (auto& s : shopExchangeItem_) if (s) s->Init(exchangeFoodPopup_.get());
}

void EndgameShopController::StartEndgame() {
  for (auto& s : safariPortal_) if (s) s->OnStartEndgame();
  for (auto& s : shopx2Fruits_) if (s) s->OnStartEndgame();
  for (auto& s : shopSpeeds_) if (s) s->OnStartEndgame();
  for (auto& s : shopBuyItems_) if (s) s->StartEndgame();
  for (auto& s : shopExchangeItem_) if (s) s->OnStartEndgame();
}

void EndgameShopController::FinishEndgame() {
  for (auto& s : safariPortal_) if (s) s->FinishEndgame();
  for (auto& s : shopx2Fruits_) if (s) s->FinishEndgame();
  for (auto& s : shopSpeeds_) if (s) s->FinishEndgame();
  for (auto& s : shopBuyItems_) if (s) s->FinishEndgame();
  for (auto& s : shopExchangeItem_) if (s) s->FinishEndgame();
}

void EndgameLand::Connect(const Links& links) {
  _root.reset(links.landsTransform);
  shops_.reset(links.endgameShopController);
  finish_.reset(links.finishArea);
  gate_.reset(links.gateWhileDown);
  mobs_.reset(links.endgameMobsController);
  // Must be read while the ground stands at its final place, as Init and MoveLandUp both bring it
  // back to exactly this position.
  if (auto* r = _root.get()) builtPosition_ = r->transform().localPosition();
  // onEnable and onDisable only report changes, so the gate's first state is set here: up when the
  // island starts inactive, down when it is active.
  if (auto* g = gate_.get()) g->setActive(!gameObject().activeInHierarchy());
}

void EndgameLand::onEnable() {
  if (auto* g = gate_.get()) g->setActive(false);
}

void EndgameLand::onDisable() {
  if (auto* g = gate_.get()) g->setActive(true);
}

void EndgameLand::Init() {
  // The rise is stopped before the position is restored; a tween still running would go on moving
  // the ground afterwards.
  rise_.kill();
  if (auto* r = _root.get()) r->transform().setLocalPosition(builtPosition_);
  // The cart left the last level standing on the pad: its ring would start full.
  if (auto* f = finish_.get()) f->ResetFill();
  if (auto* s = shops_.get()) s->Init();
  if (auto* m = mobs_.get()) m->Init();
}

void EndgameLand::StartEndgame() {
  if (auto* s = shops_.get()) s->StartEndgame();
  if (auto* m = mobs_.get()) m->StartEndgame();
}

void EndgameLand::FinishEndgame() {
  if (auto* s = shops_.get()) s->FinishEndgame();
  if (auto* m = mobs_.get()) m->FinishEndgame();
}

void EndgameLand::MoveLandUp(std::function<void()> onComplete) {
  engine::GameObject* root = _root.get();
  rise_.kill();
  // With no ground to move, the callback still runs, at once, so a caller waiting for the rise is
  // not left hanging.
  if (!root) {
    if (onComplete) onComplete();
    return;
  }
  // The start is measured from the built position, not the current one, so a call in the middle of
  // a rise begins again from the same depth instead of sinking further. From a built height of 0
  // the ground starts at -RISE_DEPTH and climbs at constant speed.
  root->transform().setLocalPosition(builtPosition_ - engine::vec3(0.0f, RISE_DEPTH, 0.0f));
  rise_ = engine::tw::moveLocal(*root, builtPosition_, Constants::ISLAND_UNLOCK_TIME)
              .ease(engine::Ease::Linear)
              .onComplete(std::move(onComplete));
}

void EndgameSafariLand::Connect(const Links& links) {
  _root.reset(links.landsTransform);
  safariMobs_.reset(links.endgameMobsController);
  teleBackSafariPortal_.reset(links.teleBackSafariPortal);
}

void EndgameSafariLand::Init() {
  // Hides the area for the new level, including when the last one finished with it still shown.
  EndSafari();
  if (auto* m = safariMobs_.get()) m->Init();
  if (auto* p = teleBackSafariPortal_.get()) p->Init();
}

void EndgameSafariLand::StartEndgame() {
  if (auto* m = safariMobs_.get()) m->StartEndgame();
  if (auto* p = teleBackSafariPortal_.get()) p->StartEndgame();
}

void EndgameSafariLand::FinishEndgame() {
  // Read before the mobs and the portal finish, so the choice below rests on how things stood at
  // the moment of the finish. If the area was shown, it stays, keeping the ground under the cart
  // until the next Init hides it.
  const bool cartThere = IsShown();
  if (auto* m = safariMobs_.get()) m->FinishEndgame();
  if (auto* p = teleBackSafariPortal_.get()) p->FinishEndgame();
  if (!cartThere) EndSafari();
}

void EndgameSafariLand::StartSafari() {
  if (auto* r = _root.get()) r->setActive(true);
}

void EndgameSafariLand::EndSafari() {
  if (auto* r = _root.get()) r->setActive(false);
}

// Looks at the root's own flag, which StartSafari and EndSafari set, and not at its parents.
// Without a root the answer is false.
bool EndgameSafariLand::IsShown() const {
  auto* r = _root.get();
  return r && r->activeSelf();
}

}  // namespace petloom
