#pragma once
// The per-node frame of the interface walk: a node's rect in canvas units, the map
// from canvas units to the canvas plane (transform scale around pivots, then the Z
// rotations of the node and its parents around their pivots), and what the fading
// groups above it say. Draw, hit testing and RectNode queries share it.
//
// Rotations are composed in the plane after the scales; with the uniform scales the
// interface uses, that is the exact hierarchy.
#include "engine/math/types.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class GameObject;

struct UiFrame {
  UiRect rect;
  vec2 scale{1.0f};
  vec2 offset{0.0f};
  float angle = 0.0f;  // radians, counter-clockwise
  vec2 turn{1.0f, 0.0f};  // cos, sin of angle
  vec2 shift{0.0f};
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Canvas units -> plane before any rotation.
  vec2 scaled(vec2 p) const { return p * scale + offset; }
  vec2 rotate(vec2 v) const { return {turn.x * v.x - turn.y * v.y, turn.y * v.x + turn.x * v.y}; }
  // Canvas units -> canvas plane.
  vec2 toPlane(vec2 p) const { return rotate(scaled(p)) + shift; }
  // A plane point back to the unrotated plane (where scaled() rects live).
  vec2 unrotate(vec2 plane) const {
    const vec2 v = plane - shift;
    return {turn.x * v.x + turn.y * v.y, -turn.y * v.x + turn.x * v.y};
  }
  bool rotated() const { return angle != 0.0f; }
};

namespace ui_layout {
// Frame of the canvas's own object.
UiFrame root(const Canvas& canvas);
// Frame of obj, a child of the node whose frame is parent.
UiFrame child(const UiFrame& parent, const GameObject& obj);
// Frame of any object under a canvas, found by walking up; false with no canvas above.
bool frameOf(const GameObject& obj, UiFrame& out, const Canvas*& canvas);
// Screen-pixel bounds of frame's rect (of its rotated corners); false when a world
// canvas cannot project it.
bool screenRect(const Canvas& canvas, const UiFrame& frame, UiRect& out);
// Screen canvases: the rect before rotation, placed so its centre is where the rotated
// rect's centre is; the rotation about that centre is frame.angle. World canvases give
// the projected bounds with no rotation.
bool screenQuad(const Canvas& canvas, const UiFrame& frame, UiRect& out, float& angle);
// Whether a screen pixel lies in the frame's rect, rotation included.
bool containsPoint(const Canvas& canvas, const UiFrame& frame, vec2 px);
// The Z rotation of a local rotation, radians counter-clockwise.
float zAngle(const quat& q);
// The enabled canvas on obj itself, if any.
const Canvas* canvasOn(const GameObject& obj);
}  // namespace ui_layout

}  // namespace engine
