#pragma once
// A seeded random source (PCG32: 64-bit state, 32-bit output), the same sequence on
// every platform for the same seed. Two process-wide streams: gameplay draws and
// visual draws (shakes, noise, particles), so visual randomness never shifts the
// seeded gameplay sequence.
#include <cstdint>
#include <span>
#include <utility>

namespace engine {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0, std::uint64_t stream = 0) { this->seed(seed, stream); }
  void seed(std::uint64_t seed, std::uint64_t stream = 0);

  std::uint32_t nextU32();
  // Uniform in [0, bound) without bias; 0 when bound is 0.
  std::uint32_t below(std::uint32_t bound);

  // Integer in [minIncl, maxExcl); returns minIncl when maxExcl <= minIncl.
  int range(int minIncl, int maxExcl);
  // Float in [lo, hi], both ends reachable.
  float range(float lo, float hi);
  // Float in [0, 1].
  float value01();
  bool chance(float probability) { return value01() < probability; }
  // Index drawn with probability proportional to its weight; negative or non-finite
  // weights count as 0. Returns -1 when no weight is positive.
  int weightedIndex(std::span<const float> weights);

  template <class T>
  void shuffle(std::span<T> items) {
    for (size_t i = items.size(); i > 1; --i) {
      const size_t j = below(static_cast<std::uint32_t>(i));
      using std::swap;
      swap(items[i - 1], items[j]);
    }
  }

  static Rng& gameplay();
  static Rng& visual();
  // Seeds both process streams from one number (--seed).
  static void seedAll(std::uint64_t seed);
  // Seeds both from the system's entropy source and returns the seed used.
  static std::uint64_t seedAllFromEntropy();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 1;
};

}  // namespace engine
