#include "game/core/splash_scene_loader.h"

#include "engine/scene/scene_manager.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"

namespace petloom {

void SplashSceneLoader::StartLoadScene() {
  if (auto* s = engine::Scheduler::current()) s->start(gameObject(), loadRoutine());
}

engine::Routine SplashSceneLoader::loadRoutine() {
  co_await engine::endOfFrame();
  progress_ = 0.5f;
  // 25 steps of 0.02 take the value from 0.5 to 1.0; the tolerance keeps float
  // accumulation from adding a 26th step.
  while (progress_ < 1.0f - 1e-4f) {
    progress_ += 0.02f;
    if (progress_ < 0.8f) show(progress_);
    co_await engine::wait(0.02);
  }
  progress_ = 1.0f;
  const double loadTime = this->loadTime;
  co_await engine::waitUntil([loadTime] { return engine::Time::realtimeSinceStartup() >= loadTime; });
  if (auto* sm = engine::SceneManager::current()) sm->loadSceneAsync(sceneLoad, engine::LoadMode::Single);
  co_await engine::wait(1.0);
  show(1.0f);
}

}  // namespace petloom
