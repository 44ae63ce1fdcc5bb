#pragma once
// Drives a fighter's idle, attack and move poses. The attack pose has a hit moment
// `hitMoment` seconds after it starts; at that moment `onAttackEvent` runs (the owning
// fighter binds its OnAttack there once, at build time). Idle or move cancel a pending
// hit, so a fighter that stops attacking never lands a late blow.
//
// The pose itself is a small procedural motion of the `model` node (a lunge while
// attacking, a bob while moving); headless it costs the same and draws nothing.
#include <functional>
#include <string>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

namespace petloom {

class AutoMonsterAnimationController : public engine::Component {
 public:
  enum class Pose { Idle, Attack, Move };

  engine::GameObject* model = nullptr;  // the node that moves; none = no visible pose
  std::string idleParam = "Idle", attackParam = "Attack", moveParam = "Move";
  float hitMoment = 0.25f;              // seconds into the attack pose
  std::function<void()> onAttackEvent;  // the hit moment of the attack pose

  void PlayIdleAnim();
  void PlayAttackAnim();
  void PlayMoveAnim();
  void OnAttackAnim();

  Pose CurrentPose() const { return pose_; }
  bool HitPending() const { return hitPending_; }

  void update() override;

 private:
  Pose pose_ = Pose::Idle;
  float poseTime_ = 0.0f;
  bool hitPending_ = false;
  engine::vec3 rest_{0.0f};
  bool restKnown_ = false;
};

}  // namespace petloom
