#pragma once
// Pointer callbacks a Component can implement (inherit PointerHandler next to
// Component). The event system delivers them to the nearest object, from the
// topmost raycast target upwards, that carries an enabled handler.
#include "engine/math/types.h"

namespace engine {

struct PointerEvent {
  int pointerId = -1;      // mouse -1, fingers 0, 1, ...
  vec2 position{0.0f};     // screen pixels, origin bottom-left
  vec2 pressPosition{0.0f};
  vec2 delta{0.0f};        // since the previous event of this pointer
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEvent&) {}
  // Delivered to the object that received the press, wherever the pointer is now.
  virtual void onPointerUp(const PointerEvent&) {}
  // Movement of a pointer that pressed this object.
  virtual void onDrag(const PointerEvent&) {}
  // Released over the same object that got the press (after onPointerUp).
  virtual void onPointerClick(const PointerEvent&) {}
};

}  // namespace engine
