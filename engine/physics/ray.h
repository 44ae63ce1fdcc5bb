#pragma once
// A ray and a plane, and where they meet. A plane is the set of points p with
// dot(normal, p) + d = 0; a ray meets it only in front of its origin (t > 0).
#include "engine/math/types.h"

namespace engine {

struct Ray {
  vec3 origin{0.0f};
  vec3 dir{0.0f, 0.0f, 1.0f};  // unit length for distances to be in world units
  vec3 point(float t) const { return origin + dir * t; }
};

struct Plane {
  vec3 normal{0.0f, 1.0f, 0.0f};
  float d = 0.0f;

  // The plane through `point` facing `normal` (normalised here).
  static Plane fromPointNormal(vec3 point, vec3 normal);
  float signedDistance(vec3 p) const { return glm::dot(normal, p) + d; }
  // True with the distance along the ray when the ray meets the plane at t > 0.
  // Parallel rays and planes behind the origin give false (t is then left as is).
  bool raycast(const Ray& ray, float& t) const;
};

}  // namespace engine
