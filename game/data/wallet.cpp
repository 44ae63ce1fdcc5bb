#include "game/data/wallet.h"

#include <algorithm>

#include "game/data/preferences_manager.h"

namespace petloom {
namespace {
// Far beyond any real counter yet far from int64 overflow, so sums stay exact.
constexpr std::int64_t kInputLimit = std::int64_t{1} << 62;
std::int64_t bound(std::int64_t v) { return std::clamp(v, -kInputLimit, kInputLimit); }
}  // namespace

int Wallet::Saturate(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, kMax)); }

int Wallet::SaturatingAdd(std::int64_t current, std::int64_t delta) {
  return Saturate(bound(current) + bound(delta));
}

int Wallet::SaturatingMultiply(std::int64_t a, std::int64_t b) {
  if (a == 0 || b == 0) return 0;
  if ((a < 0) != (b < 0)) return 0;
  const std::uint64_t ua = a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
  const std::uint64_t ub = b < 0 ? 0 - static_cast<std::uint64_t>(b) : static_cast<std::uint64_t>(b);
  if (ua > static_cast<std::uint64_t>(kMax) / ub) return static_cast<int>(kMax);
  return Saturate(static_cast<std::int64_t>(ua * ub));
}

int Wallet::Coin() { return PreferencesManager::Coin(); }

int Wallet::AddCoin(std::int64_t delta) {
  const int next = SaturatingAdd(Coin(), delta);
  PreferencesManager::SetCoin(next);
  return next;
}

bool Wallet::CanAfford(std::int64_t price) { return price <= Coin(); }

bool Wallet::TrySpendCoin(std::int64_t price) {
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

bool Wallet::TrySpendKeys(std::int64_t count) {
  if (count < 0 || count > Keys()) return false;
  AddKeys(-count);
  return true;
}

}  // namespace petloom
