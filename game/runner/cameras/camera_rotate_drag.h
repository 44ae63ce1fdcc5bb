#pragma once
// Turns a view by dragging on a touch field. Each fixed step the drag of the frame
// (times mouseSensitivity) is smoothed per axis with critically damped angle
// smoothing, limited so the holder's yaw stays within +-20 degrees and its pitch
// within the vertical limits, and applied to the holder: a turn about the world up
// direction, then one about its local left axis. Disabling puts this node back to
// the rotation it had at start.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
}

namespace petloom {

class FixedTouchField;

// A smoothed angle: its current value and its current rate (degrees per second).
struct SmoothRotation {
  float current = 0.0f;
  float rate = 0.0f;
  void Reset(float value) {
    current = value;
    rate = 0.0f;
  }
  // One step toward target the shortest way round, smoothing time smoothTime.
  float Update(float target, float smoothTime, float dt);
};

class CameraRotateDrag : public engine::Component {
 public:
  static constexpr float HORIZONTAL_LIMIT = 20.0f;

  engine::Ref<engine::GameObject> cameraHolder;
  engine::Ref<FixedTouchField> fixedTouchField;
  float mouseSensitivity = 7.0f;
  float minVerticalAngle = -90.0f;
  float maxVerticalAngle = 90.0f;
  float rotationSmoothness = 0.05f;
  engine::vec3 defaultRotation{0.0f};

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;

  const SmoothRotation& RotationX() const { return _rotationX; }
  const SmoothRotation& RotationY() const { return _rotationY; }

 private:
  engine::vec2 Drag() const;
  SmoothRotation _rotationX;
  SmoothRotation _rotationY;
  bool started_ = false;
};

}  // namespace petloom
