#pragma once
// An on-screen stick. Press inside its area (an Image on the same object catches the
// pointer, transparent if need be), drag to steer: direction() is the offset from
// the centre divided by `radius` canvas units, clamped to length 1. The centre is the
// press point (floating) or the rect centre. Disabling the component switches the
// stick off (direction zero, not touched). simulate() drives it from code or tests.
#include <optional>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class RectNode;

class Joystick : public Component, public PointerHandler {
 public:
  float radius = 150.0f;
  bool floating = true;
  Ref<RectNode> knob;  // moved by the deflection, if set

  vec2 direction() const;
  bool touched() const { return isActiveAndEnabled() && (pointer_ != kNone || simulated_.has_value()); }
  void simulate(vec2 dir) { simulated_ = dir; }
  void stopSimulating() { simulated_.reset(); }

  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onDisable() override;

 private:
  static constexpr int kNone = -1000;
  void setFrom(vec2 px);
  void release();
  int pointer_ = kNone;
  vec2 centre_{0.0f};
  vec2 dir_{0.0f};
  float pxPerUnit_ = 1.0f;
  std::optional<vec2> simulated_;
};

}  // namespace engine
