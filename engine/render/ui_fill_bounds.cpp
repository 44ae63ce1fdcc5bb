#include "engine/render/ui_fill_bounds.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// The sweep's bounding box about the rect's centre (half size h): the centre, the two
// points where the sweep's edges leave the rect, and the corners inside the sweep.
vec4 radialBounds(vec2 h, float amount) {
  const float sweep = amount * kTwoPi;
  vec2 lo(0.0f), hi(0.0f);
  const auto include = [&](vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  include(vec2(0.0f, h.y));  // the start, straight up
  // Angles are measured from +y towards +x, as the shader's atan(x, y) does.
  const vec2 dir(std::sin(sweep), std::cos(sweep));
  const float tx = std::abs(dir.x) > 1e-6f ? h.x / std::abs(dir.x) : 1e30f;
  const float ty = std::abs(dir.y) > 1e-6f ? h.y / std::abs(dir.y) : 1e30f;
  include(glm::clamp(dir * std::min(tx, ty), -h, h));
  const float a = std::atan2(h.x, h.y);  // the top-right corner's angle
  const float cornerAngles[4] = {a, kTwoPi * 0.5f - a, kTwoPi * 0.5f + a, kTwoPi - a};
  const vec2 corners[4] = {{h.x, h.y}, {h.x, -h.y}, {-h.x, -h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i)
    if (cornerAngles[i] <= sweep) include(corners[i]);
  return vec4(lo.x + h.x, lo.y + h.y, hi.x + h.x, hi.y + h.y);
}

}  // namespace

vec4 uiFillBounds(const UiQuad& q) {
  const float w = std::max(q.rect.z, 0.0f), h = std::max(q.rect.w, 0.0f);
  const vec4 whole(0.0f, 0.0f, w, h);
  const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
  if (q.fill == UiFill::None || amount >= 1.0f) return whole;
  if (q.fill == UiFill::Horizontal) return vec4(0.0f, 0.0f, std::min(w, amount * w + 0.5f), h);
  // A pixel on the sweep's edge shows when its angle is at most the sweep; the box is
  // widened by a pixel so rounding never cuts one off.
  const vec4 b = radialBounds(vec2(w, h) * 0.5f, amount);
  return vec4(std::max(b.x - 1.0f, 0.0f), std::max(b.y - 1.0f, 0.0f), std::min(b.z + 1.0f, w), std::min(b.w + 1.0f, h));
}

}  // namespace engine
