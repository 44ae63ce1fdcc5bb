/*
 * Drives the game one frame at a time: frame() advances the clock, then alternates between the
 * world's callbacks, the scheduler and the systems registered through addSystem(), which
 * runPhase() picks out by phase. Constructing an engine makes it the current one and remembers the
 * one before, which the destructor puts back.
 */
#include "engine/app/engine.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/storage/pending_writes.h"
#include "engine/time/time.h"

namespace engine {

namespace {
Engine*& currentEngine() {
  static Engine* e = nullptr;
  return e;
}
}  // namespace

Engine::Engine() {
  Time::reset();
  previous_ = currentEngine();
  currentEngine() = this;
  world_ = std::make_unique<World>();
  scheduler_ = std::make_unique<Scheduler>();
  scenes_ = std::make_unique<SceneManager>(*world_);
  systems_.reserve(32);
}

Engine::~Engine() {
  // The scenes go first because they were built on a reference to the world. The scheduler is
  // still there while the world goes.
  scenes_.reset();
  world_.reset();
  scheduler_.reset();
  if (currentEngine() == this) currentEngine() = previous_;
}

Engine* Engine::current() { return currentEngine(); }

int Engine::addSystem(Phase phase, std::function<void()> fn, int order) {
  int id = nextSystem_++;
  systems_.push_back({id, phase, order, std::move(fn)});
  // Stable, so systems with equal phase and order run in the order they were added.
  std::stable_sort(systems_.begin(), systems_.end(), [](const System& a, const System& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  return id;
}

void Engine::removeSystem(int id) {
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [id](const System& s) { return s.id == id; }),
                 systems_.end());
}

void Engine::runPhase(Phase p) {
  for (std::size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i].phase == p) systems_[i].fn();
}

void Engine::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_->runApplicationPause(paused);
  // A game sent to the background may be stopped without another frame.
  if (paused) pending_writes::flush();
}

void Engine::frame(float unscaledDt) {
  Time::beginFrame(unscaledDt);
  Trace::setFrame(Time::frameCount(), Time::time());
  try {
    runPhase(Phase::Input);
    scenes_->update();

    const double fixed = Time::fixedDeltaTime();
    // With the default cap of 0.2 s and steps of 0.02 s, a delta of 1.5 s leaves 10 steps to run.
    // The cap is at least one step, or a longer step could never come due.
    accumulator_ = std::min<double>(accumulator_ + Time::deltaTime(), std::max<double>(maxCatchUp_, fixed));
    fixedStepsLastFrame_ = 0;
    world_->runStarts();
    // The tolerance keeps rounding from putting a due step off to the next frame; a step of zero
    // would loop for ever.
    while (accumulator_ + 1e-7 >= fixed && fixed > 0) {
      accumulator_ -= fixed;
      Time::setInFixedStep(true);
      world_->runFixedUpdates();
      runPhase(Phase::FixedPhysics);
      Time::setInFixedStep(false);
      ++fixedStepsLastFrame_;
    }

    world_->runStarts();
    mainThread_.drain();
    world_->runUpdates();
    scheduler_->runFrame();
    runPhase(Phase::Tweens);
    runPhase(Phase::Animation);
    world_->runLateUpdates();
    runPhase(Phase::Camera);
    runPhase(Phase::Render);
    scheduler_->runEndOfFrame();
    runPhase(Phase::EndOfFrame);
  } catch (const std::exception& e) {
    // The exception may have come from inside a fixed step; the flag must not leak into the next
    // frame.
    Time::setInFixedStep(false);
    Log::error(std::string("Frame failed: ") + e.what());
  }
  world_->flushDestroyed();
  // Last, so what the frame's destruction saved is written too.
  pending_writes::flush();
}

void Engine::run(int frames, float dt) {
  for (int i = 0; i < frames; ++i) frame(dt);
}

}  // namespace engine
