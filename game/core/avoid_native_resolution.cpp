/*
 * Applies the display settings of a start-up component: awake keeps the screen on, and start sets
 * the render scale and frame cap. The static count is shared by all instances, so one that starts
 * after the limit is reached changes neither. The static values record what the last change asked
 * for.
 */
#include "game/core/avoid_native_resolution.h"

#include <cmath>

#include "engine/device/screen.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"

namespace petloom {

namespace {
constexpr float kMaxScale = 4.0f;
}

void AvoidNativeResolution::awake() { engine::Screen::setNeverSleep(true); }

void AvoidNativeResolution::start() {
  if (count >= totalChange) return;
  float scale = overideScale;
  // Written as !(scale > 0) so that NaN is refused as well.
  if (!(scale > 0.0f) || scale > kMaxScale) {
    engine::Log::warnf("AvoidNativeResolution \"{}\": overideScale {} is outside (0, {}]; using 1",
                       gameObject().name(), scale, kMaxScale);
    scale = 1.0f;
  }
  const int nativeWidth = engine::Screen::width();
  const int nativeHeight = engine::Screen::height();
  // The cast drops the fraction: a width of 1366 at scale 0.75 gives 1024.5 and is stored as 1024.
  renderWidth_ = static_cast<int>(static_cast<float>(nativeWidth) * scale);
  renderHeight_ = static_cast<int>(static_cast<float>(nativeHeight) * scale);
  renderScale_ = scale;
  fullScreen_ = fullScreen;
  // The renderer draws the 3D scene at this scale (clamped to what it supports) and stretches it.
  engine::Screen::setRenderScale(scale);
  if (perfectFps > 0) {
    engine::Screen::setTargetFps(perfectFps);
  } else {
    engine::Log::warnf("AvoidNativeResolution \"{}\": perfectFps {} is not a frame rate; no frame cap",
                       gameObject().name(), perfectFps);
    engine::Screen::setTargetFps(-1);
  }
  ++count;
}

// The frame cap and the keep-awake setting stay as they are.
void AvoidNativeResolution::ResetForTests() {
  count = 0;
  renderWidth_ = renderHeight_ = 0;
  renderScale_ = 1.0f;
  fullScreen_ = false;
  engine::Screen::setRenderScale(1.0f);
}

}  // namespace petloom
