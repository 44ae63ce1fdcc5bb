#pragma once
// The short loading overlay shown after a restart: full opacity, the bar fills by
// loadUpdateSecond every loadUpdateSecond seconds, then the overlay fades out over
// 1 s and hides. A step of 0 or less (which would never finish) is one step.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween.h"

namespace engine {
class CanvasGroup;
}

namespace petloom {

class FakeSceneLoader : public engine::Component {
 public:
  std::function<void(float)> progressBar;
  float loadUpdateSecond = 0.02f;
  // The overlay's fade group; its object is shown and hidden.
  engine::Ref<engine::CanvasGroup> canvasGroup;

  void FakeLoad();
  float progress() const { return progress_; }
  // Steps the last FakeLoad took to fill the bar.
  int steps() const { return steps_; }

 private:
  engine::Routine loadRoutine(float step);
  void show(float v) {
    if (progressBar) progressBar(v);
  }
  void hideOverlay();
  float progress_ = 0;
  int steps_ = 0;
  engine::CallHandle routine_;
  engine::Tween fade_;
};

}  // namespace petloom
