#pragma once
// Fits a rendering camera to the screen's shape once, at start: a portrait layout
// authored for 9:16 keeps showing the same width on taller or wider screens.
//   perspective:  fov  = referenceAspect x defaultCameraFOV / aspect
//   orthographic: size = referenceAspect x defaultCameraSize / aspect
// (isInvert flips the ratio: aspect x default / referenceAspect).
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Camera;
}

namespace petloom {

// Width over height of the camera's target; the screen's when it has none.
float CameraAspect(const engine::Camera* camera);
// referenceAspect x value / aspect (or the inverse ratio); the value itself when
// the aspect or reference is not usable.
float ScaleForAspect(float value, float referenceAspect, float aspect, bool invert = false);

class CameraAutoScaler : public engine::Component {
 public:
  float defaultCameraFOV = 60.0f;
  float defaultCameraSize = 5.0f;
  float referenceAspect = 0.5625f;
  bool isInvert = false;
  engine::Ref<engine::Camera> mainCam;  // none: the camera on this object

  void start() override { Apply(); }
  void Apply();
};

}  // namespace petloom
