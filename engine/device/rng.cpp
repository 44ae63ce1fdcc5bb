/*
 * Generates random numbers, with every draw built on nextU32, which advances the state once. The
 * two process streams share a seed but differ in their increment, so they give separate sequences.
 * Draws must keep their order and number for a seeded run to repeat.
 */
#include "engine/device/rng.h"

#include <cmath>
#include <random>

namespace engine {
namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kGameplayStream = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kVisualStream = 0xD1B54A32D192ED03ull;
}  // namespace

void Rng::seed(std::uint64_t seed, std::uint64_t stream) {
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  inc_ = (stream << 1u) | 1u;
  nextU32();
  state_ += seed;
  nextU32();
}

std::uint32_t Rng::nextU32() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask keeps the left shift at 0 instead of an undefined 32 when `rot` is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t Rng::below(std::uint32_t bound) {
  if (bound == 0) return 0;
  // Reject the low values that would make some results more likely than others.
  const std::uint32_t threshold = (0u - bound) % bound;
  // For bound 10 the threshold is 2^32 mod 10 = 6, so 0 to 5 are drawn again and the values left
  // divide evenly by ten.
  for (;;) {
    const std::uint32_t r = nextU32();
    if (r >= threshold) return r % bound;
  }
}

int Rng::range(int minIncl, int maxExcl) {
  if (maxExcl <= minIncl) return minIncl;
  // Widened first because the distance between two ints can exceed an int.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExcl) - minIncl);
  return static_cast<int>(static_cast<std::int64_t>(minIncl) + below(span));
}

float Rng::value01() {
  // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable and exact in float.
  constexpr float kScale = 1.0f / 16777215.0f;
  return static_cast<float>(nextU32() >> 8) * kScale;
}

float Rng::range(float lo, float hi) {
  const float t = value01();
  const float v = lo + (hi - lo) * t;
  // Guard the ends against rounding.
  const float a = lo < hi ? lo : hi;
  const float b = lo < hi ? hi : lo;
  return v < a ? a : (v > b ? b : v);
}

int Rng::weightedIndex(std::span<const float> weights) {
  double total = 0.0;
  int last = -1;
  for (size_t i = 0; i < weights.size(); ++i) {
    const float w = weights[i];
    if (std::isfinite(w) && w > 0.0f) {
      total += w;
      last = static_cast<int>(i);
    }
  }
  if (last < 0) return -1;
  // [0, total): 32 random bits over 2^32.
  const double r = static_cast<double>(nextU32()) * (1.0 / 4294967296.0) * total;
  double cumulative = 0.0;
  for (size_t i = 0; i < weights.size(); ++i) {
    const float w = weights[i];
    if (!(std::isfinite(w) && w > 0.0f)) continue;
    cumulative += w;
    // Weights {1, 0, 3} total 4; r = 2.5 passes the first sum, 1, and stops at 4, giving index 2.
    if (r < cumulative) return static_cast<int>(i);
  }
  // Falls back to the last positive weight should rounding leave `r` unmatched.
  return last;
}

Rng& Rng::gameplay() {
  static Rng rng(0, kGameplayStream);
  return rng;
}

Rng& Rng::visual() {
  static Rng rng(0, kVisualStream);
  return rng;
}

void Rng::seedAll(std::uint64_t seed) {
  gameplay().seed(seed, kGameplayStream);
  visual().seed(seed, kVisualStream);
}

std::uint64_t Rng::seedAllFromEntropy() {
  std::random_device rd;
  const std::uint64_t seed = (static_cast<std::uint64_t>(rd()) << 32) | rd();
  seedAll(seed);
  return seed;
}

}  // namespace engine
