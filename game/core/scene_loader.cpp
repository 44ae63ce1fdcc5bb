/*
 * Runs the load as one coroutine on the scheduler, which reports progress_ to the bar as it goes.
 */
#include "game/core/scene_loader.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace petloom {

void SceneLoader::LoadScene(std::string sceneName) {
  auto* s = engine::Scheduler::current();
  if (!s) {
    engine::Log::warnf("SceneLoader \"{}\": no scheduler is running; \"{}\" is not loaded", gameObject().name(),
                       sceneName);
    return;
  }
  // A second call stops the routine of the first, so two of them never move the same bar.
  s->cancel(routine_);
  routine_ = s->start(gameObject(), loadRoutine(std::move(sceneName)));
}

engine::Routine SceneLoader::loadRoutine(std::string sceneName) {
  progress_ = 0;
  show(progress_);
  // Seven steps of 0.1; the tolerance keeps float accumulation from adding an eighth.
  while (progress_ < 0.7f - 1e-4f) {
    co_await engine::wait(0.05);
    progress_ += 0.1f;
    show(progress_);
  }
  auto* sm = engine::SceneManager::current();
  auto op = sm ? sm->loadSceneAsync(sceneName, engine::LoadMode::Single) : nullptr;
  if (!op) {
    engine::Log::warnf("SceneLoader \"{}\": scene \"{}\" could not be loaded", gameObject().name(), sceneName);
    co_return;
  }
  // Has to be set before the wait below, or the scene could switch while the bar still climbs.
  op->allowSceneActivation = false;
  const float step = loadCountValue;
  while (op->progress() < 0.9f) {
    // With the default step of 0.01 the bar takes about 30 frames from 0.7 to 1, then rests there
    // while the load goes on.
    if (progress_ < 1.0f) {
      progress_ += step;
      show(progress_);
    }
    co_await engine::nextFrame();
  }
  op->allowSceneActivation = true;
}

}  // namespace petloom
