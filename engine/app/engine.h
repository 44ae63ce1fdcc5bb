#pragma once
// The frame loop shared by the windowed and the headless hosts.
//
// Order of one frame:
//   input systems → scene operations → starts → fixed steps (fixed update → physics systems)
//   → starts (of what the fixed steps enabled) → main-thread queue → updates → delayed calls and routines
//   → tweens → animators → late updates → camera systems → render systems
//   → end-of-frame calls → deferred destruction → writes held back to the frame's end
//   (pending_writes.h).
// Fixed steps are 0.02 s of scaled time, none at time scale 0; deltaTime() reads
// 0.02 inside them. The accumulator is capped so a long stall does not replay
// hundreds of steps.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/time/scheduler.h"

namespace engine {

enum class Phase { Input, FixedPhysics, Tweens, Animation, Camera, Render, EndOfFrame };

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine* current();

  World& world() { return *world_; }
  Scheduler& scheduler() { return *scheduler_; }
  SceneManager& scenes() { return *scenes_; }
  MainThreadQueue& mainThread() { return mainThread_; }

  void frame(float unscaledDt);
  // Runs n frames of dt each (tests and the headless host).
  void run(int frames, float dt);

  // Services plug into the loop at a phase; lower order runs first.
  int addSystem(Phase phase, std::function<void()> fn, int order = 0);
  void removeSystem(int id);

  // Application focus/pause notifications reach every active component.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

  void setMaxCatchUp(float seconds) { maxCatchUp_ = seconds; }
  int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

 private:
  void runPhase(Phase p);
  struct System {
    int id;
    Phase phase;
    int order;
    std::function<void()> fn;
  };
  std::vector<System> systems_;
  int nextSystem_ = 1;
  std::unique_ptr<World> world_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SceneManager> scenes_;
  MainThreadQueue mainThread_;
  double accumulator_ = 0;
  float maxCatchUp_ = 0.2f;
  int fixedStepsLastFrame_ = 0;
  bool paused_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
