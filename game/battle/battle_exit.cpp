/*
 * Guards the exits of a battle with one flag and passes the outcome to the scene manager. TryBegin
 * closes the exits until Cancel opens them again.
 */
#include "game/battle/battle_exit.h"

#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/wallet.h"

namespace petloom {

void BattleExit::AddButton(engine::Button& b) { buttons_.emplace_back(&b); }

void BattleExit::SetButtons(bool on) {
  // Buttons are held by handle, so one destroyed before the battle ends is skipped.
  for (auto& r : buttons_)
    if (engine::Button* b = r.get()) b->interactable = on;
}

bool BattleExit::TryBegin() {
  if (begun_) return false;
  begun_ = true;
  SetButtons(false);
  return true;
}

void BattleExit::Cancel() {
  begun_ = false;
  SetButtons(true);
}

void BattleExit::Unload(std::uint8_t battleStatus) {
  if (!SingletonSceneManager::HasInstance()) {
    engine::Log::warn("BattleExit: no scene manager; the battle cannot hand its outcome back");
    return;
  }
  SingletonSceneManager* m = SingletonSceneManager::Instance();
  // The outcome is set before the unload is asked for, so it is already there for whatever the
  // unload triggers.
  m->battleStatus = battleStatus;
  m->UnloadAdditivePokemonScene();
}

void BattleExit::Reload() {
  if (!SingletonSceneManager::HasInstance()) {
    engine::Log::warn("BattleExit: no scene manager; the battle cannot be replayed");
    return;
  }
  SingletonSceneManager::Instance()->ReloadAdditivePokemonScene();
}

void PayBattleCoins(int coins) { Wallet::AddCoin(coins); }

void grantAfterReward(int coins) { Wallet::AddCoinGranted(coins); }

}  // namespace petloom
