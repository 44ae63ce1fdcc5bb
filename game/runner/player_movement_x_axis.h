#pragma once
// Sideways steering: moves the steered holder (character and cart) by the smoothed
// drag of this frame, with the gain limited to 1, inside [minXBound, maxXBound].
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
}

namespace petloom {

class PlayerInput;

class PlayerMovementXAxis : public engine::Component {
 public:
  float offsetDistanceX = 1.0f;
  float minXBound = -2.8f;
  float maxXBound = 2.8f;
  engine::Ref<engine::GameObject> modelHolder;
  engine::Ref<PlayerInput> playerInput;

  void start() override;
  void update() override;
  // One steering step with drag d (update() passes the input's DistanceX).
  void Steer(float d);

 private:
  float _distanceX = 0.0f;
  float _signDistanceX = 0.0f;
};

}  // namespace petloom
