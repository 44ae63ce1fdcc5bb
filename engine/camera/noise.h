#pragma once
// Deterministic smooth 1D noise for camera shake: a pure function of its input and
// seed, so camera noise never draws from the gameplay random stream.
#include <cstdint>

namespace engine {

// Smooth gradient noise in [-1, 1]; 0 at every integer x, continuous first derivative.
float smoothNoise(float x, std::uint32_t seed);

}  // namespace engine
