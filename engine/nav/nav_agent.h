#pragma once
// Walks its object straight toward a destination on a flat convex floor: accelerates
// up to `speed`, brakes to stop at `stoppingDistance`, and turns toward its motion at
// `angularSpeed`. No avoidance, so nothing can hold an agent out of reach.
// A disabled agent does not move, and a re-enabled one has no destination until one
// is set. Movement is in the XZ plane; the object's height is left alone.
#include "engine/math/types.h"
#include "engine/nav/nav_floor.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {

class NavAgent : public Component {
 public:
  float speed = 3.5f;           // units per second
  float acceleration = 8.0f;    // units per second squared; <= 0 = instant
  float angularSpeed = 360.0f;  // degrees per second; <= 0 = instant
  float stoppingDistance = 0.0f;
  bool autoBraking = true;      // slow down so the agent stops at stoppingDistance
  bool updateRotation = true;
  bool isStopped = false;       // keeps the path but holds still
  // The floor destinations are clamped to; none = the first active NavFloor of the world.
  Ref<NavFloor> floor;

  // Sets the point to walk to (clamped into the floor). False when the agent is disabled.
  bool setDestination(vec3 point);
  void resetPath();
  bool hasPath() const { return hasPath_; }
  vec3 destination() const { return destination_; }
  // Distance seen from above to the destination; 0 without a path.
  float remainingDistance() const;
  // Has a path and stands within stoppingDistance of its end.
  bool arrived() const;
  vec3 velocity() const { return velocity_; }

  void onEnable() override;
  void onDisable() override;
  void update() override;
  // One movement step of dt seconds (update calls it with the frame's scaled time).
  void step(float dt);

 private:
  const NavFloor* activeFloor() const;

  bool hasPath_ = false;
  vec3 destination_{0.0f};
  vec3 velocity_{0.0f};
  float currentSpeed_ = 0.0f;
};

}  // namespace engine
