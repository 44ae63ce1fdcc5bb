/*
 * Rescales a camera's field of view or orthographic size by the ratio of two aspects. Apply picks
 * the camera, CameraAspect measures its shape and ScaleForAspect does the arithmetic. The result
 * comes from the authored defaults, not the current lens, so repeated calls do not compound.
 */
#include "game/runner/cameras/camera_auto_scaler.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/device/screen.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"

namespace petloom {

float CameraAspect(const engine::Camera* camera) {
  if (camera && camera->pixelHeight() > 0) return camera->aspect();
  return engine::Screen::aspect();
}

float ScaleForAspect(float value, float referenceAspect, float aspect, bool invert) {
  if (!std::isfinite(aspect) || aspect <= 0.0f || !std::isfinite(referenceAspect) || referenceAspect <= 0.0f)
    return value;
  // With value 60, reference 0.5625 and aspect 0.75 this gives 45, or 80 when inverted.
  return invert ? aspect * value / referenceAspect : referenceAspect * value / aspect;
}

void CameraAutoScaler::Apply() {
  engine::Camera* cam = mainCam.get();
  if (!cam) cam = gameObject().getComponent<engine::Camera>();
  if (!cam) {
    engine::Log::warnf("CameraAutoScaler \"{}\": no camera to scale", gameObject().name());
    return;
  }
  const float a = CameraAspect(cam);
  if (cam->orthographic) {
    engine::Log::infof("CameraAutoScaler \"{}\": camera aspect {}", gameObject().name(), a);
    cam->orthoSize = ScaleForAspect(defaultCameraSize, referenceAspect, a, isInvert);
  } else {
    cam->fov = ScaleForAspect(defaultCameraFOV, referenceAspect, a, isInvert);
  }
}

}  // namespace petloom
