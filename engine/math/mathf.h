#pragma once
// Scalar, angle and rotation helpers used across the game.
#include "engine/math/types.h"

namespace engine::mathf {
constexpr float kEpsilon = 1e-6f;

float clamp01(float v);
float lerp(float a, float b, float t);          // t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);
float repeat(float t, float length);
float pingPong(float t, float length);
// Shortest signed difference from a to b in degrees, in (-180, 180].
float deltaAngle(float a, float b);
// Interpolates angles the shorter way round.
float lerpAngle(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
// Critically damped smoothing toward target with smooth time T (omega = 2/T),
// shortest-angle target for the angle variant; guards against overshoot.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);
// Round half to even (7.5 -> 8, 4.5 -> 4, 10.5 -> 10).
int roundHalfEven(float v);
float atan2Deg(float y, float x);
float sqrDistance(vec3 a, vec3 b);
// Normalises an angle in degrees to (-180, 180].
float signedAngle180(float degrees);

vec3 moveTowards(vec3 current, vec3 target, float maxDistance);
// Rotates vector current toward target by at most maxRadians in direction and maxMagnitude in length.
vec3 rotateTowards(vec3 current, vec3 target, float maxRadians, float maxMagnitude);
// Rotates a rotation toward another by at most maxDegrees (no motion below ~1e-4 degrees).
quat rotateTowards(const quat& from, const quat& to, float maxDegrees);
float angleBetween(const quat& a, const quat& b);  // degrees
// Look rotation: forward along fwd (+Z), up as close as possible to up.
quat lookRotation(vec3 fwd, vec3 up = vec3(0, 1, 0));
vec3 slerp(vec3 a, vec3 b, float t);
}  // namespace engine::mathf
