/*
 * Counts the pointers holding the button, shrinks it for the first and restores its scale when the
 * last lets go.
 */
#include "engine/ui/button.h"

#include "engine/scene/game_object.h"

namespace engine {

void Button::onPointerDown(const PointerEvent&) {
  if (!interactable) return;
  if (pressCount_++ == 0) {
    // Saved for the first pointer only; a second press would record the shrunken scale.
    restScale_ = transform().localScale();
    transform().setLocalScale(restScale_ * pressedScale);
  }
}

void Button::release() {
  if (pressCount_ == 0) return;
  if (--pressCount_ == 0) transform().setLocalScale(restScale_);
}

void Button::onPointerUp(const PointerEvent&) { release(); }

Signal<Button&>& Button::anyClick() {
  static Signal<Button&> signal;
  return signal;
}

void Button::click() {
  onClick.invoke();
  anyClick().invoke(*this);
}

void Button::onPointerClick(const PointerEvent&) {
  if (!interactable) return;
  ++clicks_;
  click();
}

void Button::onDisable() {
  if (pressCount_ > 0) {
    // Whatever the count, one release() now restores the scale.
    pressCount_ = 1;
    release();
  }
}

}  // namespace engine
