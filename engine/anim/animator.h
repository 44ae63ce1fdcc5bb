#pragma once
// Plays a data-defined controller: named parameters drive transitions between timed
// states, and animation events fire as playback crosses their times. Updated in the
// animation phase by the Animators service, in scaled time (nothing moves or fires at
// time scale 0 or speed 0), headless as well as windowed.
//
// Timing rules:
//  - each update first takes at most one transition whose conditions hold (first in
//    file order), then advances the state time by dt x speed x state speed;
//  - an event fires once per crossing of its time per loop cycle;
//  - a non-looping state that reaches its end goes to its `next` state (leftover time
//    carries over) or holds its last moment;
//  - a trigger stays set until a transition consumes it, resetTrigger or rebind;
//  - re-enabling starts again from the initial state with parameters cleared, unless
//    keepStateOnDisable is set.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_controller.h"
#include "engine/anim/pose_layer.h"
#include "engine/scene/component.h"

namespace engine {

class Animator : public Component {
 public:
  using EventHandler = std::function<void(std::string_view fn, int arg)>;

  Animator() = default;
  // Loads (once) and plays assets/anim/<controllerName>.json.
  explicit Animator(std::string_view controllerName);
  explicit Animator(const AnimControllerAsset* controller);
  ~Animator() override;

  float speed = 1.0f;  // 0 freezes; negative counts as 0
  bool keepStateOnDisable = false;
  bool poseEnabled = true;  // drive child parts named Body/Head/ArmL/ArmR/LegL/LegR
  float poseScale = 1.0f;   // size of the pose's position offsets

  void setController(const AnimControllerAsset* controller);
  void setController(std::string_view controllerName);
  const AnimControllerAsset* controller() const { return asset_; }

  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;

  // Jumps to a state now (time 0); the pose fades over `duration` seconds.
  void crossFade(std::string_view state, float duration);
  void play(std::string_view state) { crossFade(state, 0.0f); }
  // Back to the initial state at time 0 with every parameter at its default.
  void rebind();

  std::string_view state() const;
  int stateIndex() const { return state_; }
  bool isInState(std::string_view name) const { return state() == name; }
  float stateTime() const { return time_; }
  // Completed loop cycles plus the fraction of the current one (non-looping states stop at 1).
  float normalizedTime() const;

  // Handlers receive every animation event (function name and int argument).
  int onEvent(EventHandler handler);
  void removeEventHandler(int id);

  // One update of dt seconds of scaled time (the animation phase calls it).
  void step(float dt);

  void onEnable() override;
  void onDisable() override;

 private:
  int paramIndex(std::string_view name, std::string_view call) const;
  void resetParams();
  void enterState(int index, float fade);
  bool takeTransition();
  void advance(float dt);
  bool fireEvents(const AnimState& st, float from, float to, bool includeEnd);
  void applyPose(float dt);

  const AnimControllerAsset* asset_ = nullptr;
  std::vector<float> values_;  // one per controller parameter
  int state_ = 0;
  float time_ = 0.0f;
  int cycles_ = 0;
  unsigned serial_ = 0;  // bumped on every state entry, so event handlers that switch state end the pass

  struct Handler {
    int id;
    EventHandler fn;
  };
  std::vector<Handler> handlers_;
  int nextHandler_ = 1;
  int dispatching_ = 0;
  bool handlersDirty_ = false;

  PoseRig rig_;
  PoseSample lastPose_{};
  PoseSample fadeFrom_{};
  float fadeTime_ = 0.0f;
  float fadeElapsed_ = 0.0f;

  bool enabledOnce_ = false;
  bool registered_ = false;
  mutable std::vector<std::string> warned_;  // unknown parameter names already reported
};

}  // namespace engine
