/*
 * Compares the node's local x with that of the previous update, maps the difference onto a yaw and
 * turns the model part of the way there. The previous x is refreshed at start, on enable and in
 * each update that has a model, so the difference covers one step of movement.
 */
#include "game/runner/player_model_rotate_y_follow_x_pos.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace petloom {

void PlayerModelRotateYFollowXPos::Remember() {
  _prePosX = transform().localPosition().x;
  if (auto* model = playerModelTransform.get()) _currentTargetAngleY = model->transform().localEulerAngles().y;
}

void PlayerModelRotateYFollowXPos::start() { Remember(); }

// Re-reading the position on enable keeps a move made while disabled (the return to
// the middle after a restart) from reading as one huge step.
void PlayerModelRotateYFollowXPos::onEnable() { _prePosX = transform().localPosition().x; }

void PlayerModelRotateYFollowXPos::update() {
  engine::GameObject* model = playerModelTransform.get();
  if (!model) return;
  const float x = transform().localPosition().x;
  const float delta = x - _prePosX;
  _prePosX = x;

  auto& mt = model->transform();
  engine::vec3 euler = mt.localEulerAngles();
  // A step this large puts the model at the full yaw at once instead of easing into it.
  if (std::fabs(delta) > stepSnapThreshHold) {
    euler.y = delta > 0 ? rotationInterval.y : rotationInterval.x;
    mt.setLocalEulerAngles(euler);
  }
  // With the default ranges a step of 0.125 gives f = 0.375 / 0.5 = 0.75 and a yaw of -35 + 70 *
  // 0.75 = 17.5; no movement gives 0, which straightens the model. A span near zero would divide
  // by almost nothing, so it becomes a plain either-or.
  const float span = positionStepInterval.y - positionStepInterval.x;
  const float f = std::fabs(span) < engine::mathf::kEpsilon
                      ? (delta >= positionStepInterval.y ? 1.0f : 0.0f)
                      : std::clamp((delta - positionStepInterval.x) / span, 0.0f, 1.0f);
  _currentTargetAngleY = rotationInterval.x + (rotationInterval.y - rotationInterval.x) * f;
  const float t = std::clamp(engine::Time::deltaTime() * rotateTargetAngleStep, 0.0f, 1.0f);
  euler = mt.localEulerAngles();
  // The difference is taken the shorter way round: from 350 to 10 degrees the model turns by 20,
  // not back by 340.
  euler.y = euler.y + engine::mathf::deltaAngle(euler.y, _currentTargetAngleY) * t;
  mt.setLocalEulerAngles(euler);
}

void PlayerModelRotateYFollowXPos::ResetY() {
  if (auto* model = playerModelTransform.get()) {
    engine::vec3 euler = model->transform().localEulerAngles();
    euler.y = 0.0f;
    model->transform().setLocalEulerAngles(euler);
  }
}

}  // namespace petloom
