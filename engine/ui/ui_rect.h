#pragma once
// An axis-aligned rectangle (min corner + size), in canvas units or screen pixels.
#include <algorithm>

#include "engine/math/types.h"

namespace engine {

struct UiRect {
  vec2 min{0.0f};
  vec2 size{0.0f};

  vec2 max() const { return min + size; }
  vec2 center() const { return min + size * 0.5f; }
  bool contains(vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  static UiRect fromCorners(vec2 a, vec2 b) {
    vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo, hi - lo};
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace engine
