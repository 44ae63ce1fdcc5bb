#pragma once
// A first bot: presses the run's touch field to start, keeps the press and drags so
// the runner heads back to the middle of the road; releases when the field goes away
// (end of the track) and presses again once a new start is armed.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
}

namespace petloom {

class FixedTouchField;
class PlayerInput;

class AutoplayBot : public engine::Component {
 public:
  engine::Ref<FixedTouchField> touchField;
  engine::Ref<PlayerInput> playerInput;
  engine::Ref<engine::GameObject> steeredHolder;
  float pressDelay = 0.6f;        // seconds a new start is left armed before pressing
  float pixelsPerUnit = 60.0f;    // drag per unit of distance from the middle
  float maxPixelsPerFrame = 25.0f;

  bool Holding() const { return holding_; }
  void update() override;
  void onDisable() override;

 private:
  void Release();
  bool holding_ = false;
  float waited_ = 0.0f;
  engine::vec2 pointer_{0.0f};
};

}  // namespace petloom
