#include "engine/math/euler.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

float wrap360(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

namespace {
// glm::angleAxis(radians(degrees), axis). An angle of +0 (bit for bit) gives exactly
// the identity that would come out, (1, +0, +0, +0), without calling cos and sin: most
// turns are about one axis, and this is on every frame's path (tweens, poses, cameras).
quat axisTurn(float degrees, vec3 axis) {
  if (std::bit_cast<std::uint32_t>(degrees) == 0u) return quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(glm::radians(degrees), axis);
}
}  // namespace

quat eulerZXY(vec3 deg) {
  const quat qx = axisTurn(deg.x, vec3(1, 0, 0));
  const quat qy = axisTurn(deg.y, vec3(0, 1, 0));
  const quat qz = axisTurn(deg.z, vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

vec3 eulerAnglesZXY(const quat& q) {
  mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int r, int c) { return m[c][r]; };  // glm is column-major
  float sx = -R(1, 2);
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {  // gimbal lock: fold the roll into yaw
    z = 0;
    y = std::atan2(-R(2, 0), R(0, 0));
  }
  return vec3(wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z)));
}

}  // namespace engine
