#pragma once
// Sums what a window's frames cost: how many were drawn over how long, how much of
// that was work (the rest is the pacing sleep), and the draw calls and instances each
// one sent (mean and largest). Fed once per frame from the renderer's stats; holds
// only counters, so it allocates nothing.
#include <algorithm>
#include <cstdint>

#include "engine/render/renderer.h"

namespace engine {

class FrameMeter {
 public:
  // seconds: the whole frame; workSeconds: the part spent before the pacing sleep.
  void add(const RenderStats& frame, double seconds, double workSeconds) {
    ++frames_;
    seconds_ += seconds;
    workSeconds_ += workSeconds;
    drawCalls_ += frame.drawCalls;
    instances_ += frame.instances;
    maxDrawCalls_ = std::max(maxDrawCalls_, frame.drawCalls);
    maxInstances_ = std::max(maxInstances_, frame.instances);
  }
  std::uint64_t frames() const { return frames_; }
  double seconds() const { return seconds_; }
  // 0 before any frame.
  double framesPerSecond() const { return seconds_ > 0.0 ? static_cast<double>(frames_) / seconds_ : 0.0; }
  // What one frame's work took on average, in milliseconds (0 before any frame).
  double meanWorkMs() const { return frames_ ? 1000.0 * workSeconds_ / static_cast<double>(frames_) : 0.0; }
  double meanDrawCalls() const { return frames_ ? static_cast<double>(drawCalls_) / static_cast<double>(frames_) : 0.0; }
  double meanInstances() const { return frames_ ? static_cast<double>(instances_) / static_cast<double>(frames_) : 0.0; }
  std::uint32_t maxDrawCalls() const { return maxDrawCalls_; }
  std::uint32_t maxInstances() const { return maxInstances_; }

 private:
  std::uint64_t frames_ = 0;
  double seconds_ = 0.0, workSeconds_ = 0.0;
  std::uint64_t drawCalls_ = 0, instances_ = 0;
  std::uint32_t maxDrawCalls_ = 0, maxInstances_ = 0;
};

}  // namespace engine
