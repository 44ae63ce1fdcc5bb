#include "game/endgame/endgame_hud_controller.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/complete_panel.h"

namespace petloom {

void MapPopup::Connect(const Links& links) {
  for (std::size_t i = 0; i < _markers.size(); ++i) _markers[i].reset(links.markers[i]);
  if (auto* b = links.closeButton) {
    engine::Ref<MapPopup> self(this);
    b->onClick.add([self] {
      if (auto* p = self.get()) p->Close();
    });
  }
}

void MapPopup::OnPreShow() {
  const bool locked[5] = {false, !PreferencesManager::Land2Unlock(), !PreferencesManager::Land3Unlock(),
                          !PreferencesManager::Land4Unlock(), !PreferencesManager::Land5Unlock()};
  // Marker 0 is the first island itself; 1..4 are lock markers over islands 2..5.
  if (auto* m = _markers[0].get()) m->setActive(true);
  for (std::size_t i = 1; i < _markers.size(); ++i)
    if (auto* m = _markers[i].get()) m->setActive(locked[i]);
}

bool MapPopup::LockShown(int marker) const {
  if (marker <= 0 || marker >= static_cast<int>(_markers.size())) return false;
  auto* m = _markers[static_cast<std::size_t>(marker)].get();
  return m && m->activeSelf();
}

void EndgameHUDController::Connect(const Links& links) {
  _playerJoyStick.reset(links.playerJoyStick);
  _completePanel.reset(links.completePanel);
  _blockPanel.reset(links.blockPanel);
  _mapPopup.reset(links.mapPopup);
  _mapButton.reset(links.mapButton);
  _comepleteButton.reset(links.comepleteButton);
  _buttonx3Claim.reset(links.buttonx3Claim);
  _buttonClaim.reset(links.buttonClaim);
}

void EndgameHUDController::SetShown(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void EndgameHUDController::SetClaimButtonsInteractable(bool on) {
  if (auto* b = _buttonClaim.get()) b->interactable = on;
  if (auto* b = _buttonx3Claim.get()) b->interactable = on;
}

void EndgameHUDController::Init() {
  SetClaimButtonsInteractable(true);
  SetShown(_playerJoyStick.get(), false);
  SetShown(_mapButton.get() ? &_mapButton->gameObject() : nullptr, false);
  SetShown(_completePanel.get() ? &_completePanel->gameObject() : nullptr, false);
  SetShown(_blockPanel.get(), false);
  SetShown(_comepleteButton.get() ? &_comepleteButton->gameObject() : nullptr, false);
  if (auto* map = _mapPopup.get()) map->gameObject().setActive(false);
}

void EndgameHUDController::StartEndgame() {
  SetShown(_mapButton.get() ? &_mapButton->gameObject() : nullptr, true);
  SetShown(_playerJoyStick.get(), true);
  EnableCompleteButton(true);
}

void EndgameHUDController::FinishEndgame() {
  SetShown(_mapButton.get() ? &_mapButton->gameObject() : nullptr, false);
  SetShown(_playerJoyStick.get(), false);
  SetShown(_comepleteButton.get() ? &_comepleteButton->gameObject() : nullptr, false);
}

void EndgameHUDController::EnableCompleteButton(bool enable) {
  engine::Button* b = _comepleteButton.get();
  if (!b) return;
  b->gameObject().setActive(enable);
  b->interactable = enable;
}

// No chest reward popup in this build: the complete panel every time.
void EndgameHUDController::SetActiveCompletePanel() {
  SetShown(_completePanel.get() ? &_completePanel->gameObject() : nullptr, true);
}

void EndgameHUDController::SetActiveBlockPanel(bool val) { SetShown(_blockPanel.get(), val); }

void EndgameHUDController::ShowMapPopup() {
  if (auto* map = _mapPopup.get()) map->Show();
}

}  // namespace petloom
