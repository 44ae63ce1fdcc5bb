#pragma once
// Records a run (--record FILE): the header, the seed and the run-changing options at
// once, then every frame's step, the outside input (through LiveInput), every reading
// of the device clock and every main-thread drain that ran something, each in the
// order it happened, and the connectivity probe's answers (probe_answers.h). The end
// line and the last buffered lines go out when the recorder is destroyed (a quit, the
// window closed, the run over); before that, what is buffered goes out at the end of
// a frame at least every kFlushSeconds of real time, so a session that crashes or is
// killed leaves a recording of all but its last moments (played up to its last whole
// frame).
//
// While it lives the recorder is the process's recorder: it puts a recording clock in
// front of the device clock it finds and watches the main-thread queues; both are
// put back as they were when it goes. A file that cannot be written warns once and
// records nothing more; the game plays on.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/device/clock.h"
#include "engine/replay/replay_file.h"
#include "engine/replay/replay_writer.h"
#include "engine/time/scheduler.h"

namespace engine {

class ReplayRecorder final : public MainThreadQueue::Gate {
 public:
  using OptionList = std::vector<std::pair<std::string, std::string>>;
  ReplayRecorder(const std::filesystem::path& file, std::string_view gameVersion, std::uint64_t seed,
                 const OptionList& options);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  static ReplayRecorder* current();

  // Around Engine::frame: the screen size if it changed, the frame line; input that
  // arrives until endFrame() belongs inside the frame.
  void beginFrame(float dt);
  void endFrame();
  void event(const ReplayEvent& e, std::string_view text = {});
  // A probe starts: its number. Its answer, when the frame acts on it.
  std::uint64_t probeStarted();
  void probeAnswered(std::uint64_t number, ProbeAnswer answer);
  // The size the window keeps for the next session, as it closes.
  void keptWindowSize(ivec2 size);

  static constexpr double kFlushSeconds = 0.25;

  std::size_t admit(const MainThreadQueue&) override { return SIZE_MAX; }
  void ran(std::size_t actions) override;

 private:
  class RecordingClock final : public Clock {
   public:
    RecordingClock(Clock& inner, ReplayRecorder& recorder) : inner_(inner), recorder_(recorder) {}
    DateTime nowUtc() const override;
    TimeSpan localOffset(DateTime utc) const override;
    double monotonicSeconds() const override;

   private:
    Clock& inner_;
    ReplayRecorder& recorder_;
  };
  void reading(const char* kind, std::int64_t ticks);
  void reading(double seconds);
  void writeEvent(char when, const ReplayEvent& e, std::string_view text);

  std::mutex mutex_;  // clock readings may come from other threads
  ReplayWriter writer_;
  Clock& wrapped_;
  RecordingClock clock_;
  std::uint64_t frames_ = 0;
  std::uint64_t drains_ = 0;
  std::uint64_t probes_ = 0;
  std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
  bool inside_ = false;
  int screenW_ = 0, screenH_ = 0;
  ReplayRecorder* previous_ = nullptr;
};

}  // namespace engine
