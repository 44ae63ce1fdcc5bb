/*
 * Shows and hides the land's screen controls as a visit is set up, started and finished, and runs
 * the chain of screens after the finish. That chain is the chest popup, then the collected-item
 * popup, then the complete panel; a step that does not apply is skipped. The popups hand on
 * through callbacks which Connect installs, so Connect has to run before the finish. Widgets are
 * held by handles and tested before use, so a land built without one of them still gets through
 * the chain.
 */
#include "game/endgame/endgame_hud_controller.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/complete_panel.h"
#include "game/meta/chest_reward_popup.h"
#include "game/meta/skin_collected_popup.h"
#include "game/runner/attach_item.h"
#include "game/runner/player_controller.h"

namespace petloom {

void MapPopup::Connect(const Links& links) {
  for (std::size_t i = 0; i < markers_.size(); ++i) markers_[i].reset(links.markers[i]);
  if (auto* b = links.closeButton) {
    // The listener holds a handle instead of a raw this, so a press that comes after the popup is
    // gone does nothing.
    engine::Ref<MapPopup> self(this);
    b->onClick.add([self] {
      if (auto* p = self.get()) p->Close();
    });
  }
}

// The locks are read again at each showing, so an island unlocked since the last one loses its
// marker. With islands 2 and 3 unlocked, markers 1 and 2 hide while 3 and 4 stay.
void MapPopup::OnPreShow() {
  const bool locked[5] = {false, !PreferencesManager::Land2Unlock(), !PreferencesManager::Land3Unlock(),
                          !PreferencesManager::Land4Unlock(), !PreferencesManager::Land5Unlock()};
  // Marker 0 is the first island itself; 1..4 are lock markers over islands 2..5.
  if (auto* m = markers_[0].get()) m->setActive(true);
  for (std::size_t i = 1; i < markers_.size(); ++i)
    if (auto* m = markers_[i].get()) m->setActive(locked[i]);
}

// Reports the marker's own active flag, as the last OnPreShow left it, whether or not the popup is
// on screen. Marker 0, an index outside 1..4 and an unlinked marker all give false.
bool MapPopup::LockShown(int marker) const {
  if (marker <= 0 || marker >= static_cast<int>(markers_.size())) return false;
  auto* m = markers_[static_cast<std::size_t>(marker)].get();
  return m && m->activeSelf();
}

void EndgameHUDController::Connect(const Links& links) {
  playerJoyStick_.reset(links.playerJoyStick);
  completePanel_.reset(links.completePanel);
  blockPanel_.reset(links.blockPanel);
  mapPopup_.reset(links.mapPopup);
  mapButton_.reset(links.mapButton);
  comepleteButton_.reset(links.comepleteButton);
  buttonx3Claim_.reset(links.buttonx3Claim);
  buttonClaim_.reset(links.buttonClaim);
  rewardpopup_.reset(links.rewardpopup);
  skinCollectedPopup_.reset(links.skinCollectedPopup);
  runner_.reset(links.runner);
  engine::Ref<EndgameHUDController> self(this);
  rewardNextAction = [self] {
    if (auto* hud = self.get()) hud->AfterChests();
  };
  // The action is looked up when the chests are done, not captured here. It is static, so the HUD
  // connected last is the one that goes on.
  if (auto* chests = rewardpopup_.get()) chests->onDone = [] {
    if (rewardNextAction) rewardNextAction();
  };
  if (auto* collected = skinCollectedPopup_.get()) collected->onClosed = [self] {
    if (auto* hud = self.get()) hud->ShowCompletePanel();
  };
}

std::function<void()> EndgameHUDController::rewardNextAction;

void EndgameHUDController::SetShown(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void EndgameHUDController::SetClaimButtonsInteractable(bool on) {
  if (auto* b = buttonClaim_.get()) b->interactable = on;
  if (auto* b = buttonx3Claim_.get()) b->interactable = on;
}

void EndgameHUDController::Init() {
  SetClaimButtonsInteractable(true);
  SetShown(playerJoyStick_.get(), false);
  SetShown(mapButton_.get() ? &mapButton_->gameObject() : nullptr, false);
  SetShown(completePanel_.get() ? &completePanel_->gameObject() : nullptr, false);
  SetShown(blockPanel_.get(), false);
  SetShown(comepleteButton_.get() ? &comepleteButton_->gameObject() : nullptr, false);
  if (auto* map = mapPopup_.get()) map->gameObject().setActive(false);
  if (auto* chests = rewardpopup_.get()) chests->gameObject().setActive(false);
  if (auto* collected = skinCollectedPopup_.get()) collected->gameObject().setActive(false);
}

void EndgameHUDController::StartEndgame() {
  SetShown(mapButton_.get() ? &mapButton_->gameObject() : nullptr, true);
  SetShown(playerJoyStick_.get(), true);
  EnableCompleteButton(true);
}

void EndgameHUDController::FinishEndgame() {
  SetShown(mapButton_.get() ? &mapButton_->gameObject() : nullptr, false);
  SetShown(playerJoyStick_.get(), false);
  SetShown(comepleteButton_.get() ? &comepleteButton_->gameObject() : nullptr, false);
}

// Sets both visibility and interactability, because the button is disabled when pressed: showing
// it alone on the next level would leave it dead.
void EndgameHUDController::EnableCompleteButton(bool enable) {
  engine::Button* b = comepleteButton_.get();
  if (!b) return;
  b->gameObject().setActive(enable);
  b->interactable = enable;
}

void EndgameHUDController::SetActiveCompletePanel() {
  // When the chests show, this stops here, and their onDone reaches AfterChests later.
  if (ChestRewardPopup* chests = rewardpopup_.get(); chests && chests->CanShowPopup()) {
    chests->Show();
    return;
  }
  AfterChests();
}

// Reached either from the chest popup's onDone or directly when no chests were shown, hence the
// IsShown test before closing.
void EndgameHUDController::AfterChests() {
  if (ChestRewardPopup* chests = rewardpopup_.get(); chests && chests->IsShown()) chests->Close();
  // An attach item picked up on the road this level is worn until the level ends.
  PlayerController* runner = runner_.get();
  const AttachItem* worn = runner ? runner->CurrentItem() : nullptr;
  // -1 stands for no item, since 0 passes the test below as a real skin id.
  const int id = worn ? worn->skinId : -1;
  SkinCollectedPopup* collected = skinCollectedPopup_.get();
  if (collected && id >= 0 && PreferencesManager::IsSkinLocking(id)) {
    // Marked before the popup opens, so keeping the item does not depend on how the popup is
    // closed. The panel is also told now, because it appears only once onClosed fires.
    PreferencesManager::SetSkinCollected(id, true);
    if (CompletePanel* panel = completePanel_.get()) panel->SkipItemOffer(id);
    collected->Show(id);
    return;
  }
  ShowCompletePanel();
}

void EndgameHUDController::ShowCompletePanel() {
  SetShown(completePanel_.get() ? &completePanel_->gameObject() : nullptr, true);
}

void EndgameHUDController::SetActiveBlockPanel(bool val) { SetShown(blockPanel_.get(), val); }

void EndgameHUDController::ShowMapPopup() {
  if (auto* map = mapPopup_.get()) map->Show();
}

}  // namespace petloom
