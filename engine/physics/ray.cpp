/*
 * Plane construction, and ray-plane intersection by dividing signed distance by the rate of
 * approach.
 */
#include "engine/physics/ray.h"

#include <cmath>

namespace engine {

Plane Plane::fromPointNormal(vec3 point, vec3 normal) {
  float len = glm::length(normal);
  // A normal too short to normalise becomes up, keeping n unit length.
  vec3 n = len > 1e-12f ? normal / len : vec3(0, 1, 0);
  return Plane{n, -glm::dot(n, point)};
}

bool Plane::raycast(const Ray& ray, float& t) const {
  float denom = glm::dot(normal, ray.dir);
  if (std::fabs(denom) < 1e-12f) return false;
  float hit = -signedDistance(ray.origin) / denom;
  if (!(hit > 0.0f) || !std::isfinite(hit)) return false;
  t = hit;
  return true;
}

}  // namespace engine
