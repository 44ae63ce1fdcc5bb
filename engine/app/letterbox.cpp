/*
 * Shrinks at most one side of the window to get a centred picture rectangle, and tests points
 * against that rectangle.
 */
#include "engine/app/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(ivec2 window) {
  const int w = std::max(window.x, 1), h = std::max(window.y, 1);
  Letterbox box;
  box.size = ivec2(w, h);
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  if (aspect > kWidestAspect) {
    // A 1920 x 1080 window is too wide: 1080 * 9 / 16 = 607.5 rounds to 608, and origin.x becomes
    // (1920 - 608) / 2 = 656.
    box.size.x = std::clamp(static_cast<int>(std::lround(h * kWidestAspect)), 1, w);
  } else if (aspect < kTallestAspect) {
    box.size.y = std::clamp(static_cast<int>(std::lround(w / kTallestAspect)), 1, h);
  }
  box.origin = ivec2((w - box.size.x) / 2, (h - box.size.y) / 2);
  return box;
}

Letterbox Letterbox::place(ivec2 window, ivec2 picture) {
  Letterbox box;
  box.size = ivec2(std::max(picture.x, 1), std::max(picture.y, 1));
  box.origin = (ivec2(std::max(window.x, 1), std::max(window.y, 1)) - box.size) / 2;
  return box;
}

bool Letterbox::contains(vec2 p) const {
  // The far edges are excluded, so neighbouring pixels never both count as the border.
  return p.x >= origin.x && p.y >= origin.y && p.x < origin.x + size.x && p.y < origin.y + size.y;
}

}  // namespace engine
