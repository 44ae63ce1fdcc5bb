#pragma once
// A pressable widget: onClick runs when a pointer is released over the button that
// it pressed (interactable buttons only), or when click() is called from code.
// While pressed the object's scale is multiplied by pressedScale.
// anyClick() runs after the button's own listeners for every click of every button, so
// feedback common to all buttons (a click sound) is hung in one place.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/signal.h"

namespace engine {

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  float pressedScale = 0.95f;
  Signal<> onClick;

  Button() = default;
  // Convenience: one click listener from the start.
  explicit Button(std::function<void()> fn) { onClick.add(std::move(fn)); }

  // Runs the click listeners now, whatever the pointer and interactable state.
  void click();
  static Signal<Button&>& anyClick();
  bool isPressed() const { return pressCount_ > 0; }
  int clickCount() const { return clicks_; }

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onPointerClick(const PointerEvent& e) override;
  void onDisable() override;

 private:
  void release();
  int pressCount_ = 0;
  int clicks_ = 0;
  vec3 restScale_{1.0f};
};

}  // namespace engine
