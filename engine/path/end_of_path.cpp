/*
 * Maps a distance onto a path by clamping, wrapping or reflecting it, with 0 for a NaN distance or
 * a length that is not positive.
 */
#include "engine/path/end_of_path.h"

#include <algorithm>
#include <cmath>

namespace engine {

float applyEndOfPath(float d, float length, EndOfPath rule) {
  if (!(length > 0.0f) || std::isnan(d)) return 0.0f;
  switch (rule) {
    case EndOfPath::Loop: {
      // Exactly `length` stays at the end; fmod would send it to 0.
      if (d >= 0.0f && d <= length) return d;
      float r = std::fmod(d, length);
      return r < 0.0f ? r + length : r;
    }
    case EndOfPath::Reverse: {
      if (d >= 0.0f && d <= length) return d;
      float r = std::fmod(std::fabs(d), 2.0f * length);
      // With length 10, a distance of 13 gives 20 - 13 = 7.
      return r <= length ? r : 2.0f * length - r;
    }
    case EndOfPath::Stop:
    default:
      return std::clamp(d, 0.0f, length);
  }
}

}  // namespace engine
