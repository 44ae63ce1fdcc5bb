/*
 * Computes a node's rectangle from its parent's, and answers position queries by asking ui_layout
 * for the node's frame under its canvas. Queries work on demand and store nothing here.
 */
#include "engine/ui/rect_node.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

namespace engine {

RectNode& RectNode::stretch(float inset) {
  anchorMin = vec2(0.0f);
  anchorMax = vec2(1.0f);
  anchoredPosition = vec2(0.0f);
  // The anchor box is the whole parent, so the inset comes off both sides: 400 wide with inset 10
  // gives 380.
  sizeDelta = vec2(-2.0f * inset);
  return *this;
}

UiRect RectNode::layout(const UiRect& parent) const {
  const vec2 boxMin = parent.min + anchorMin * parent.size;
  const vec2 boxSize = (anchorMax - anchorMin) * parent.size;
  const vec2 size = boxSize + sizeDelta;
  const vec2 pivotPoint = boxMin + boxSize * pivot + anchoredPosition;
  return {pivotPoint - size * pivot, size};
}

UiRect RectNode::rect() const {
  UiFrame f;
  const Canvas* c = nullptr;
  // Without a canvas frame the node is laid out against a default rect.
  if (!ui_layout::frameOf(gameObject(), f, c)) return layout(UiRect{});
  return f.rect;
}

UiRect RectNode::screenRect() const {
  UiFrame f;
  const Canvas* c = nullptr;
  UiRect out;
  if (!ui_layout::frameOf(gameObject(), f, c) || !ui_layout::screenRect(*c, f, out)) return UiRect{};
  return out;
}

vec3 RectNode::worldPosition() const {
  UiFrame f;
  const Canvas* c = nullptr;
  if (!ui_layout::frameOf(gameObject(), f, c)) return vec3(0.0f);
  return c->planeToWorld(f.toPlane(f.rect.center()));
}

Canvas* RectNode::canvas() const {
  // The search starts at the node's own object and passes over disabled canvases.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* cv = o->getComponent<Canvas>(); cv && cv->enabled()) return cv;
  return nullptr;
}

}  // namespace engine
