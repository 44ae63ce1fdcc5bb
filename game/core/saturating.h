#pragma once
// Arithmetic for the counters the game stores as 32-bit ints (level, arena level,
// ranking, money, keys, mission progress). Every result stays inside [lo, hi]
// (by default 0..INT32_MAX) instead of wrapping: a player on the last level stays
// on it, a huge reward stops at the top, a price above the balance stops at 0.
// The work is done in 64 bits with the inputs bounded first, so no step overflows.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace petloom::saturating {

inline constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();

// `v` clamped to [lo, hi]; an empty range (lo > hi) gives lo.
constexpr int Clamp(std::int64_t v, int lo = 0, int hi = static_cast<int>(kIntMax)) {
  if (lo > hi) return lo;
  return static_cast<int>(std::clamp<std::int64_t>(v, lo, hi));
}

// current + delta, clamped to [lo, hi].
constexpr int Add(std::int64_t current, std::int64_t delta, int lo = 0, int hi = static_cast<int>(kIntMax)) {
  // Far beyond any int32 yet far from int64 overflow, so the sum itself is exact.
  constexpr std::int64_t bound = (std::int64_t{1} << 62) - 1;
  return Clamp(std::clamp(current, -bound, bound) + std::clamp(delta, -bound, bound), lo, hi);
}

// current + 1 for a counter that only grows; the top value stays where it is.
constexpr int Increment(int current) { return Add(current, 1); }

// a * b, clamped to [0, INT32_MAX] (a total times a multiplier).
constexpr int Multiply(std::int64_t a, std::int64_t b) {
  if (a == 0 || b == 0 || (a < 0) != (b < 0)) return 0;
  const std::uint64_t ua = a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
  const std::uint64_t ub = b < 0 ? 0 - static_cast<std::uint64_t>(b) : static_cast<std::uint64_t>(b);
  if (ua > static_cast<std::uint64_t>(kIntMax) / ub) return static_cast<int>(kIntMax);
  return static_cast<int>(ua * ub);
}

// later - earlier over the whole int32 range (a gain that may be negative).
constexpr int Difference(std::int64_t later, std::int64_t earlier) {
  return Add(later, -std::clamp(earlier, kIntMin, kIntMax), static_cast<int>(kIntMin), static_cast<int>(kIntMax));
}

}  // namespace petloom::saturating
