/*
 * Sets a virtual camera's lens from its authored defaults with the helpers CameraAutoScaler uses.
 * The lens's current size or angle is not read, so a second Apply under the same aspect gives the
 * same result.
 */
#include "game/runner/cameras/virtual_camera_auto_scaler.h"

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/runner/cameras/camera_auto_scaler.h"

namespace petloom {

void VirtualCameraAutoScaler::Apply() {
  engine::VirtualCamera* v = virtualCamera.get();
  if (!v) v = gameObject().getComponent<engine::VirtualCamera>();
  if (!v) {
    engine::Log::warnf("VirtualCameraAutoScaler \"{}\": no virtual camera to scale", gameObject().name());
    return;
  }
  // The main camera may be null here; CameraAspect then uses the screen.
  const float a = CameraAspect(engine::Camera::main());
  if (v->lens.orthographic)
    v->lens.orthoSize = ScaleForAspect(defaultCameraSize, referenceAspect, a);
  else
    v->lens.fov = ScaleForAspect(defaultCameraFOV, referenceAspect, a);
}

}  // namespace petloom
