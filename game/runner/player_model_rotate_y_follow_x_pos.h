#pragma once
// Leans the character model into the steering: the sideways movement of its own node
// per frame is mapped onto a yaw range, and the model turns towards that yaw.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
}

namespace petloom {

class PlayerModelRotateYFollowXPos : public engine::Component {
 public:
  engine::Ref<engine::GameObject> playerModelTransform;
  engine::vec2 rotationInterval{-35.0f, 35.0f};      // yaw for full left, full right
  engine::vec2 positionStepInterval{-0.25f, 0.25f};  // per-frame sideways movement mapped onto it
  float stepSnapThreshHold = 1.5f;
  float rotateTargetAngleStep = 10.0f;  // fraction per second

  void start() override;
  void onEnable() override;
  void update() override;
  void ResetY();

  float CurrentTargetAngleY() const { return _currentTargetAngleY; }

 private:
  void Remember();
  float _currentTargetAngleY = 0.0f;
  float _prePosX = 0.0f;
};

}  // namespace petloom
