#pragma once
// Frame time. Scaled time stops at time scale 0; unscaled and real time go on.
// Inside a fixed step, deltaTime() reads the fixed step length.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Frame deltas are floats: a wait counts as over within this much of its end, so five
  // 0.02 s frames end a 0.1 s wait.
  static constexpr double kWaitTolerance = 1e-6;

  static float deltaTime() { return inFixedStep_ ? fixedDelta_ : delta_; }
  static float unscaledDeltaTime() { return unscaledDelta_; }
  static float fixedDeltaTime() { return fixedDelta_; }
  static float timeScale() { return scale_; }
  static void setTimeScale(float s) { scale_ = s < 0 ? 0 : s; }
  static double time() { return time_; }                // scaled game time since start
  static double unscaledTime() { return unscaledTime_; }
  static double realtimeSinceStartup() { return unscaledTime_; }
  static std::uint64_t frameCount() { return frame_; }
  static bool inFixedStep() { return inFixedStep_; }

  // Called by the loop (and by tests that drive time by hand).
  static void beginFrame(float unscaledDt);
  static void setInFixedStep(bool on) { inFixedStep_ = on; }
  static void setFixedDeltaTime(float dt) { fixedDelta_ = dt; }
  static void reset();

 private:
  static inline float delta_ = 0, unscaledDelta_ = 0, fixedDelta_ = 0.02f, scale_ = 1;
  static inline double time_ = 0, unscaledTime_ = 0;
  static inline std::uint64_t frame_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
