/*
 * Sweeps a sphere against one shape by treating its centre as a ray and growing the shape by the
 * sphere's radius. sweepSphere picks the ray test by kind, then places the centre at the hit
 * distance and finds the touched point on the original, ungrown shape. Boxes are solved in their
 * own space and fall back on rayCapsule for rounded edges, which in turn uses raySphere for its
 * ends.
 */
#include "engine/physics/sweep.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<float> raySphere(vec3 o, vec3 d, vec3 c, float r) {
  vec3 m = o - c;
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  // Outside and heading away, so both roots lie behind the origin.
  if (cc > 0.0f && b > 0.0f) return std::nullopt;
  float disc = b * b - cc;
  if (disc < 0.0f) return std::nullopt;
  // The nearer root for unit d: starting 5 from the centre and heading at it with r 1, b is -5, cc
  // 24, disc 1 and t 4. An origin inside gives a negative root, raised to 0.
  return std::max(0.0f, -b - std::sqrt(disc));
}

std::optional<float> rayCapsule(vec3 o, vec3 d, vec3 a, vec3 b, float r) {
  std::optional<float> best;
  auto keep = [&](std::optional<float> t) {
    if (t && (!best || *t < *best)) best = t;
  };
  keep(raySphere(o, d, a, r));
  keep(raySphere(o, d, b, r));
  vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  if (len2 > 1e-12f) {
    vec3 m = o - a;
    // Removing the part along ab leaves a ray against a circle, the cylinder seen end on.
    vec3 dp = d - ab * (glm::dot(d, ab) / len2);
    vec3 mp = m - ab * (glm::dot(m, ab) / len2);
    float qa = glm::dot(dp, dp), qb = 2.0f * glm::dot(mp, dp), qc = glm::dot(mp, mp) - r * r;
    if (qa > 1e-12f) {
      float disc = qb * qb - 4.0f * qa * qc;
      if (disc >= 0.0f) {
        float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
        if (t >= 0.0f) {
          float s = glm::dot(o + d * t - a, ab) / len2;
          // The cylinder is endless; hits beyond the segment's ends are left to the end spheres.
          if (s >= 0.0f && s <= 1.0f) keep(t);
        }
      }
    }
  }
  return best;
}

namespace {

// Sphere against an oriented box: the box grown by the radius, with rounded
// edges and corners. Entering through a face region is final; otherwise the
// first of the twelve edge capsules decides (corners are their end spheres).
std::optional<float> sweepBox(const WorldShape& box, vec3 o, vec3 d, float r) {
  mat3 toLocal = glm::transpose(box.axes);
  // The axes are orthonormal, so ld keeps its length and t is the same distance in world space.
  vec3 lo = toLocal * (o - box.center), ld = toLocal * d;
  vec3 h = box.half + vec3(r);
  float tEnter = -1e30f, tExit = 1e30f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(ld[i]) < 1e-12f) {
      if (lo[i] < -h[i] || lo[i] > h[i]) return std::nullopt;
      continue;
    }
    float t1 = (-h[i] - lo[i]) / ld[i], t2 = (h[i] - lo[i]) / ld[i];
    if (t1 > t2) std::swap(t1, t2);
    tEnter = std::max(tEnter, t1);
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return std::nullopt;
  }
  if (tExit < 0.0f) return std::nullopt;
  if (tEnter >= 0.0f) {
    vec3 p = lo + ld * tEnter;
    int outside = 0;
    const float eps = 1e-5f * (1.0f + r);
    for (int i = 0; i < 3; ++i)
      if (std::fabs(p[i]) > box.half[i] + eps) ++outside;
    // With half (1, 1, 1) and r 0.5, entry at (1.5, 0.2, 0) is beyond one face and final; (1.5,
    // 1.3, 0) is beyond two, where the grown box has a square edge but the true one is round.
    if (outside <= 1 || r <= 0.0f) return tEnter;
  }
  if (r <= 0.0f) return std::nullopt;
  std::optional<float> best;
  for (int axis = 0; axis < 3; ++axis) {
    int j = (axis + 1) % 3, k = (axis + 2) % 3;
    for (int sj = -1; sj <= 1; sj += 2)
      for (int sk = -1; sk <= 1; sk += 2) {
        vec3 a(0.0f), b(0.0f);
        a[axis] = -box.half[axis];
        b[axis] = box.half[axis];
        a[j] = b[j] = sj * box.half[j];
        a[k] = b[k] = sk * box.half[k];
        auto t = rayCapsule(lo, ld, a, b, r);
        if (t && (!best || *t < *best)) best = t;
      }
  }
  return best;
}

}  // namespace

std::optional<SweepHit> sweepSphere(const WorldShape& shape, vec3 origin, vec3 dir, float radius, float maxDistance) {
  std::optional<float> t;
  switch (shape.kind) {
    case WorldShape::Kind::Sphere:
      t = raySphere(origin, dir, shape.center, shape.radius + radius);
      break;
    case WorldShape::Kind::Capsule:
      t = rayCapsule(origin, dir, shape.a, shape.b, shape.radius + radius);
      break;
    case WorldShape::Kind::Box:
      t = sweepBox(shape, origin, dir, radius);
      break;
  }
  if (!t || *t > maxDistance) return std::nullopt;
  vec3 c = origin + dir * *t;
  vec3 point = closestPoint(shape, c);
  vec3 n = c - point;
  float len = glm::length(n);
  // For a plain ray the centre lies on the surface itself, so c - point has no usable direction.
  n = len > 1e-5f ? n / len : surfaceNormal(shape, point);
  return SweepHit{*t, point, n};
}

}  // namespace engine
