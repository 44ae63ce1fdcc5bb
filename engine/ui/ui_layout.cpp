#include "engine/ui/ui_layout.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_node.h"

namespace engine::ui_layout {

namespace {
void applyGroup(UiFrame& f, const GameObject& obj) {
  if (auto* g = obj.getComponent<CanvasGroup>(); g && g->enabled()) {
    f.alpha *= g->alpha;
    f.interactable = f.interactable && g->interactable;
    f.blocksRaycasts = f.blocksRaycasts && g->blocksRaycasts;
  }
}
}  // namespace

const Canvas* canvasOn(const GameObject& obj) {
  auto* c = obj.getComponent<Canvas>();
  return c && c->enabled() ? c : nullptr;
}

UiFrame root(const Canvas& canvas) {
  UiFrame f;
  f.rect = canvas.rootRect();
  f.scale = vec2(canvas.rootScale());
  applyGroup(f, canvas.gameObject());
  return f;
}

UiFrame child(const UiFrame& parent, const GameObject& obj) {
  UiFrame f = parent;
  vec2 pivotPoint = parent.rect.center();
  if (auto* rn = obj.getComponent<RectNode>()) {
    f.rect = rn->layout(parent.rect);
    pivotPoint = f.rect.min + f.rect.size * rn->pivot;
  }
  const vec3 s = obj.transform().localScale();
  if (s.x != 1.0f || s.y != 1.0f) {
    f.scale = parent.scale * vec2(s.x, s.y);
    f.offset = parent.toPlane(pivotPoint) - pivotPoint * f.scale;
  }
  applyGroup(f, obj);
  return f;
}

bool frameOf(const GameObject& obj, UiFrame& out, const Canvas*& canvas) {
  if (const Canvas* c = canvasOn(obj)) {
    canvas = c;
    out = root(*c);
    return true;
  }
  if (!obj.parent()) return false;
  UiFrame parent;
  if (!frameOf(*obj.parent(), parent, canvas)) return false;
  out = child(parent, obj);
  return true;
}

bool screenRect(const Canvas& canvas, const UiFrame& frame, UiRect& out) {
  const vec2 a = frame.toPlane(frame.rect.min), b = frame.toPlane(frame.rect.max());
  if (canvas.mode == Canvas::Mode::Screen) {
    out = UiRect::fromCorners(a, b);
    return true;
  }
  vec2 p[4];
  if (!canvas.planeToScreen(a, p[0]) || !canvas.planeToScreen(b, p[1]) || !canvas.planeToScreen({a.x, b.y}, p[2]) ||
      !canvas.planeToScreen({b.x, a.y}, p[3]))
    return false;
  vec2 lo = p[0], hi = p[0];
  for (auto& q : p) {
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  out = {lo, hi - lo};
  return true;
}

}  // namespace engine::ui_layout
