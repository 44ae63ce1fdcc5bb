/*
 * Walks the lists of a recording side by side, each with its own cursor: beginFrame() moves
 * through the frames, reading() through the clock readings, admit() through the drains and
 * probeStarted() through the probes. Readings, drains and probes are matched by the order of the
 * calls and not by time, so one extra or missing call in the game shows up as a mismatch.
 * Mismatches go to differs(), which reports the first one and lets the run go on.
 */
#include "engine/replay/replay_player.h"

#include <chrono>
#include <thread>

#include "engine/app/engine.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/render_world.h"
#include "engine/replay/replay_keys.h"
#include "engine/time/time.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {
ReplayPlayer*& currentPlayer() {
  static ReplayPlayer* p = nullptr;
  return p;
}
constexpr int kPhaseOrder = -300;  // before scripts and the input system
// Indexed by the numeric value of ClockReading::Kind, as last_ is, so the order here must follow
// that enum.
constexpr const char* kReadingNames[] = {"wall clock", "local offset", "monotonic clock"};
}  // namespace

ReplayPlayer* ReplayPlayer::current() { return currentPlayer(); }

ReplayPlayer::ReplayPlayer(const Replay& replay, std::string name)
    : replay_(replay), name_(std::move(name)), clock_(*this) {
  last_[0].kind = ClockReading::Kind::Utc;
  last_[1].kind = ClockReading::Kind::Offset;
  last_[2].kind = ClockReading::Kind::Monotonic;
  previous_ = currentPlayer();
  currentPlayer() = this;
  setDeviceClock(&clock_);
  MainThreadQueue::setGate(this);
}

ReplayPlayer::~ReplayPlayer() {
  // The system's callback captures this, so it has to leave the engine before the player's members
  // go.
  detach();
  MainThreadQueue::setGate(nullptr);
  setDeviceClock(nullptr);
  if (currentPlayer() == this) currentPlayer() = previous_;
}

void ReplayPlayer::detach() {
  if (engine_) engine_->removeSystem(system_);
  engine_ = nullptr;
}

void ReplayPlayer::attach(Engine& engine) {
  engine_ = &engine;
  system_ = engine.addSystem(Phase::Input, [this] { applyInside(); }, kPhaseOrder);
}

void ReplayPlayer::differs(const std::string& what) {
  // Later differences are usually consequences of the first, so that one alone is logged.
  if (diverged_) return;
  diverged_ = true;
  Log::errorf("replay {}: at frame {} the game went differently from the recording: {}", name_, Time::frameCount(),
              what);
}

void ReplayPlayer::endedEarly() {
  if (!finished())
    differs(fmt::format("it ended after {} of the recording's {} frames", next_, replay_.frames.size()));
}

// Moves next_ on before applying input, so during a frame next_ is that frame's number counted
// from 1, and applyInside() finds the frame at next_ - 1. With 3 frames, the third call sets next_
// to 3: finished() is already true while that last frame is still being played.
float ReplayPlayer::beginFrame() {
  if (finished()) return 0.0f;
  const ReplayFrame& f = replay_.frames[next_++];
  apply(f.firstBefore, f.beforeCount);
  return f.dt;
}

void ReplayPlayer::applyInside() {
  if (next_ == 0) return;
  const ReplayFrame& f = replay_.frames[next_ - 1];
  apply(f.firstInside, f.insideCount);
}

void ReplayPlayer::apply(std::uint32_t first, std::uint32_t count) {
  using K = ReplayEvent::Kind;
  for (std::uint32_t i = first; i < first + count; ++i) {
    const ReplayEvent& e = replay_.events[i];
    switch (e.kind) {
      case K::PointerDown: Input::pointerDown(e.id, e.position); break;
      case K::PointerMove: Input::pointerMove(e.id, e.position); break;
      case K::PointerUp: Input::pointerUp(e.id, e.position); break;
      case K::Key: Input::pressKey(replayKeyOf(e.id).key); break;
      case K::Direction: Input::setDirectionKey(static_cast<Input::Direction>(e.id), e.value != 0); break;
      case K::Text: Input::typeText(replay_.textOf(e)); break;
      case K::Erase: Input::eraseText(); break;
      case K::Submit: Input::submitText(); break;
      case K::Click:
        if (UI* ui = UI::current()) ui->click(replay_.textOf(e));
        break;
      case K::Focus:
        if (engine_) engine_->setPaused(e.id == 0);
        break;
      // The width travels in position.x and the height in value, as in ReplayRecorder::writeEvent.
      case K::Screen:
        // The game's screen size; a window host places the picture in its window.
        Screen::setSize(static_cast<int>(e.position.x), e.value);
        if (RenderWorld* rw = RenderWorld::current()) rw->setViewport(Screen::width(), Screen::height());
        break;
    }
  }
}

const RecordedProbe* ReplayPlayer::probeStarted() {
  const std::uint64_t number = probes_++;
  const RecordedProbe* p = replay_.probe(number);
  // With next_ at 5, an answer recorded at frame 4 is too early for this probe, while one recorded
  // at frame 5 still fits.
  if (p && p->frame < next_)
    differs(fmt::format("the connectivity probe {} was answered at frame {} of the recording, before this run asked",
                        number, p->frame));
  return p;
}

const ClockReading& ReplayPlayer::reading(ClockReading::Kind kind) {
  std::lock_guard lock(clockMutex_);
  const int k = static_cast<int>(kind);
  // Past the end of a recording that stopped early: the recorded session never got here.
  const bool pastTheCut = replay_.endsEarlyAt > 0 && finished();
  // A reading that matches is still used up past the cut; anything else gets the last value
  // without counting as a divergence.
  if (pastTheCut && (nextReading_ >= replay_.readings.size() || replay_.readings[nextReading_].kind != kind))
    return last_[k];
  if (nextReading_ >= replay_.readings.size()) {
    differs(fmt::format("it read the {} after the recording's last reading; using the last one", kReadingNames[k]));
    return last_[k];
  }
  const ClockReading& r = replay_.readings[nextReading_];
  // The cursor stays put on a mismatch, so the run can fall back into step. If the recording holds
  // utc, mono and the game asks mono, utc, mono, the first call gets the last mono value and the
  // next two match.
  if (r.kind != kind) {
    differs(fmt::format("it read the {} where the recording read the {}; using the last {} reading",
                        kReadingNames[k], kReadingNames[static_cast<int>(r.kind)], kReadingNames[k]));
    return last_[k];
  }
  ++nextReading_;
  last_[k] = r;
  return r;
}

DateTime ReplayPlayer::ReplayClock::nowUtc() const {
  return DateTime(player_.reading(ClockReading::Kind::Utc).ticks, DateTime::Kind::Utc);
}

TimeSpan ReplayPlayer::ReplayClock::localOffset(DateTime) const {
  return TimeSpan(player_.reading(ClockReading::Kind::Offset).ticks);
}

double ReplayPlayer::ReplayClock::monotonicSeconds() const {
  return player_.reading(ClockReading::Kind::Monotonic).seconds;
}

std::size_t ReplayPlayer::admit(const MainThreadQueue& queue) {
  const std::uint64_t index = drains_++;
  // The recording lists only drains that ran something, so an unlisted one admits nothing, even if
  // work has already arrived. With "drain 2 3" as the first entry, drains 0 and 1 return 0 and
  // drain 2 waits for three actions.
  if (nextDrain_ >= replay_.drains.size() || replay_.drains[nextDrain_].index != index) return 0;
  const std::size_t want = replay_.drains[nextDrain_++].count;
  // Background work (a file check, a fetch) answers when it is done: wait for as
  // many answers as the recorded run had by this point.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDrainWaitSeconds);
  while (queue.size() < want) {
    if (std::chrono::steady_clock::now() >= deadline) {
      differs(fmt::format("background work the recording had by now did not arrive within {} s", kDrainWaitSeconds));
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return want;
}

}  // namespace engine
