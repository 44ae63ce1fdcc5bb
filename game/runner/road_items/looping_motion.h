#pragma once
// Endless back-and-forth or turning motions of the moving obstacles. Each starts one
// fresh motion whenever it becomes active and stops it when it becomes inactive, so
// a disabled and re-enabled component never runs two motions at once.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace petloom {

// Marks the road's motion components (the module decorator leaves them running).
class LoopingMotion : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  // The running motion (inspection: one motion at a time).
  const engine::Tween& Motion() const { return motion_; }
  // Starts the motion again from its start pose (after a setting changed).
  void Restart();

 protected:
  virtual void StartMotion() = 0;
  engine::Tween motion_;
};

// Swings the local rotation between two Euler angles, in-out sine, back and forth.
class HammerSwing : public LoopingMotion {
 public:
  engine::vec3 fromRotateSwing{0.0f, 0.0f, -60.0f};
  engine::vec3 targetRotateSwing{0.0f, 0.0f, 60.0f};
  float swingDuration = 1.0f;

 protected:
  void StartMotion() override;
};

// Slides the local sideways position between fromX and toX, linear, back and forth.
class MoveX : public LoopingMotion {
 public:
  float fromX = -1.0f;
  float toX = 1.0f;
  float moveDuration = 1.0f;

 protected:
  void StartMotion() override;
};

// Rocks the local rotation between two Euler angles with the default ease.
class Pendulum : public LoopingMotion {
 public:
  engine::vec3 rotateFrom{-45.0f, 0.0f, 0.0f};
  engine::vec3 rotateTo{45.0f, 0.0f, 0.0f};
  float timeRotate = 1.0f;

 protected:
  void StartMotion() override;
};

// A full turn about one local axis every rotateDuration seconds, forever.
class Spin : public LoopingMotion {
 public:
  float rotateDuration = 1.0f;
  bool invert = false;

 protected:
  explicit Spin(engine::vec3 axis) : axis_(axis) {}
  void StartMotion() override;

 private:
  engine::vec3 axis_;
};

class SpinX : public Spin {
 public:
  SpinX() : Spin(engine::vec3(1, 0, 0)) {}
};
class SpinY : public Spin {
 public:
  SpinY() : Spin(engine::vec3(0, 1, 0)) {}
};
class SpinZ : public Spin {
 public:
  SpinZ() : Spin(engine::vec3(0, 0, 1)) {}
};

}  // namespace petloom
