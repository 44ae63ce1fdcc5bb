/*
 * Maps a value linearly from one range to another, with or without keeping the result inside the
 * target range.
 */
#include "game/core/math_extension.h"

#include <algorithm>

namespace petloom {

float MathExtension::Remap(float f, float fromMin, float fromMax, float toMin, float toMax) {
  const float span = fromMax - fromMin;
  if (span == 0.0f) return toMin;
  // Not clamped: 15 from 0..10 to 0..100 gives 1.5 * 100 + 0 = 150, where RemapClamp gives 100.
  return (f - fromMin) / span * (toMax - toMin) + toMin;
}

float MathExtension::RemapClamp(float f, float fromMin, float fromMax, float toMin, float toMax) {
  const float span = fromMax - fromMin;
  if (span == 0.0f) return toMin;
  const float t = std::clamp((f - fromMin) / span, 0.0f, 1.0f);
  return t * (toMax - toMin) + toMin;
}

}  // namespace petloom
