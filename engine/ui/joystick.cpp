/*
 * Turns one pointer's press and drag into a steering vector. A press claims the stick and fixes
 * its centre and pixel scale, drags recompute the deflection from these, and release or disabling
 * zeroes it.
 */
#include "engine/ui/joystick.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_layout.h"

namespace engine {

namespace {
vec2 clampUnit(vec2 v) {
  const float len = glm::length(v);
  if (!std::isfinite(len)) return vec2(0.0f);
  return len > 1.0f ? v / len : v;
}
}  // namespace

vec2 Joystick::direction() const {
  if (!isActiveAndEnabled()) return vec2(0.0f);
  // A simulated direction wins over the finger, but a disabled stick still reads zero.
  if (simulated_) return clampUnit(*simulated_);
  return pointer_ != kNone ? dir_ : vec2(0.0f);
}

void Joystick::onPointerDown(const PointerEvent& e) {
  if (pointer_ != kNone) return;  // one finger steers
  pointer_ = e.pointerId;
  UiFrame f;
  const Canvas* canvas = nullptr;
  UiRect r;
  if (ui_layout::frameOf(gameObject(), f, canvas)) {
    pxPerUnit_ = f.scale.y;
    // Screen height over canvas height also takes in transform scale: 600 px for 300 units gives
    // 2.
    if (ui_layout::screenRect(*canvas, f, r) && f.rect.size.y > 0) pxPerUnit_ = r.size.y / f.rect.size.y;
  }
  centre_ = floating ? e.position : r.center();
  setFrom(e.position);
}

void Joystick::onDrag(const PointerEvent& e) {
  if (e.pointerId == pointer_) setFrom(e.position);
}

void Joystick::onPointerUp(const PointerEvent& e) {
  if (e.pointerId == pointer_) release();
}

void Joystick::onDisable() { release(); }

void Joystick::setFrom(vec2 px) {
  const float r = radius * pxPerUnit_;
  // With radius 150 and 2 px per unit, a 150 px offset gives 0.5, putting the knob at 75 units.
  dir_ = r > 0.0f ? clampUnit((px - centre_) / r) : vec2(0.0f);
  if (RectNode* k = knob.get()) k->anchoredPosition = dir_ * radius;
}

void Joystick::release() {
  pointer_ = kNone;
  dir_ = vec2(0.0f);
  if (RectNode* k = knob.get()) k->anchoredPosition = vec2(0.0f);
}

}  // namespace engine
