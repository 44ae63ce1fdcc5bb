/*
 * Interpolates, wraps and steps scalars, angles, vectors and rotations without keeping state;
 * smoothing speed lives in a variable the caller passes back on each call. Wrapping underlies the
 * angle helpers: they reduce a difference to the shorter way round, then hand it to the plain
 * scalar versions. Angles are in degrees, except for the vector form of rotateTowards, which takes
 * radians.
 */
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace engine::mathf {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0.
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
// Using floor makes negative input wrap upward: repeat(-30, 360) is -30 + 360 = 330. The clamp
// catches rounding just outside the range. The length must be above zero.
float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Folds a wrap of twice the length: pingPong(7, 5) gives 5 - |7 - 5| = 3.
float pingPong(float t, float length) {
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// From 10 to 350 the wrapped difference is 340, which becomes -20; from 350 to 10 it is 20.
float deltaAngle(float a, float b) {
  float d = repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float c, float t, float maxDelta) {
  if (std::fabs(t - c) <= maxDelta) return t;
  return c + (t > c ? maxDelta : -maxDelta);
}

// The result is not wrapped: from 350 toward 10 by at most 15, the goal becomes 370 and the answer
// 365. Only when the target is within reach is t returned as given.
float moveTowardsAngle(float c, float t, float maxDelta) {
  float d = deltaAngle(c, t);
  if (-maxDelta < d && d < maxDelta) return t;
  return moveTowards(c, c + d, maxDelta);
}

// Keep one velocity variable per smoothed value and pass it in unchanged on the next call. The
// factor k approximates exp(-x), which keeps the step stable for large dt.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * k;
  float out = target + (change + temp) * k;
  // Overshoot guard: never pass the target.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = dt > 0 ? (out - original) / dt : 0.0f;
  }
  return out;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
  target = current + deltaAngle(current, target);
  return smoothDamp(current, target, velocity, smoothTime, dt);
}

int roundHalfEven(float v) { return static_cast<int>(std::nearbyint(static_cast<double>(v))); }

float atan2Deg(float y, float x) { return glm::degrees(std::atan2(y, x)); }
float sqrDistance(vec3 a, vec3 b) {
  vec3 d = a - b;
  return glm::dot(d, d);
}
// The remainder lies within one turn of zero, so a single correction is enough: 190 becomes -170,
// and -180 becomes 180.
float signedAngle180(float d) {
  float r = std::fmod(d, 360.0f);
  if (r <= -180.0f) r += 360.0f;
  if (r > 180.0f) r -= 360.0f;
  return r;
}

vec3 moveTowards(vec3 c, vec3 t, float maxDistance) {
  vec3 d = t - c;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.0f) return t;
  return c + d / len * maxDistance;
}

// Direction and length are interpolated separately. The part of nb perpendicular to na spans the
// turning plane; for parallel or opposite vectors it vanishes, so the direction of a is kept.
vec3 slerp(vec3 a, vec3 b, float t) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < kEpsilon || lb < kEpsilon) return glm::mix(a, b, t);
  vec3 na = a / la, nb = b / lb;
  float dot = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(dot) * t;
  vec3 rel = nb - na * dot;
  float rl = glm::length(rel);
  vec3 dir = rl < kEpsilon ? na : na * std::cos(theta) + rel / rl * std::sin(theta);
  return dir * glm::mix(la, lb, t);
}

vec3 rotateTowards(vec3 current, vec3 target, float maxRadians, float maxMagnitude) {
  float lc = glm::length(current), lt = glm::length(target);
  if (lc < kEpsilon || lt < kEpsilon) return moveTowards(current, target, maxMagnitude);
  vec3 nc = current / lc, nt = target / lt;
  float angle = std::acos(std::clamp(glm::dot(nc, nt), -1.0f, 1.0f));
  float newLen = moveTowards(lc, lt, maxMagnitude);
  if (angle < kEpsilon) return nt * newLen;
  float t = std::min(1.0f, maxRadians / angle);
  return glm::normalize(slerp(nc, nt, t)) * newLen;
}

// The absolute value treats q and -q as the same rotation, and the dot product gives half the
// angle, hence the doubling. Angles below about 0.16 degrees read as 0.
float angleBetween(const quat& a, const quat& b) {
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(std::acos(d) * 2.0f);
}

quat rotateTowards(const quat& from, const quat& to, float maxDegrees) {
  float angle = angleBetween(from, to);
  // Snapping to the goal also keeps the division below away from zero.
  if (angle < 1e-4f) return to;
  float t = std::min(1.0f, maxDegrees / angle);
  return glm::slerp(from, to, t);
}

quat lookRotation(vec3 fwd, vec3 up) {
  if (glm::dot(fwd, fwd) < kEpsilon) return quat(1, 0, 0, 0);
  vec3 f = glm::normalize(fwd);
  vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < kEpsilon) {  // forward parallel to up: pick any right axis
    r = glm::cross(vec3(0, 0, 1), f);
    // Reached when forward lies along Z too, as with an up vector of (0, 0, 1).
    if (glm::dot(r, r) < kEpsilon) r = glm::cross(vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  vec3 u = glm::cross(f, r);
  mat3 m(r, u, f);  // columns: right (+X), up (+Y), forward (+Z)
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine::mathf
