#pragma once
// Sweeping a sphere (radius 0: a ray) along a line against one shape.
#include <optional>

#include "engine/physics/shapes.h"

namespace engine {

struct SweepHit {
  float distance;  // travel of the sphere's centre until it first touches
  vec3 point;      // the touched point on the shape's surface
  vec3 normal;     // outward surface normal there
};

// origin outside the shape (by more than radius); dir unit length.
std::optional<SweepHit> sweepSphere(const WorldShape& shape, vec3 origin, vec3 dir, float radius, float maxDistance);

// First t >= 0 where the ray enters a sphere / capsule of radius r; none when it misses.
std::optional<float> raySphere(vec3 origin, vec3 dir, vec3 center, float r);
std::optional<float> rayCapsule(vec3 origin, vec3 dir, vec3 a, vec3 b, float r);

}  // namespace engine
