#pragma once
// A flat walkable floor: a convex polygon in the object's local XZ plane at a local
// height. Agents' destinations are clamped into it.
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class NavFloor : public Component {
 public:
  std::vector<vec2> polygon;  // convex, local (x, z), either winding
  float height = 0.0f;        // local y of the floor

  // Convenience: an axis-aligned rectangle centred on the object.
  void setRectangle(float width, float depth);

  // Inside (or on the edge of) the polygon, seen from above.
  bool contains(vec3 world) const;
  // The nearest point of the floor to `world` seen from above, at the floor's height.
  // A floor without vertices clamps nothing (only the height is applied).
  vec3 closestPoint(vec3 world) const;
  float worldHeight() const;

 private:
  vec3 vertex(std::size_t i) const;
};

}  // namespace engine
