#pragma once
// Pans a virtual camera's holder with one finger and zooms the virtual camera's
// field of view with two. One finger: the holder moves against the finger's world
// movement (screen point at depth distanceToCam) in the chosen plane, clamped to
// the bounds. Two fingers: each frame the second finger moves, the field of view
// grows by its world movement when the fingers came closer and shrinks when they
// moved apart, clamped to zoomInterval. Lifting every finger ends the pinch, so
// one-finger panning works again.
//
// When the second finger goes down the finger distance is measured afresh, so the
// first move of a pinch compares against where the fingers are, not against an
// earlier pinch. All finger positions are taken at depth distanceToCam: at depth 0 a perspective
// camera maps every pixel to the same point and the pinch would never zoom.
#include <cstdint>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Camera;
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace petloom {

enum class MoveAxis : std::int32_t { XY = 0, XZ = 1 };

class VirtualCameraPanZoom : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cameraHolder;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::VirtualCamera> virtualCamera;  // none: the one on this object
  float distanceToCam = 10.0f;
  MoveAxis moveAxis = MoveAxis::XZ;
  engine::vec2 zoomInterval{30.0f, 70.0f};
  engine::vec2 minBound{-50.0f, -50.0f};
  engine::vec2 maxBound{50.0f, 50.0f};

  engine::vec2 StartPosition{0.0f};
  engine::vec2 DragStartPosition{0.0f};
  engine::vec2 DragNewPosition{0.0f};
  engine::vec2 Finger0Position{0.0f};
  float DistanceBetweenFingers = 0.0f;
  bool isZooming = false;

  void update() override;

 private:
  engine::vec2 WorldPoint(engine::vec2 screenPx) const;
};

}  // namespace petloom
