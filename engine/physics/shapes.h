#pragma once
// World-space contact shapes and the overlap tests between them.
// Boxes are oriented (axes from the object's rotation); capsules are a segment
// swept by a radius.
#include "engine/math/types.h"

namespace engine {

struct Aabb {
  vec3 min{0.0f}, max{0.0f};
  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  void translate(vec3 d) {
    min += d;
    max += d;
  }
};

struct WorldShape {
  enum class Kind { Sphere, Capsule, Box };
  Kind kind = Kind::Sphere;
  vec3 center{0.0f};    // sphere and box centre, capsule midpoint
  float radius = 0.0f;  // sphere and capsule
  vec3 a{0.0f}, b{0.0f};  // capsule segment ends
  mat3 axes{1.0f};      // box axes (unit columns)
  vec3 half{0.0f};      // box half extents along its axes

  static WorldShape sphere(vec3 c, float r);
  static WorldShape capsule(vec3 a, vec3 b, float r);
  static WorldShape box(vec3 c, const mat3& axes, vec3 half);
  void translate(vec3 d);
};

Aabb bounds(const WorldShape& s);

// How to push `a` out of `b`: move a by normal * depth.
struct Penetration {
  vec3 normal{0.0f, 1.0f, 0.0f};
  float depth = 0.0f;
};

// True when the shapes overlap (touching is not overlapping); fills `out` if given.
bool penetration(const WorldShape& a, const WorldShape& b, Penetration* out = nullptr);
inline bool overlaps(const WorldShape& a, const WorldShape& b) { return penetration(a, b, nullptr); }

// The point of the shape (surface or inside) closest to p.
vec3 closestPoint(const WorldShape& s, vec3 p);
// Outward unit normal at a surface point of the shape.
vec3 surfaceNormal(const WorldShape& s, vec3 surfacePoint);

// Closest point of segment [a, b] to p, as the segment parameter in [0, 1].
float closestOnSegment(vec3 a, vec3 b, vec3 p);

}  // namespace engine
