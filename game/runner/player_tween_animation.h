#pragma once
// The runner's tweened motions: the jump arc of the lifted node and the cart's shake
// on a hit.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
}

namespace petloom {

class PlayerTweenAnimation : public engine::Component {
 public:
  float jumpHeight = 30.0f;
  engine::Ref<engine::GameObject> cartModel;     // lifted by a jump
  engine::Ref<engine::GameObject> rockingModel;  // shaken on a hit
  float rockingDuration = 0.5f;
  float rockingStrength = 90.0f;
  int rockingVibration = 10;
  float rockingRandomness = 90.0f;

  // Half of the time in the air: (count module lengths at `speed` + 0.5 s) / 2, or
  // 0.1 s when the speed is 0.
  static float JumpHalfTime(float moduleJumpCount, float speed);

  // Stops a running jump without completing it and jumps again from the current
  // height; lands on the height the first of a chain of jumps started from.
  void DoJump(float moduleJumpCount, float speed, std::function<void()> onLanded);
  bool IsJumpPlaying() const { return jumpSequence_.isPlaying(); }
  // Completes a running jump at once (its landing runs now).
  void CompleteJump();
  void DoRocking();

  void onDestroy() override;

 private:
  engine::Sequence jumpSequence_;
  engine::Tween rocking_;
  float groundY_ = 0.0f;
};

}  // namespace petloom
