#include "engine/math/euler.h"

#include <cmath>

namespace engine {

float wrap360(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

quat eulerZXY(vec3 deg) {
  vec3 r = glm::radians(deg);
  quat qx = glm::angleAxis(r.x, vec3(1, 0, 0));
  quat qy = glm::angleAxis(r.y, vec3(0, 1, 0));
  quat qz = glm::angleAxis(r.z, vec3(0, 0, 1));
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
