/*
 * Changes the coin and key balances kept by PreferencesManager. Each add reads the balance,
 * combines it with the 64-bit delta through SaturatingAdd, stores the result and returns it; the
 * Granted forms store through SetIntDurable instead. Spending checks the balance, then adds the
 * negated amount.
 */
#include "game/data/wallet.h"

#include <algorithm>

#include "game/core/advanced_observer.h"
#include "game/data/preferences_manager.h"

namespace petloom {

int Wallet::Coin() { return PreferencesManager::Coin(); }

int Wallet::AddCoin(std::int64_t delta) {
  const int next = SaturatingAdd(Coin(), delta);
  PreferencesManager::SetCoin(next);
  return next;
}

int Wallet::AddCoinGranted(std::int64_t delta) {
  const int next = SaturatingAdd(Coin(), delta);
  PreferencesManager::SetIntDurable(PreferencesManager::COIN_KEY_PREF, next);
  return next;
}

int Wallet::AddCoinAndShow(std::int64_t delta, const HUDEvent& show) {
  const int next = AddCoin(delta);
  AdvancedObserver::TriggerEvent(show);
  return next;
}

bool Wallet::CanAfford(std::int64_t price) { return price <= Coin(); }

bool Wallet::TrySpendCoin(std::int64_t price) {
  // The sign test is needed because a price of -50 passes CanAfford and would add 50 coins; with
  // 100 coins, a price of 30 leaves 70.
  if (price < 0 || !CanAfford(price)) return false;
  AddCoin(-price);
  return true;
}

int Wallet::Keys() { return PreferencesManager::ReadAtLeast(PreferencesManager::KEY_KEY_PREF, 0, 0); }

int Wallet::AddKeys(std::int64_t delta) {
  const int next = SaturatingAdd(Keys(), delta);
  PreferencesManager::SetPlayerKey(next);
  return next;
}

int Wallet::AddKeysGranted(std::int64_t delta) {
  const int next = SaturatingAdd(Keys(), delta);
  PreferencesManager::SetIntDurable(PreferencesManager::KEY_KEY_PREF, next);
  return next;
}

bool Wallet::TrySpendKeys(std::int64_t count) {
  if (count < 0 || count > Keys()) return false;
  // With count known to lie within 0..Keys(), negating it cannot overflow.
  AddKeys(-count);
  return true;
}

}  // namespace petloom
