/*
 * Turns named requests such as PlayWalkAnim into animator triggers; all of them go through Fire,
 * which also keeps the name for LastTrigger.
 */
#pragma once
// The character's animation triggers.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Animator;
}

namespace petloom {

enum class PlayerAnimationState { Idle = 0, Walk = 1, Jogging = 2, Fly = 3, RunFast = 4 };

class PlayerAnimation : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  // These names can be changed per instance, but each must match a trigger of the animator in use,
  // since Fire passes the string on unchanged.
  std::string idleParam = "Idle";
  std::string joggingParam = "Jogging";
  std::string walkParam = "Walk";
  std::string flyParam = "Fly";
  std::string runFastParam = "RunFast";
  std::string driftParam = "Drift";

  void PlayIdleAnim() { Fire(idleParam); }
  void PlayJoggingAnim() { Fire(joggingParam); }
  void PlayWalkAnim() { Fire(walkParam); }
  void PlayFlyAnim() { Fire(flyParam); }
  void PlayRunFastAnim() { Fire(runFastParam); }
  void PlayDriftAnim() { Fire(driftParam); }

  // The last trigger fired (tests, the endgame walk).
  const std::string& LastTrigger() const { return last_; }

 private:
  void Fire(const std::string& trigger);
  std::string last_;
};

}  // namespace petloom
