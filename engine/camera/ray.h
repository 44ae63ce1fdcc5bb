#pragma once
// A half-line from an origin along a unit direction.
#include "engine/math/types.h"

namespace engine {

struct Ray {
  vec3 origin{0.0f};
  vec3 direction{0.0f, 0.0f, 1.0f};
  vec3 at(float t) const { return origin + direction * t; }
};

}  // namespace engine
