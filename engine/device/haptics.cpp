/*
 * Records pulses and routes haptics() to the installed service or the built-in recorder.
 */
#include "engine/device/haptics.h"

namespace engine {

void HapticsRecorder::vibrate(int milliseconds) {
  ++count_;
  totalMs_ += milliseconds;
  // Staying within the reserved capacity avoids reallocation; later pulses are only counted.
  if (durations_.size() < durations_.capacity()) durations_.push_back(milliseconds);
}

void HapticsRecorder::clear() {
  // Clearing keeps the capacity, so recording can resume.
  durations_.clear();
  count_ = 0;
  totalMs_ = 0;
  initCount_ = 0;
}

namespace {
Haptics*& current() {
  static Haptics* h = nullptr;
  return h;
}
}  // namespace

HapticsRecorder& defaultHapticsRecorder() {
  static HapticsRecorder recorder;
  return recorder;
}

Haptics& haptics() {
  Haptics* h = current();
  return h ? *h : defaultHapticsRecorder();
}

void setHaptics(Haptics* h) { current() = h; }

}  // namespace engine
