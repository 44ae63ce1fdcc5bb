#pragma once
// Rectangle layout of an interface node, relative to the rect of its parent node
// (or of the canvas when the parent has none).
//
//   anchor box = parent.min + anchorMin * parent.size  ..  parent.min + anchorMax * parent.size
//   size       = anchor box size + sizeDelta
//   pivot point = anchor box min + anchor box size * pivot + anchoredPosition
//   rect.min   = pivot point - size * pivot
//
// The object's transform local scale (x, y) scales the node and its children
// around the pivot point (press feedback, pop-in tweens); its local Z rotation turns
// the node and its children about the pivot point, for drawing and for the pointer.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;

class RectNode : public Component {
 public:
  vec2 anchorMin{0.5f};
  vec2 anchorMax{0.5f};
  vec2 pivot{0.5f};
  vec2 anchoredPosition{0.0f};
  vec2 sizeDelta{100.0f, 100.0f};

  RectNode() = default;
  // A fixed-size node at anchoredPosition from a single anchor point.
  RectNode(vec2 anchor, vec2 position, vec2 size, vec2 pivot = vec2(0.5f))
      : anchorMin(anchor), anchorMax(anchor), pivot(pivot), anchoredPosition(position), sizeDelta(size) {}

  // Fills the parent rect, inset by `inset` canvas units on every side.
  RectNode& stretch(float inset = 0.0f);
  RectNode& setAnchors(vec2 min, vec2 max) {
    anchorMin = min;
    anchorMax = max;
    return *this;
  }

  UiRect layout(const UiRect& parent) const;
  // Rect in canvas units (origin at the canvas's bottom-left), before transform scale.
  UiRect rect() const;
  // Rect in screen pixels, with transform scale and world-space projection applied.
  // Empty when the node is under no canvas or a world canvas cannot project it.
  UiRect screenRect() const;
  vec2 screenCenter() const { return screenRect().center(); }
  // World position of the rect centre: screen pixels (x, y, 0) on a screen canvas,
  // the panel point in world space on a world canvas.
  vec3 worldPosition() const;
  Canvas* canvas() const;
};

}  // namespace engine
