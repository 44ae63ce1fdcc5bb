#pragma once
// What --stats prints at exit: how long each frame really took (median, P90, P99), the
// draw calls and 3D instances of each frame (median and maximum; 0 headless, where
// nothing is drawn), the heap allocations of the frames after warm-up, peak memory,
// and the speed of the whole process (game seconds per wall second).
//
// Every sample goes into a histogram whose storage is made in the constructor, so
// recording a frame allocates nothing however long the game runs. Frame times fall
// into buckets 2% wide (a percentile reads back within 1% of the truth); counts of
// draw calls and instances are exact up to kMaxCount and pooled above it (the maximum
// stays exact).
//
// Warm-up: the game calls endWarmUp() when its first level is over; allocations are
// counted from the next frame on, because the first sight of each screen builds what
// later frames reuse. Without the call nothing is counted and the report says so.
//
// Loads: a frame in which a scene was built (the scene build count given to
// useSceneBuildCount grew) is counted apart from the others, so the allocations of
// frames that load nothing (which should be none) are not hidden among a scene's build.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class FrameReport {
 public:
  static constexpr std::uint32_t kMaxCount = 4095;

  // The newest report made is the one the hosts feed while it lives; none when
  // --stats is off.
  FrameReport();
  ~FrameReport();
  static FrameReport* current();
  FrameReport(const FrameReport&) = delete;
  FrameReport& operator=(const FrameReport&) = delete;

  // Reads the process's heap allocation count; without one, allocations are not reported.
  static void useAllocationCount(std::uint64_t (*count)());
  // Reads how many scenes the process has built; without one, no frame counts as loading.
  static void useSceneBuildCount(std::uint64_t (*count)());
  // The game's first level is over (later calls change nothing).
  static void endWarmUp();
  // Runs once, at the frame the counting starts (the binary uses it to turn on the
  // counter's backtraces when asked, to find what allocates).
  static void onCountingStart(void (*fn)());

  // The host calls this after every frame: the wall time it took, the game time it
  // advanced (its unscaled step) and what it drew.
  void record(double wallSeconds, double gameSeconds, std::uint32_t drawCalls, std::uint32_t instances);

  struct Summary {
    std::uint64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;        // of the whole process, start to now
    double firstFrameSeconds = -1;  // from the start of the process to the end of the first frame
    double frameMedian = 0, frameP90 = 0, frameP99 = 0, frameMax = 0;  // seconds
    std::uint32_t drawMedian = 0, drawMax = 0, instanceMedian = 0, instanceMax = 0;
    bool allocationsCounted = false;  // a counter was given and warm-up ended
    std::uint64_t steadyFrames = 0;   // frames after warm-up
    std::uint64_t allocations = 0;    // heap allocations in them
    std::uint64_t allocatingFrames = 0;
    std::uint64_t mostInOneFrame = 0;
    // The same figures split: frames after warm-up that built a scene, and the rest.
    struct Part {
      std::uint64_t frames = 0, allocations = 0, allocatingFrames = 0, mostInOneFrame = 0;
    };
    Part loading, notLoading;
    long peakKilobytes = 0;  // resident set, as the kernel counts it
    double speed() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
  };
  Summary summary() const;

  // The block printed at exit, a few readable lines.
  static std::string text(const Summary& s);
  // Writes the block to `to` and, when a trace is open, one "stats" line to it.
  void print(std::FILE* to) const;

 private:
  double percentile(double fraction) const;
  static std::uint32_t countAt(const std::vector<std::uint64_t>& histogram, std::uint64_t samples, double fraction);

  std::vector<std::uint64_t> frameBuckets_;
  std::vector<std::uint64_t> drawCounts_;
  std::vector<std::uint64_t> instanceCounts_;
  std::uint64_t frames_ = 0;
  double gameSeconds_ = 0;
  double frameMax_ = 0;
  double firstFrameSeconds_ = -1;
  std::uint32_t drawMax_ = 0, instanceMax_ = 0;
  std::uint64_t lastAllocations_ = 0;
  std::uint64_t steadyFrames_ = 0, allocations_ = 0, allocatingFrames_ = 0, mostInOneFrame_ = 0;
  std::uint64_t lastScenesBuilt_ = 0;
  Summary::Part loading_, notLoading_;
  bool counting_ = false;
  FrameReport* previous_ = nullptr;
};

// The moment the process started, as the steady clock saw it (read while static
// objects are made, before main).
std::chrono::steady_clock::time_point processStart();

}  // namespace engine
