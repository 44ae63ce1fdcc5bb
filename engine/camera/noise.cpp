#include "engine/camera/noise.h"

#include <cmath>

namespace engine {

namespace {
// Integer hash (a few xorshift-multiply rounds) mapped to a gradient in [-1, 1].
float gradient(std::int64_t i, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u ^ (seed * 0x85EBCA77u + 0x27D4EB2Fu);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h) / 4294967295.0f * 2.0f - 1.0f;
}
}  // namespace

float smoothNoise(float x, std::uint32_t seed) {
  if (!std::isfinite(x)) return 0.0f;
  const float fl = std::floor(x);
  const std::int64_t i = static_cast<std::int64_t>(fl);
  const float f = x - fl;
  const float g0 = gradient(i, seed), g1 = gradient(i + 1, seed);
  const float v0 = g0 * f, v1 = g1 * (f - 1.0f);
  const float s = f * f * (3.0f - 2.0f * f);
  // Gradient noise peaks near 0.5 in magnitude; scale to about [-1, 1].
  const float v = (v0 + (v1 - v0) * s) * 2.0f;
  return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace engine
