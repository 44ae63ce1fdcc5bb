#pragma once
// Changes of money, keys and other stored counters. All arithmetic is 64-bit and the
// result saturates to [0, INT32_MAX], so a large reward never wraps negative and a
// price above the balance never leaves a negative balance.
// Callers raise the display update themselves after the store was written.
#include <cstdint>

namespace petloom {

class Wallet {
 public:
  static constexpr std::int64_t kMax = 2147483647;

  // v clamped to [0, INT32_MAX].
  static int Saturate(std::int64_t v);
  // current + delta, saturated; the sum itself cannot overflow (64-bit, inputs clamped).
  static int SaturatingAdd(std::int64_t current, std::int64_t delta);
  // a * b, saturated (totals times a multiplier).
  static int SaturatingMultiply(std::int64_t a, std::int64_t b);

  // Money (the stored "coin").
  static int Coin();
  static int AddCoin(std::int64_t delta);  // returns the new balance
  static bool CanAfford(std::int64_t price);
  // Takes `price` when the balance covers it; false (nothing taken) otherwise.
  static bool TrySpendCoin(std::int64_t price);

  // Keys (the stored "player_key"); a stored negative reads as 0.
  static int Keys();
  static int AddKeys(std::int64_t delta);
  static bool TrySpendKeys(std::int64_t count);
};

}  // namespace petloom
