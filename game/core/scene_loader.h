#pragma once
// Loads a scene behind a progress bar: the bar climbs to 0.7 in steps of 0.1 every
// 0.05 s, then the scene is loaded with its activation held while the bar climbs by
// loadCountValue per frame, and the scene activates once the engine reports 0.9.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"

namespace petloom {

class SceneLoader : public engine::Component {
 public:
  // Shows a value on the bar (the scene wires it to its progress bar).
  std::function<void(float)> progressBar;
  float loadCountValue = 0.01f;

  void LoadScene(std::string sceneName);
  float progress() const { return progress_; }

 private:
  engine::Routine loadRoutine(std::string sceneName);
  void show(float v) {
    if (progressBar) progressBar(v);
  }
  float progress_ = 0;
  engine::CallHandle routine_;
};

}  // namespace petloom
