/*
 * Applies developer shortcuts to the configuration, the preferences or the wallet. Apart from the
 * money shortcut, a handler stores its change first and raises the shared restart event last, so
 * whatever reacts to the restart finds the new values. The whole file compiles to nothing when
 * PETLOOM_DEVELOPER_TOOLS is 0, so code that uses the class needs the same guard.
 */
#include "game/meta/cheat_popup.h"

#if PETLOOM_DEVELOPER_TOOLS

#include <algorithm>

#include "engine/ui/input_field.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"

namespace petloom {

namespace {

void Restart() { AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame)); }

}  // namespace

void CheatPopup::OnPreShow() {
  if (engine::InputField* f = levelInput.get()) f->setText("");
}

void CheatPopup::OnUnlockAllPetClick() {
  GameConfigsSO::Instance().UnlockAllPets();
  Restart();
}

void CheatPopup::OnUnlockAllIslandClick() {
  // Each island has its own stored flag, so a further island needs its own line here, before the
  // single restart.
  PreferencesManager::SetLand2Unlock(true);
  PreferencesManager::SetLand3Unlock(true);
  PreferencesManager::SetLand4Unlock(true);
  PreferencesManager::SetLand5Unlock(true);
  Restart();
}

void CheatPopup::OnMaxLevelAllPetClick() {
  GameConfigsSO::Instance().MaxLevelAllPets();
  Restart();
}

void CheatPopup::OnMaxLevelAttackAllPetClick() {
  GameConfigsSO::Instance().MaxLevelAttackAllPets();
  Restart();
}

void CheatPopup::OnMaxLevelHealthAllPetClick() {
  GameConfigsSO::Instance().MaxLevelHealthAllPets();
  Restart();
}

void CheatPopup::OnRemoveAdsClick() {
  PreferencesManager::SetIsAdsRemoved(true);
  Restart();
}

void CheatPopup::OnPlusMoneyClick() {
  Wallet::AddCoinAndShow(kPlusMoney, HUDEvent(HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1));
}

void CheatPopup::OnGoToLevelClick() {
  engine::InputField* f = levelInput.get();
  if (!f) return;
  // An entry of 7 stores 6, and both 0 and -5 store 0. A field without a whole number gives no
  // value, so nothing is stored and no restart follows.
  const std::optional<int> n = f->intValue();
  if (!n) return;
  PreferencesManager::SetLevel(std::max(*n, 1) - 1);  // a level below 1 stores the first level
  Restart();
}

}  // namespace petloom

#endif
