#pragma once
// Changes of money and keys. The arithmetic is the shared counter arithmetic of
// game/core/saturating.h: results stay in [0, INT32_MAX], so a large reward never
// wraps negative and a price above the balance never leaves a negative balance.
// Money flows one way: whoever earns or spends it asks the wallet, the wallet writes
// the store, and only then raises the display update it was given (AddCoinAndShow), so
// a display that reads Coin() on that update already sees the new total. Everything
// that shows or reports money (the HUD's counter, the bot) reads it through Coin().
#include <cstdint>

#include "game/core/game_events.h"
#include "game/core/saturating.h"

namespace petloom {

class Wallet {
 public:
  static constexpr std::int64_t kMax = 2147483647;

  // v clamped to [0, INT32_MAX].
  static int Saturate(std::int64_t v) { return saturating::Clamp(v); }
  // current + delta, saturated.
  static int SaturatingAdd(std::int64_t current, std::int64_t delta) { return saturating::Add(current, delta); }
  // a * b, saturated (totals times a multiplier).
  static int SaturatingMultiply(std::int64_t a, std::int64_t b) { return saturating::Multiply(a, b); }

  // Money (the stored "coin").
  static int Coin();
  static int AddCoin(std::int64_t delta);  // returns the new balance
  // Money a player watched an advert or paid for: AddCoin with the store's durable
  // write, so the grant survives a power cut before it is shown.
  static int AddCoinGranted(std::int64_t delta);
  // AddCoin, then raises `show` (the HUDEvent that lets the display catch up).
  static int AddCoinAndShow(std::int64_t delta, const HUDEvent& show);
  static bool CanAfford(std::int64_t price);
  // Takes `price` when the balance covers it; false (nothing taken) otherwise.
  static bool TrySpendCoin(std::int64_t price);

  // Keys (the stored "player_key"); a stored negative reads as 0.
  static int Keys();
  static int AddKeys(std::int64_t delta);
  // Keys a player earned (a claimed reward): AddKeys with the durable write.
  static int AddKeysGranted(std::int64_t delta);
  static bool TrySpendKeys(std::int64_t count);
};

}  // namespace petloom
