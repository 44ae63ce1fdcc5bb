/*
 * Advances the process-wide frame clocks: a negative delta counts as 0, and scaling happens before
 * the totals are added up.
 */
#include "engine/time/time.h"

namespace engine {

void Time::beginFrame(float unscaledDt) {
  unscaledDelta_ = unscaledDt < 0 ? 0 : unscaledDt;
  delta_ = unscaledDelta_ * scale_;
  unscaledTime_ += unscaledDelta_;
  time_ += delta_;
  ++frame_;
}

void Time::reset() {
  delta_ = unscaledDelta_ = 0;
  fixedDelta_ = 0.02f;
  scale_ = 1;
  time_ = unscaledTime_ = 0;
  frame_ = 0;
  inFixedStep_ = false;
}

}  // namespace engine
