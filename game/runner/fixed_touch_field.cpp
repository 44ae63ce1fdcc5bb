/*
 * Turns pointer events into a drag distance per frame: a press stores the scaled start position,
 * and Refresh measures from the last stored position to the current one.
 */
#include "game/runner/fixed_touch_field.h"

#include "engine/input/input.h"
#include "engine/time/time.h"

namespace petloom {

void FixedTouchField::onPointerDown(const engine::PointerEvent& e) {
  pointerDown.invoke();
  Pressed = true;
  PointerId = e.pointerId;
  PointerOld = e.position * adjusted;
  // The press frame starts from the press position: no jump on the first sample.
  TouchDist = engine::vec2(0.0f);
  sampledFrame_ = engine::Time::frameCount();
}

void FixedTouchField::onPointerUp(const engine::PointerEvent&) {
  pointerUp.invoke();
  Pressed = false;
}

void FixedTouchField::onDisable() {
  Pressed = false;
  LastTouchDist = engine::vec2(0.0f);
  TouchDist = engine::vec2(0.0f);
}

void FixedTouchField::Refresh() {
  const std::uint64_t frame = engine::Time::frameCount();
  // Later calls in the same frame must stop here; a second sample would measure from the position
  // just stored and lose the movement.
  if (frame == sampledFrame_) return;
  sampledFrame_ = frame;
  if (!Pressed) {
    TouchDist = engine::vec2(0.0f);
    return;
  }
  pointerHold.invoke();
  engine::vec2 position = engine::Input::mousePosition();
  if (PointerId == 0 && engine::Input::touchCount() > 0) position = engine::Input::touch(0).position;
  const engine::vec2 scaled = position * adjusted;
  // With `adjusted` 0.1, a move from x 200 to 230 gives 23 - 20 = 3.
  TouchDist = scaled - PointerOld;
  PointerOld = scaled;
  LastTouchDist = TouchDist;
}

}  // namespace petloom
