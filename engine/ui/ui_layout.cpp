/*
 * Builds a node's frame from its parent's and turns finished frames into screen areas. A chain
 * starts at a canvas with root, grows one node at a time through child, and frameOf rebuilds it
 * for a single object by recursing up to the nearest enabled canvas and applying child on the way
 * back. Scale and offset act on a point first, turn and shift after, so a frame's rect stays
 * axis-aligned in canvas units however far the node is turned.
 */
#include "engine/ui/ui_layout.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_node.h"

namespace engine::ui_layout {

namespace {
// Alpha multiplies down the chain, so 0.5 under 0.5 gives 0.25. The two flags can only be switched
// off on the way down: a child group cannot turn back on what a parent group turned off.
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
  // An object without a RectNode keeps its parent's rect and scales and turns about that rect's
  // centre.
  vec2 pivotPoint = parent.rect.center();
  if (auto* rn = obj.getComponent<RectNode>()) {
    f.rect = rn->layout(parent.rect);
    pivotPoint = f.rect.min + f.rect.size * rn->pivot;
  }
  const Transform& tr = obj.transform();
  const vec3 s = tr.localScale();
  if (s.x != 1.0f || s.y != 1.0f) {
    f.scale = parent.scale * vec2(s.x, s.y);
    // Chosen so that the pivot stays where the parent's map puts it. With an unscaled parent,
    // pivot 100 and local scale 2, the offset is 100 - 200 = -100: 100 still maps to 100, while
    // 110 maps to 120.
    f.offset = parent.scaled(pivotPoint) - pivotPoint * f.scale;
  }
  const quat& q = tr.localRotation();
  if (q.z != 0.0f) {
    const float a = zAngle(q);
    if (a != 0.0f) {
      // Turn about the pivot as it sits in the plane now.
      const vec2 p = f.toPlane(pivotPoint);
      const vec2 t(std::cos(a), std::sin(a));
      const vec2 v = f.shift - p;
      // Turning the old shift about p adds the new rotation after those already in the frame. For
      // shift (0,0), p (10,0) and a quarter turn it becomes (10,-10), which brings the turned
      // pivot (0,10) back to (10,0). p must be taken before turn changes.
      f.shift = vec2(t.x * v.x - t.y * v.y, t.y * v.x + t.x * v.y) + p;
      f.angle += a;
      f.turn = vec2(std::cos(f.angle), std::sin(f.angle));
    }
  }
  applyGroup(f, obj);
  return f;
}

float zAngle(const quat& q) {
  // The rotation's effect on the X axis, seen in the XY plane.
  const vec3 x = q * vec3(1.0f, 0.0f, 0.0f);
  // An X axis pointing almost straight along Z has no usable direction in the plane, so it counts
  // as unturned.
  if (x.x * x.x + x.y * x.y < 1e-12f) return 0.0f;
  return std::atan2(x.y, x.x);
}

// An enabled canvas on obj itself ends the climb, so scales, turns and groups above a nested
// canvas are not carried into its frame. On false, out and canvas are left untouched.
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
  if (frame.rotated()) {
    const vec2 lo = frame.rect.min, hi = frame.rect.max();
    // Two opposite corners no longer bound a turned rect, so all four are projected.
    const vec2 c[4] = {frame.toPlane(lo), frame.toPlane(hi), frame.toPlane({lo.x, hi.y}), frame.toPlane({hi.x, lo.y})};
    vec2 p[4];
    for (int i = 0; i < 4; ++i)
      if (!canvas.planeToScreen(c[i], p[i])) return false;
    vec2 mn = p[0], mx = p[0];
    for (const vec2& q : p) {
      mn = glm::min(mn, q);
      mx = glm::max(mx, q);
    }
    out = {mn, mx - mn};
    return true;
  }
  const vec2 a = frame.toPlane(frame.rect.min), b = frame.toPlane(frame.rect.max());
  if (canvas.mode == Canvas::Mode::Screen) {
    // Sorting the corners keeps the size positive when a negative scale mirrors the rect.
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

bool screenQuad(const Canvas& canvas, const UiFrame& frame, UiRect& out, float& angle) {
  angle = 0.0f;
  if (canvas.mode != Canvas::Mode::Screen || !frame.rotated()) return screenRect(canvas, frame, out);
  const UiRect flat = UiRect::fromCorners(frame.scaled(frame.rect.min), frame.scaled(frame.rect.max()));
  const vec2 centre = frame.rotate(flat.center()) + frame.shift;
  out = {centre - flat.size * 0.5f, flat.size};
  angle = frame.angle;
  return true;
}

bool containsPoint(const Canvas& canvas, const UiFrame& frame, vec2 px) {
  if (canvas.mode == Canvas::Mode::Screen && frame.rotated()) {
    const UiRect flat = UiRect::fromCorners(frame.scaled(frame.rect.min), frame.scaled(frame.rect.max()));
    // Turning the pixel back tests the turned rect itself; its screen bounds would also accept the
    // empty corners around it.
    return flat.contains(frame.unrotate(px));
  }
  UiRect r;
  return screenRect(canvas, frame, r) && r.contains(px);
}

}  // namespace engine::ui_layout
