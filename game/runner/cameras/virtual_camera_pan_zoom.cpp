/*
 * Turns finger movement, measured between world points, into a move of the holder or a change of
 * the field of view. The position fields carry points from one frame to the next, so they are
 * refreshed only after the frame's difference has been used. isZooming, set when the second finger
 * moves, blocks panning until no finger is left.
 */
#include "game/runner/cameras/virtual_camera_pan_zoom.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"

namespace petloom {

engine::vec2 VirtualCameraPanZoom::WorldPoint(engine::vec2 screenPx) const {
  const engine::Camera* c = cam.get();
  if (!c) c = engine::Camera::main();
  if (!c) return screenPx;
  const engine::vec3 w = c->screenToWorldPoint(engine::vec3(screenPx, distanceToCam));
  return engine::vec2(w.x, w.y);
}

void VirtualCameraPanZoom::update() {
  const int touches = engine::Input::touchCount();
  if (touches == 0) {
    isZooming = false;
    return;
  }
  if (touches == 1 && !isZooming) {
    const engine::Touch t = engine::Input::touch(0);
    const engine::vec2 w = WorldPoint(t.position);
    if (t.phase == engine::TouchPhase::Moved) {
      if (engine::GameObject* holder = cameraHolder.get()) {
        const engine::vec2 d = w - StartPosition;
        engine::vec3 p = holder->transform().position();
        p.x = std::clamp(p.x - d.x, minBound.x, maxBound.x);
        // The second component of the bounds limits whichever axis is picked here, world z or
        // world y.
        float& second = moveAxis == MoveAxis::XZ ? p.z : p.y;
        second = std::clamp(second - d.y, minBound.y, maxBound.y);
        holder->transform().setPosition(p);
      }
    }
    // After the move, so the next frame measures from where the finger is now.
    StartPosition = WorldPoint(engine::Input::touch(0).position);
    return;
  }
  if (touches >= 2) {
    const engine::Touch f0 = engine::Input::touch(0);
    const engine::Touch f1 = engine::Input::touch(1);
    // A pinch measures from the fingers' own distance, not from the last pinch's.
    if (f1.phase == engine::TouchPhase::Began)
      DistanceBetweenFingers = glm::distance(WorldPoint(f0.position), WorldPoint(f1.position));
    if (f1.phase == engine::TouchPhase::Moved) {
      isZooming = true;
      const engine::vec2 n = WorldPoint(f1.position);
      DragNewPosition = n;
      const float a = glm::distance(DragStartPosition, n);
      // Finger0Position still holds the first finger's point from the frame before; it is
      // refreshed at the end.
      const float between = glm::distance(Finger0Position, n);
      engine::VirtualCamera* v = virtualCamera.get();
      if (!v) v = gameObject().getComponent<engine::VirtualCamera>();
      if (v) {
        // The second finger's travel sets the size of the step and the finger distance only its
        // sign: travel 2 while the distance falls from 10 to 8 turns 50 into 52.
        float fov = v->lens.fov + (DistanceBetweenFingers > between ? a : -a);
        // Sorting lets an interval given as 70, 30 work like 30, 70.
        const float lo = std::min(zoomInterval.x, zoomInterval.y);
        const float hi = std::max(zoomInterval.x, zoomInterval.y);
        v->lens.fov = std::clamp(fov, lo, hi);
      }
      DistanceBetweenFingers = between;
    }
    DragStartPosition = WorldPoint(f1.position);
    Finger0Position = WorldPoint(f0.position);
  }
}

}  // namespace petloom
