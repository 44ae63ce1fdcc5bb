/*
 * Keeps two smoothed angles that are turns to make in one step, not absolute orientations.
 * fixedUpdate eases them toward the current drag, clamps them to the room the holder has left and
 * stores the clamped values, so the next step continues from the turn really made.
 */
#include "game/runner/cameras/camera_rotate_drag.h"

#include <algorithm>

#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/runner/fixed_touch_field.h"

namespace petloom {

float SmoothRotation::Update(float target, float smoothTime, float dt) {
  current = engine::mathf::smoothDampAngle(current, target, rate, smoothTime, dt);
  return current;
}

engine::vec2 CameraRotateDrag::Drag() const {
  const FixedTouchField* field = fixedTouchField.get();
  return field ? field->TouchDist * mouseSensitivity : engine::vec2(0.0f);
}

void CameraRotateDrag::start() {
  defaultRotation = transform().localEulerAngles();
  started_ = true;
}

void CameraRotateDrag::onEnable() {
  const engine::vec2 d = Drag();
  _rotationX.Reset(d.x);
  _rotationY.Reset(d.y);
}

void CameraRotateDrag::onDisable() {
  // Before the first start there is no remembered rotation to go back to.
  if (started_) transform().setLocalEulerAngles(defaultRotation);
}

void CameraRotateDrag::fixedUpdate() {
  engine::GameObject* holder = cameraHolder.get();
  if (!holder) return;
  const float dt = engine::Time::deltaTime();
  const engine::vec2 target = Drag();
  const float smooth = std::max(rotationSmoothness, 1e-4f);
  float x = _rotationX.Update(target.x, smooth, dt);
  float y = _rotationY.Update(target.y, smooth, dt);

  engine::Transform& t = holder->transform();
  const engine::vec3 euler = t.localEulerAngles();
  const float yaw = engine::mathf::signedAngle180(euler.y);
  // At yaw 15 the turn is held between -34.99 and 4.99, which stops just short of the limit on
  // both sides.
  x = std::clamp(x, -HORIZONTAL_LIMIT - yaw + 0.01f, HORIZONTAL_LIMIT - yaw - 0.01f);
  _rotationX.current = x;
  const float pitch = engine::mathf::signedAngle180(euler.x);
  const float lo = pitch + minVerticalAngle - 0.01f;
  const float hi = pitch + maxVerticalAngle + 0.01f;
  // std::clamp is undefined when lo exceeds hi, which reversed vertical limits could cause.
  y = lo <= hi ? std::clamp(y, lo, hi) : lo;
  _rotationY.current = y;

  // World up is expressed in the holder's own axes because multiplying on the right turns about
  // local axes.
  const engine::vec3 upLocal = glm::normalize(t.inverseTransformDirection(engine::vec3(0, 1, 0)));
  engine::quat q = t.localRotation();
  q = q * glm::angleAxis(glm::radians(x), upLocal);
  q = q * glm::angleAxis(glm::radians(y), engine::vec3(-1, 0, 0));
  t.setLocalRotation(q);
}

}  // namespace petloom
