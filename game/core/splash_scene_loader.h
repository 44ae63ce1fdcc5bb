#pragma once
// The start-up loader: fills the progress bar from 0.5 in steps of 0.02 every 0.02 s
// (shown only while below 0.8), waits until loadTime seconds of real time have passed
// since the process started, then loads sceneLoad (replacing the splash), and 1 s later
// shows the bar full.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/time/routine.h"

namespace petloom {

class SplashSceneLoader : public engine::Component {
 public:
  std::string sceneLoad = "GameplayScene";
  float loadTime = 1.5f;
  // Shows a value on the bar (the scene wires it to its progress bar).
  std::function<void(float)> progressBar;

  void start() override { StartLoadScene(); }
  void StartLoadScene();
  float progress() const { return progress_; }

 private:
  engine::Routine loadRoutine();
  void show(float v) {
    if (progressBar) progressBar(v);
  }
  float progress_ = 0;
};

}  // namespace petloom
