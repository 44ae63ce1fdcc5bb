#pragma once
// Fading group: alpha multiplies down the subtree; blocksRaycasts = false lets the
// pointer through the whole subtree; interactable = false keeps the subtree
// catching the pointer but delivers nothing (buttons under it cannot be pressed).
#include "engine/scene/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  CanvasGroup() = default;
  explicit CanvasGroup(float a, bool interact = true, bool blocks = true)
      : alpha(a), interactable(interact), blocksRaycasts(blocks) {}
};

}  // namespace engine
