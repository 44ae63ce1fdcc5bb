/*
 * Tests and clamps world points against a convex polygon as seen from above. Vertices are
 * transformed to world space on each query, so moving the object moves the floor with nothing to
 * refresh. Clamping returns an inside point at floor height, and otherwise the nearest point on
 * the edges.
 */
#include "engine/nav/nav_floor.h"

#include <limits>

#include "engine/scene/transform.h"

namespace engine {

namespace {
float cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

// A segment of almost no length counts as its first point, which avoids dividing by zero.
vec2 closestOnSegment(vec2 p, vec2 a, vec2 b) {
  const vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  if (len2 <= 1e-12f) return a;
  const float t = glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}
}  // namespace

void NavFloor::setRectangle(float width, float depth) {
  const float hx = width * 0.5f, hz = depth * 0.5f;
  polygon = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
}

vec3 NavFloor::vertex(std::size_t i) const { return transform().transformPoint(vec3(polygon[i].x, height, polygon[i].y)); }

float NavFloor::worldHeight() const { return transform().transformPoint(vec3(0.0f, height, 0.0f)).y; }

bool NavFloor::contains(vec3 world) const {
  const std::size_t n = polygon.size();
  if (n < 3) return false;
  const vec2 p(world.x, world.z);
  // The first edge that is not in line with the point sets the sign; a later edge with the
  // opposite sign puts the point outside. Comparing signs is what allows either winding.
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const vec3 a3 = vertex(i), b3 = vertex((i + 1) % n);
    const vec2 a(a3.x, a3.z), b(b3.x, b3.z);
    const float c = cross2(b - a, p - a);
    if (std::abs(c) <= 1e-6f) continue;  // on this edge's line
    const int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

vec3 NavFloor::closestPoint(vec3 world) const {
  const float y = worldHeight();
  const std::size_t n = polygon.size();
  // Must come before vertex(0) is read below, which needs at least one vertex.
  if (n == 0) return vec3(world.x, y, world.z);
  if (contains(world)) return vec3(world.x, y, world.z);
  const vec2 p(world.x, world.z);
  vec2 best(vertex(0).x, vertex(0).z);
  float bestD = std::numeric_limits<float>::max();
  // One or two vertices also work: contains() rejects them, and the edges shrink to a point or a
  // segment.
  for (std::size_t i = 0; i < n; ++i) {
    const vec3 a3 = vertex(i), b3 = vertex((i + 1) % n);
    const vec2 c = closestOnSegment(p, vec2(a3.x, a3.z), vec2(b3.x, b3.z));
    const float d = glm::dot(c - p, c - p);
    if (d < bestD) {
      bestD = d;
      best = c;
    }
  }
  return vec3(best.x, y, best.y);
}

}  // namespace engine
