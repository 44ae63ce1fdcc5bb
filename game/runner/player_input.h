#pragma once
// Turns the touch field's drag into this frame's smoothed sideways input, and arms
// the start of the run: the first press after arming raises StartGame once.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/runner/fixed_touch_field.h"

namespace petloom {

class PlayerInput : public engine::Component {
 public:
  // Off while a popup or a cut-scene owns the screen.
  static inline bool canControl = true;

  engine::Ref<FixedTouchField> fixedTouchField;
  float DistanceX = 0.0f;

  // Arms the start of the run (again after every restart). Arming twice still
  // raises StartGame only once.
  void Init();
  // Called by the steering every frame.
  void UpdateInput();
  bool IsStartArmed() const { return startHandler_ != 0; }

  void start() override { Init(); }
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override { onDisable(); }

 private:
  void AddStartHandler();
  void OnStart();
  int startHandler_ = 0;
  int pressHandler_ = 0;
  int releaseHandler_ = 0;
  FixedTouchField* armedOn_ = nullptr;
};

}  // namespace petloom
