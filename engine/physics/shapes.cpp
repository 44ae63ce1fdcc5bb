/*
 * Overlap tests between spheres, capsules and oriented boxes, plus the bounds, closest point and
 * surface normal of a single shape. penetration picks a test from the two kinds: a capsule is
 * replaced by a sphere at one chosen point of its segment, so pairs with a sphere or capsule end
 * in sphereSphere or sphereBox, and box against box uses separating axes. The normal points the
 * way a must move to leave b, whichever order the test ran in. No state is kept between calls, and
 * the caller's Penetration is written only on a hit.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool sphereSphere(vec3 ca, float ra, vec3 cb, float rb, Penetration* out) {
  vec3 d = ca - cb;
  float r = ra + rb;
  float d2 = glm::dot(d, d);
  if (d2 >= r * r) return false;
  if (out) {
    float dist = std::sqrt(d2);
    // Coincident centres give no direction, so up is used and the depth is practically the full r.
    out->normal = dist > 1e-7f ? d / dist : vec3(0, 1, 0);
    out->depth = r - dist;
  }
  return true;
}

vec3 toBox(const WorldShape& box, vec3 p) { return glm::transpose(box.axes) * (p - box.center); }

// Signed distance from a point to a box: negative inside.
float boxSignedDistance(const WorldShape& box, vec3 p) {
  vec3 l = toBox(box, p);
  vec3 q = glm::clamp(l, -box.half, box.half);
  vec3 diff = l - q;
  float d2 = glm::dot(diff, diff);
  if (d2 > 0.0f) return std::sqrt(d2);
  // Inside the box the clamp changed nothing, so the nearest face gives the distance: half (1, 1,
  // 1) with l (0.8, 0, 0) returns -0.2.
  vec3 in = box.half - glm::abs(l);
  return -std::min(in.x, std::min(in.y, in.z));
}

bool sphereBox(vec3 c, float r, const WorldShape& box, Penetration* out) {
  vec3 l = toBox(box, c);
  vec3 q = glm::clamp(l, -box.half, box.half);
  vec3 diff = l - q;
  float d2 = glm::dot(diff, diff);
  if (d2 > 0.0f) {
    if (d2 >= r * r) return false;
    if (out) {
      float dist = std::sqrt(d2);
      out->normal = box.axes * (diff / dist);
      out->depth = r - dist;
    }
    return true;
  }
  if (out) {  // centre inside: out through the nearest face
    vec3 in = box.half - glm::abs(l);
    // The smallest gap wins, ties going to x, then y. With half (1, 1, 1), l (0.8, 0, 0) and r 0.5
    // the gap is 0.2 and the depth 0.7, which moves the centre to 1.5, where the sphere just
    // touches the face.
    int axis = in.x <= in.y && in.x <= in.z ? 0 : (in.y <= in.z ? 1 : 2);
    float sign = l[axis] >= 0.0f ? 1.0f : -1.0f;
    out->normal = box.axes[axis] * sign;
    out->depth = in[axis] + r;
  }
  return true;
}

// The segment point deepest in (or nearest to) the box: the signed distance is
// convex along the segment, so a ternary search finds it.
vec3 segmentPointNearestBox(vec3 a, vec3 b, const WorldShape& box) {
  float lo = 0.0f, hi = 1.0f;
  // Each round keeps two thirds of the range, so 40 rounds narrow it to about 1e-7 of the segment.
  for (int i = 0; i < 40; ++i) {
    float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
    if (boxSignedDistance(box, a + (b - a) * m1) <= boxSignedDistance(box, a + (b - a) * m2))
      hi = m2;
    else
      lo = m1;
  }
  return a + (b - a) * (0.5f * (lo + hi));
}

// Closest points between segments p1q1 and p2q2 (parameters s, t).
void closestSegmentSegment(vec3 p1, vec3 q1, vec3 p2, vec3 q2, vec3& c1, vec3& c2) {
  vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  constexpr float eps = 1e-12f;
  if (a <= eps && e <= eps) {
    c1 = p1;
    c2 = p2;
    return;
  }
  if (a <= eps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= eps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2), denom = a * e - b * b;
      // For parallel segments denom is near zero and the division would be meaningless; s = 0
      // picks a start and t still follows from it.
      s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        // Clamping t fixes the second point at an end of its segment, so s is solved again for
        // that end: p2 here, q2 in the branch below.
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

bool boxBox(const WorldShape& a, const WorldShape& b, Penetration* out) {
  vec3 diff = a.center - b.center;
  float best = 1e30f;
  vec3 bestAxis(0, 1, 0);
  // Projects both boxes on one axis. A gap there proves them apart and ends boxBox; otherwise the
  // shallowest overlap so far is kept, with its axis turned towards a. Two aligned boxes of half
  // extent 1 with centres 1.5 apart along x overlap there by 1 + 1 - 1.5 = 0.5.
  auto test = [&](vec3 axis, float bias) {
    float len2 = glm::dot(axis, axis);
    if (len2 < 1e-10f) return true;  // parallel edges: covered by the face axes
    axis /= std::sqrt(len2);
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += a.half[i] * std::fabs(glm::dot(a.axes[i], axis));
      rb += b.half[i] * std::fabs(glm::dot(b.axes[i], axis));
    }
    float dist = glm::dot(diff, axis);
    float overlap = ra + rb - std::fabs(dist);
    if (overlap <= 0.0f) return false;
    if (overlap * bias < best) {
      best = overlap * bias;
      bestAxis = dist >= 0.0f ? axis : -axis;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(a.axes[i], 1.0f) || !test(b.axes[i], 1.0f)) return false;
  // Edge axes only win when clearly shallower, so resting boxes push out through faces.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!test(glm::cross(a.axes[i], b.axes[j]), 1.001f)) return false;
  if (out) {
    out->normal = bestAxis;
    out->depth = best;
    // Undo the bias on the winner if it was an edge axis (depth within 0.1 %).
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += a.half[i] * std::fabs(glm::dot(a.axes[i], bestAxis));
      rb += b.half[i] * std::fabs(glm::dot(b.axes[i], bestAxis));
    }
    out->depth = ra + rb - std::fabs(glm::dot(diff, bestAxis));
  }
  return true;
}

// Turns the normal round after a test that ran with its two shapes swapped; on a miss out stays
// untouched.
bool flipped(bool hit, Penetration* out) {
  if (hit && out) out->normal = -out->normal;
  return hit;
}

}  // namespace

WorldShape WorldShape::sphere(vec3 c, float r) {
  WorldShape s;
  s.kind = Kind::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}

WorldShape WorldShape::capsule(vec3 a, vec3 b, float r) {
  WorldShape s;
  s.kind = Kind::Capsule;
  s.a = a;
  s.b = b;
  s.center = 0.5f * (a + b);
  s.radius = r;
  return s;
}

WorldShape WorldShape::box(vec3 c, const mat3& axes, vec3 half) {
  WorldShape s;
  s.kind = Kind::Box;
  s.center = c;
  s.axes = axes;
  s.half = half;
  return s;
}

// Moves the fields of all kinds without a switch; a and b are read only for capsules, whose
// midpoint has to move with them.
void WorldShape::translate(vec3 d) {
  center += d;
  a += d;
  b += d;
}

Aabb bounds(const WorldShape& s) {
  switch (s.kind) {
    case WorldShape::Kind::Sphere:
      return {s.center - vec3(s.radius), s.center + vec3(s.radius)};
    case WorldShape::Kind::Capsule:
      return {glm::min(s.a, s.b) - vec3(s.radius), glm::max(s.a, s.b) + vec3(s.radius)};
    case WorldShape::Kind::Box:
    default: {
      vec3 ext(0.0f);
      // Each box axis adds its reach along the world axes. Half (2, 1, 1) turned 45 degrees about
      // z reaches (2 + 1) * 0.707, about 2.12, along x.
      for (int i = 0; i < 3; ++i) ext += glm::abs(s.axes[i]) * s.half[i];
      return {s.center - ext, s.center + ext};
    }
  }
}

float closestOnSegment(vec3 a, vec3 b, vec3 p) {
  vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A segment of no length gives 0, its end a, instead of dividing by zero. From (0, 0, 0) to (4,
  // 0, 0), the point (1, 3, 0) gives 4 / 16 = 0.25.
  return len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
}

bool penetration(const WorldShape& a, const WorldShape& b, Penetration* out) {
  using K = WorldShape::Kind;
  auto segPoint = [](const WorldShape& c, vec3 p) { return c.a + (c.b - c.a) * closestOnSegment(c.a, c.b, p); };
  switch (a.kind) {
    case K::Sphere:
      switch (b.kind) {
        case K::Sphere:
          return sphereSphere(a.center, a.radius, b.center, b.radius, out);
        case K::Capsule:
          return sphereSphere(a.center, a.radius, segPoint(b, a.center), b.radius, out);
        case K::Box:
          return sphereBox(a.center, a.radius, b, out);
      }
      break;
    case K::Capsule:
      switch (b.kind) {
        case K::Sphere:
          return sphereSphere(segPoint(a, b.center), a.radius, b.center, b.radius, out);
        case K::Capsule: {
          vec3 ca, cb;
          closestSegmentSegment(a.a, a.b, b.a, b.b, ca, cb);
          return sphereSphere(ca, a.radius, cb, b.radius, out);
        }
        case K::Box:
          return sphereBox(segmentPointNearestBox(a.a, a.b, b), a.radius, b, out);
      }
      break;
    case K::Box:
      switch (b.kind) {
        case K::Sphere:
        case K::Capsule:
          // Calls itself once with the shapes swapped, which lands in the sphere or capsule rows
          // above, so it cannot recurse further.
          return flipped(penetration(b, a, out), out);
        case K::Box:
          return boxBox(a, b, out);
      }
      break;
  }
  return false;
}

vec3 closestPoint(const WorldShape& s, vec3 p) {
  switch (s.kind) {
    case WorldShape::Kind::Sphere: {
      vec3 d = p - s.center;
      float len = glm::length(d);
      // Points inside come back unchanged, which also keeps a zero len out of the division.
      return len <= s.radius ? p : s.center + d * (s.radius / len);
    }
    case WorldShape::Kind::Capsule: {
      vec3 c = s.a + (s.b - s.a) * closestOnSegment(s.a, s.b, p);
      vec3 d = p - c;
      float len = glm::length(d);
      return len <= s.radius ? p : c + d * (s.radius / len);
    }
    case WorldShape::Kind::Box:
    default:
      return s.center + s.axes * glm::clamp(toBox(s, p), -s.half, s.half);
  }
}

vec3 surfaceNormal(const WorldShape& s, vec3 point) {
  vec3 n(0, 1, 0);
  switch (s.kind) {
    case WorldShape::Kind::Sphere:
      n = point - s.center;
      break;
    case WorldShape::Kind::Capsule:
      n = point - (s.a + (s.b - s.a) * closestOnSegment(s.a, s.b, point));
      break;
    case WorldShape::Kind::Box: {
      vec3 l = toBox(s, point);
      int axis = 0;
      float best = -1e30f;
      for (int i = 0; i < 3; ++i) {
        // Distances are compared relative to the half extent, so a long box does not favour its
        // long axis: half (4, 1, 1) with l (3, 1, 0) gives 0.75, 1 and 0, and the y face wins. A
        // flat axis wins outright.
        float f = s.half[i] > 0.0f ? std::fabs(l[i]) / s.half[i] : 1e30f;
        if (f > best) {
          best = f;
          axis = i;
        }
      }
      n = s.axes[axis] * (l[axis] >= 0.0f ? 1.0f : -1.0f);
      break;
    }
  }
  float len = glm::length(n);
  return len > 1e-12f ? n / len : vec3(0, 1, 0);
}

}  // namespace engine
