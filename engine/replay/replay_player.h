#pragma once
// Plays a recorded run back (--replay FILE). While it lives it is the process's
// player: the device clock answers with the recorded readings in order, every
// main-thread drain runs as many actions as it ran when recorded (waiting for
// background work to deliver them), and live input is ignored (LiveInput drops it).
//
// The host asks beginFrame() for each frame's step: it applies the input that came
// before that frame and returns the recorded step; the input that came inside the
// frame's input phase is applied by the player's own input system, first in the
// phase. The run is over when every recorded frame has played.
//
// The connectivity probe is answered from the recording (probe_answers.h): the answer
// the session got, in the frame it got it, with no request made.
//
// Where the run goes differently from the recording (the game reads the clock more
// often or in another order, a drain waits in vain, the game quits early, a probe
// starts after its recorded answer) the player says so once, with the frame, and keeps
// going on its last reading; diverged() then reads true. A recording that ends early
// (Replay::endsEarlyAt) stops at its last whole frame; what the game reads after that
// (as it closes) lies past the recording and is answered with the last readings.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "engine/device/clock.h"
#include "engine/replay/replay_file.h"
#include "engine/time/scheduler.h"

namespace engine {

class Engine;

class ReplayPlayer final : public MainThreadQueue::Gate {
 public:
  // How long a drain waits for background work the recording says had arrived.
  static constexpr double kDrainWaitSeconds = 10.0;

  ReplayPlayer(const Replay& replay, std::string name);
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;
  static ReplayPlayer* current();

  // Plugs the player's input system into the loop (before any other input system);
  // detach() takes it out again, before that engine goes.
  void attach(Engine& engine);
  void detach();

  float beginFrame();
  bool finished() const { return next_ >= replay_.frames.size(); }
  std::uint64_t framesPlayed() const { return next_; }
  std::uint64_t frameCount() const { return replay_.frames.size(); }
  bool diverged() const { return diverged_; }
  // The game ended before the recording did: said once.
  void endedEarly();

  // The size the recorded session's window kept as it closed.
  std::optional<ivec2> keptWindowSize() const { return replay_.keptWindowSize; }
  // A probe starts: its recorded answer, or null when the recorded session never got one.
  const RecordedProbe* probeStarted();

  std::size_t admit(const MainThreadQueue& queue) override;
  void ran(std::size_t) override {}

 private:
  class ReplayClock final : public Clock {
   public:
    explicit ReplayClock(ReplayPlayer& player) : player_(player) {}
    DateTime nowUtc() const override;
    TimeSpan localOffset(DateTime utc) const override;
    double monotonicSeconds() const override;

   private:
    ReplayPlayer& player_;
  };
  const ClockReading& reading(ClockReading::Kind kind);
  void applyInside();
  void apply(std::uint32_t first, std::uint32_t count);
  void differs(const std::string& what);

  const Replay& replay_;
  std::string name_;
  Engine* engine_ = nullptr;
  int system_ = 0;
  std::size_t next_ = 0;  // the next frame to play
  std::mutex clockMutex_;
  std::size_t nextReading_ = 0;
  ClockReading last_[3];
  std::uint64_t drains_ = 0;
  std::size_t nextDrain_ = 0;
  std::uint64_t probes_ = 0;
  bool diverged_ = false;
  ReplayClock clock_;
  ReplayPlayer* previous_ = nullptr;
};

}  // namespace engine
