#pragma once
// The run's touch area: tracks the pressing pointer and how far it moved since the
// previous frame (scaled by `adjusted`). Press and release come from the interface's
// event system; the per-frame movement is sampled once per frame, on the first of
// update() or Refresh(), so readers in the same frame see the same value.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/signal.h"

namespace petloom {

class FixedTouchField : public engine::Component, public engine::PointerHandler {
 public:
  float adjusted = 0.1f;
  engine::vec2 TouchDist{0.0f};
  engine::vec2 LastTouchDist{0.0f};
  engine::vec2 PointerOld{0.0f};
  int PointerId = 0;
  bool Pressed = false;

  engine::Signal<> pointerDown;
  engine::Signal<> pointerUp;
  engine::Signal<> pointerHold;

  bool IsPressed() const { return Pressed; }

  void onPointerDown(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;
  void onDisable() override;
  void update() override { Refresh(); }

  // Samples this frame's movement if it has not been sampled yet.
  void Refresh();

 private:
  std::uint64_t sampledFrame_ = ~std::uint64_t{0};
};

}  // namespace petloom
