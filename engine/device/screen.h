#pragma once
// The screen as the game sees it: pixel size (set by the window, or by tests and the
// headless host), and the display settings the start-up scene asks for.
namespace engine {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  // Width over height; 0 while the height is 0.
  static float aspect() { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 0.0f; }
  // Negative sizes are stored as 0.
  static void setSize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
  }

  // Refresh rate of the display in Hz (the window sets it; 60 when unknown).
  static int refreshRate() { return refreshRate_; }
  static void setRefreshRate(int hz) { refreshRate_ = hz > 0 ? hz : 60; }

  // Fraction of the screen size the 3D scene is drawn at before it is stretched to the
  // screen (the interface stays sharp). 1 draws at full size. Values outside
  // [kMinRenderScale, kMaxRenderScale] are clamped; zero, negatives and NaN mean 1.
  static float renderScale() { return renderScale_; }
  static void setRenderScale(float scale) { renderScale_ = clampRenderScale(scale); }
  static constexpr float kMinRenderScale = 0.25f;
  static constexpr float kMaxRenderScale = 2.0f;
  static float clampRenderScale(float scale) {
    if (!(scale == scale) || scale <= 0.0f) return 1.0f;
    return scale < kMinRenderScale ? kMinRenderScale : (scale > kMaxRenderScale ? kMaxRenderScale : scale);
  }

  // Frames per second the loop should aim for; -1 means "as the platform likes".
  static int targetFps() { return targetFps_; }
  static void setTargetFps(int fps) { targetFps_ = fps; }
  // The screen must not dim or lock while the game runs.
  static bool neverSleep() { return neverSleep_; }
  static void setNeverSleep(bool on) { neverSleep_ = on; }

 private:
  // Headless default: the interface's portrait reference size.
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline int refreshRate_ = 60;
  static inline int targetFps_ = -1;
  static inline bool neverSleep_ = false;
  static inline float renderScale_ = 1.0f;
};

}  // namespace engine
