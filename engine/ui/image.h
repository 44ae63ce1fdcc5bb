#pragma once
// A coloured (optionally textured) rounded rectangle filling its RectNode.
#include "engine/math/types.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Component {
 public:
  Color color{1.0f};
  float cornerRadius = 0.0f;  // canvas units
  TextureId texture;          // none = plain colour
  // Shows what a camera drew into this render target (instead of texture).
  RenderTargetId renderTarget;
  vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1: horizontal from the left, vertical from the bottom, radial clockwise from the top
  // Catches the pointer (also when fully transparent: invisible touch areas and blockers).
  bool raycastTarget = true;

  Image() = default;
  explicit Image(Color c, float radius = 0.0f, bool raycast = true) : color(c), cornerRadius(radius), raycastTarget(raycast) {}

  void setAlpha(float a) { color.a = a; }
  void setFillAmount(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
};

}  // namespace engine
