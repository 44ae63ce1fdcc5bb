/*
 * Multiplies a node's x and y scale by a factor from the camera's aspect.
 */
#include "game/meta/ui_auto_scaler.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "game/runner/cameras/camera_auto_scaler.h"

namespace petloom {

float NarrowScreenFactor(float aspect, float referenceAspect) {
  if (!std::isfinite(aspect) || aspect <= 0.0f || !std::isfinite(referenceAspect) || referenceAspect <= 0.0f)
    return 1.0f;
  // An aspect of 0.45 against 0.5625 gives 0.8.
  return aspect > referenceAspect ? 1.0f : aspect / referenceAspect;
}

void UIAutoScaler::start() {
  const engine::Camera* c = cam.get() ? cam.get() : engine::Camera::main();
  currentAspect = CameraAspect(c);
  const float factor = NarrowScreenFactor(currentAspect, referenceAspect);
  engine::Transform& t = gameObject().transform();
  const engine::vec3 s = t.localScale();
  // The factor is applied on top of the present scale, so running this twice would shrink the node
  // twice.
  t.setLocalScale(engine::vec3(s.x * factor, s.y * factor, s.z));
}

}  // namespace petloom
