#pragma once
// Start-up display settings. At creation the screen is kept from sleeping; at start,
// at most totalChange times per process, the drawable is rendered at the native size
// times overideScale and the frame rate is capped at perfectFps.
//
// On the desktop the window mode is left alone: the scale becomes the render scale
// of the 3D scene (Screen::setRenderScale, also RenderScale()), and the frame rate
// becomes the loop's frame cap.
#include "engine/scene/component.h"

namespace petloom {

class AvoidNativeResolution : public engine::Component {
 public:
  int totalChange = 1;
  float overideScale = 1.0f;
  int perfectFps = 60;
  bool fullScreen = true;

  // Changes done so far in this process.
  static inline int count = 0;

  void awake() override;
  void start() override;

  // What the last change asked for: the scaled drawable size and its scale.
  static int RenderWidth() { return renderWidth_; }
  static int RenderHeight() { return renderHeight_; }
  static float RenderScale() { return renderScale_; }
  static bool FullScreenRequested() { return fullScreen_; }
  // Tests: forget the changes done.
  static void ResetForTests();

 private:
  static inline int renderWidth_ = 0;
  static inline int renderHeight_ = 0;
  static inline float renderScale_ = 1.0f;
  static inline bool fullScreen_ = false;
};

}  // namespace petloom
