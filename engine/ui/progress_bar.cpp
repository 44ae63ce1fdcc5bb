/*
 * Keeps a shown value and a target, both in 0..1, and closes the gap in update() when animated.
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"

namespace engine {

namespace {
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void ProgressBar::setValue(float v) {
  target_ = clamp01(v);
  if (!animated) setValueImmediate(target_);
}

void ProgressBar::setValueImmediate(float v) {
  value_ = target_ = clamp01(v);
  show();
}

void ProgressBar::update() {
  if (value_ == target_) return;
  const float step = std::max(speed, 0.0f) * Time::unscaledDeltaTime();
  // Stopping exactly at the target prevents overshoot and lets the equality test above end the
  // animation.
  value_ = value_ < target_ ? std::min(target_, value_ + step) : std::max(target_, value_ - step);
  show();
}

void ProgressBar::show() {
  if (Image* img = fill.get()) img->setFillAmount(value_);
}

}  // namespace engine
