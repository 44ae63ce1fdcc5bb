/*
 * Converts seconds to a span, saturating at the extremes, and pads numbers with zeros.
 */
#include "engine/device/time_span.h"

#include <cmath>

namespace engine {

TimeSpan TimeSpan::fromSeconds(double s) {
  if (!std::isfinite(s)) return TimeSpan();
  const double ticks = std::round(s * kTicksPerSecond);
  // The limit lies just inside the 64-bit range, so the cast below cannot overflow.
  if (ticks >= 9.2e18) return TimeSpan(INT64_MAX);
  if (ticks <= -9.2e18) return TimeSpan(INT64_MIN);
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

std::string padded(std::int64_t value, int digits) {
  const bool negative = value < 0;
  // Magnitude as unsigned so INT64_MIN works.
  std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string body = std::to_string(mag);
  // The sign is not counted in the width: -5 in two digits is "-05".
  if (static_cast<int>(body.size()) < digits) body.insert(0, static_cast<size_t>(digits) - body.size(), '0');
  return negative ? "-" + body : body;
}

}  // namespace engine
