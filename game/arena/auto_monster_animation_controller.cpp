/*
 * Runs a pose clock, fires the attack's hit callback once when the clock reaches the hit moment,
 * and offsets the model from its rest position.
 */
#include "game/arena/auto_monster_animation_controller.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace petloom {

void AutoMonsterAnimationController::PlayIdleAnim() {
  pose_ = Pose::Idle;
  poseTime_ = 0.0f;
  hitPending_ = false;
}

void AutoMonsterAnimationController::PlayAttackAnim() {
  pose_ = Pose::Attack;
  poseTime_ = 0.0f;
  hitPending_ = true;
}

void AutoMonsterAnimationController::PlayMoveAnim() {
  pose_ = Pose::Move;
  poseTime_ = 0.0f;
  hitPending_ = false;
}

void AutoMonsterAnimationController::OnAttackAnim() {
  if (onAttackEvent) onAttackEvent();
}

void AutoMonsterAnimationController::update() {
  const float dt = engine::Time::deltaTime();
  poseTime_ += dt;
  if (hitPending_ && poseTime_ >= hitMoment) {
    // Cleared before the callback, which may start a new attack pose; clearing it afterwards would
    // wipe that pose's hit.
    hitPending_ = false;
    OnAttackAnim();
  }
  if (!model) return;
  if (!restKnown_) {
    rest_ = model->transform().localPosition();
    restKnown_ = true;
  }
  engine::vec3 p = rest_;
  if (pose_ == Pose::Attack && poseTime_ < hitMoment * 2.0f) {
    // With hitMoment 0.25 the half sine spans 0.5 s and peaks at 0.35 on the hit.
    const float k = std::sin(3.14159265f * poseTime_ / (hitMoment * 2.0f));
    p.z += 0.35f * k;
  } else if (pose_ == Pose::Move) {
    p.y += 0.12f * std::fabs(std::sin(poseTime_ * 9.0f));
  }
  model->transform().setLocalPosition(p);
}

}  // namespace petloom
