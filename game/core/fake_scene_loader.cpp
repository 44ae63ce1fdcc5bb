/*
 * Shows the overlay and fills its bar on a timer; the progress comes from counted steps alone, not
 * from any real work. FakeLoad resets the shared counters and starts loadRoutine on the scheduler,
 * which ends in hideOverlay, either directly or when the fade completes. A new FakeLoad replaces
 * the one under way.
 */
#include "game/core/fake_scene_loader.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"

namespace petloom {

void FakeSceneLoader::FakeLoad() {
  // A fade left over from the previous load would go on lowering the alpha and then hide the new
  // overlay.
  fade_.kill();
  float step = loadUpdateSecond;
  // Written as a negated comparison so that NaN is caught too.
  if (!(step > 0.0f)) {
    engine::Log::warnf("FakeSceneLoader \"{}\": loadUpdateSecond is {}, it must be above 0; filling in one step",
                       gameObject().name(), step);
    step = 1.0f;
  }
  if (auto* group = canvasGroup.get()) {
    group->alpha = 1.0f;
    group->gameObject().setActive(true);
  }
  progress_ = 0;
  steps_ = 0;
  show(progress_);
  auto* s = engine::Scheduler::current();
  if (!s) {
    engine::Log::warnf("FakeSceneLoader \"{}\": no scheduler is running", gameObject().name());
    return;
  }
  // Two routines would both advance progress_.
  s->cancel(routine_);
  routine_ = s->start(gameObject(), loadRoutine(step));
}

engine::Routine FakeSceneLoader::loadRoutine(float step) {
  // The tolerance keeps float accumulation from adding one step too many.
  while (progress_ < 1.0f - 1e-4f) {
    progress_ += step;
    ++steps_;
    show(progress_);
    co_await engine::wait(step);
  }
  auto* group = canvasGroup.get();
  if (!group) co_return;
  // Without a tween manager no fade would reach its completion callback, so the overlay is hidden
  // at once.
  if (!engine::TweenManager::current()) {
    hideOverlay();
    co_return;
  }
  engine::Ref<FakeSceneLoader> self(this);
  fade_ = engine::tw::fade(*group, 0.0f, 1.0f).onComplete([self] {
    if (auto* loader = self.get()) loader->hideOverlay();
  });
}

void FakeSceneLoader::hideOverlay() {
  if (auto* group = canvasGroup.get()) {
    group->alpha = 0.0f;
    group->gameObject().setActive(false);
  }
}

}  // namespace petloom
