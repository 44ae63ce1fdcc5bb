#pragma once
// How a screen-space canvas maps to the window.
//
// The reference size is 1080 x 1920 (portrait). The scale is the smaller of
// width/1080 and height/1920, so the whole reference area is always visible; the
// canvas then covers the full screen, which is (width/scale) x (height/scale)
// canvas units: at least the reference size on both axes, with the spare room on
// the longer side. Canvas unit u sits at screen pixel u * scale (origin bottom-left).
#include <algorithm>

#include "engine/math/types.h"

namespace engine {

struct CanvasScale {
  static constexpr vec2 kReference{1080.0f, 1920.0f};

  static float factor(int screenW, int screenH) {
    if (screenW <= 0 || screenH <= 0) return 1.0f;
    return std::min(static_cast<float>(screenW) / kReference.x, static_cast<float>(screenH) / kReference.y);
  }
  // Size of the full-screen canvas in canvas units.
  static vec2 canvasSize(int screenW, int screenH) {
    const float s = factor(screenW, screenH);
    return vec2(static_cast<float>(std::max(screenW, 0)), static_cast<float>(std::max(screenH, 0))) / s;
  }
  static vec2 toScreen(vec2 canvasUnits, int screenW, int screenH) { return canvasUnits * factor(screenW, screenH); }
};

}  // namespace engine
