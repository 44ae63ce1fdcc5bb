#pragma once
// A body makes its object's volumes (and those of its children) take part in
// contacts. Kinematic bodies are moved by code; simulated ones move by
// `velocity` in fixed steps and are stopped by solid volumes that have no body
// (walls): pushed out along the shallowest direction, with the velocity into the
// wall removed. Rotation is not simulated and there is no gravity.
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class Physics;

class Body final : public Component {
 public:
  Body() = default;
  explicit Body(bool kinematic) : kinematic(kinematic) {}
  ~Body() override;

  bool kinematic = true;
  vec3 velocity{0.0f};

  bool simulated() const { return !kinematic; }

  void awake() override;
  void onDestroy() override;

 private:
  friend class Physics;
  void detach();
  Physics* physics_ = nullptr;
};

}  // namespace engine
