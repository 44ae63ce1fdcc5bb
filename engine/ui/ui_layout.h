#pragma once
// The per-node frame of the interface walk: a node's rect in canvas units, the map
// from canvas units to the canvas plane (transform scale around pivots), and what
// the fading groups above it say. Draw, hit testing and RectNode queries share it.
#include "engine/math/types.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class GameObject;

struct UiFrame {
  UiRect rect;
  vec2 scale{1.0f};
  vec2 offset{0.0f};
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  vec2 toPlane(vec2 p) const { return p * scale + offset; }
};

namespace ui_layout {
// Frame of the canvas's own object.
UiFrame root(const Canvas& canvas);
// Frame of obj, a child of the node whose frame is parent.
UiFrame child(const UiFrame& parent, const GameObject& obj);
// Frame of any object under a canvas, found by walking up; false with no canvas above.
bool frameOf(const GameObject& obj, UiFrame& out, const Canvas*& canvas);
// Screen-pixel bounds of frame's rect; false when a world canvas cannot project it.
bool screenRect(const Canvas& canvas, const UiFrame& frame, UiRect& out);
// The enabled canvas on obj itself, if any.
const Canvas* canvasOn(const GameObject& obj);
}  // namespace ui_layout

}  // namespace engine
