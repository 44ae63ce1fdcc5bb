/*
 * Writes a run as lines of text in the order things happen, which is what lets a replay answer by
 * order alone. Input, clock readings, drains and probe answers come in through separate calls, and
 * after construction each takes mutex_ before it touches the writer or the counters, so lines from
 * different threads do not mix. beginFrame() and endFrame() bracket a frame and set inside_, which
 * decides whether an event is marked as before the frame or inside it.
 */
#include "engine/replay/replay_recorder.h"

#include "engine/device/screen.h"
#include "engine/replay/replay_keys.h"

namespace engine {
namespace {
ReplayRecorder*& currentRecorder() {
  static ReplayRecorder* r = nullptr;
  return r;
}
constexpr std::string_view kDirectionNames[] = {"left", "right", "forward", "back"};
}  // namespace

ReplayRecorder* ReplayRecorder::current() { return currentRecorder(); }

ReplayRecorder::ReplayRecorder(const std::filesystem::path& file, std::string_view gameVersion, std::uint64_t seed,
                               const OptionList& options)
    : wrapped_(deviceClock()), clock_(wrapped_, *this) {
  if (writer_.open(file)) {
    writer_.put(kReplayMagic).put(' ').put(kReplayFormat).put(' ').put(gameVersion).endLine();
    writer_.put("seed ").put(seed).endLine();
    for (const auto& [name, value] : options) {
      writer_.put("option ").put(name);
      if (!value.empty()) writer_.put(' ').put(value);
      writer_.endLine();
    }
  }
  // The recorder hooks itself in even when the file did not open; the writer then drops what it is
  // given.
  previous_ = currentRecorder();
  currentRecorder() = this;
  setDeviceClock(&clock_);
  MainThreadQueue::setGate(this);
}

ReplayRecorder::~ReplayRecorder() {
  // The gate and the clock are unhooked before the end line is written, so later clock calls go to
  // the wrapped clock instead of adding lines after it.
  MainThreadQueue::setGate(nullptr);
  // The system clock is what deviceClock() gives when nothing is set.
  setDeviceClock(dynamic_cast<SystemClock*>(&wrapped_) ? nullptr : &wrapped_);
  if (currentRecorder() == this) currentRecorder() = previous_;
  std::lock_guard lock(mutex_);
  writer_.put("end ").put(frames_).endLine();
  writer_.close();
}

void ReplayRecorder::beginFrame(float dt) {
  std::lock_guard lock(mutex_);
  // The screen line comes before the frame line because it belongs to the frame about to start.
  // The remembered size begins as 0 by 0, so a first frame at 1280 by 720 with a step of 0.5
  // writes "b screen 1280 720" and then "frame 1 0.5".
  if (Screen::width() != screenW_ || Screen::height() != screenH_) {
    screenW_ = Screen::width();
    screenH_ = Screen::height();
    writer_.put("b screen ").put(screenW_).put(' ').put(screenH_).endLine();
  }
  writer_.put("frame ").put(++frames_).put(' ').put(dt).endLine();
  inside_ = true;
}

void ReplayRecorder::endFrame() {
  std::lock_guard lock(mutex_);
  inside_ = false;
  // Read straight from steady_clock and not through the device clock, so that flushing leaves no
  // reading in the recording.
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush_ >= std::chrono::duration<double>(kFlushSeconds)) {
    lastFlush_ = now;
    writer_.flush();
  }
}

std::uint64_t ReplayRecorder::probeStarted() {
  std::lock_guard lock(mutex_);
  return probes_++;
}

void ReplayRecorder::keptWindowSize(ivec2 size) {
  std::lock_guard lock(mutex_);
  writer_.put("window ").put(size.x).put(' ').put(size.y).endLine();
}

void ReplayRecorder::probeAnswered(std::uint64_t number, ProbeAnswer answer) {
  std::lock_guard lock(mutex_);
  // The line carries no frame number: its place among the frame lines is what tells when the
  // answer came. The probe number ties it to its start, since answers need not come in the order
  // of the starts.
  writer_.put("probe ").put(number).put(answer == ProbeAnswer::Online    ? " online"
                                        : answer == ProbeAnswer::Offline ? " offline"
                                                                         : " none")
      .endLine();
}

void ReplayRecorder::event(const ReplayEvent& e, std::string_view text) {
  std::lock_guard lock(mutex_);
  // Input before the first frame is applied with it, as Input would.
  writeEvent(inside_ ? 'i' : 'b', e, text);
}

// The caller must hold mutex_, as the line is built from several separate puts.
void ReplayRecorder::writeEvent(char when, const ReplayEvent& e, std::string_view text) {
  using K = ReplayEvent::Kind;
  ReplayWriter& w = writer_;
  w.put(when).put(' ');
  switch (e.kind) {
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
      w.put(e.kind == K::PointerDown ? "down " : e.kind == K::PointerMove ? "move " : "up ")
          .put(e.id).put(' ').put(e.position.x).put(' ').put(e.position.y);
      break;
    case K::Key: w.put("key ").put(replayKeyOf(e.id).word); break;
    case K::Direction:
      // The mask keeps the index within the four names.
      w.put("dir ").put(kDirectionNames[e.id & 3]).put(e.value ? " 1" : " 0");
      break;
    // Hex keeps spaces and line breaks in the text from splitting the line: "a b" is written as
    // "text 612062".
    case K::Text: w.put("text ").hex(text); break;
    case K::Click: w.put("click ").hex(text); break;
    case K::Erase: w.put("erase"); break;
    case K::Submit: w.put("submit"); break;
    case K::Focus: w.put(e.id ? "focus 1" : "focus 0"); break;
    case K::Screen: w.put("screen ").put(static_cast<int>(e.position.x)).put(' ').put(e.value); break;
  }
  w.endLine();
}

void ReplayRecorder::ran(std::size_t actions) {
  std::lock_guard lock(mutex_);
  if (actions > 0) writer_.put("drain ").put(drains_).put(' ').put(static_cast<std::uint64_t>(actions)).endLine();
  // Empty drains are counted too, although they get no line, because the player numbers its drains
  // the same way.
  ++drains_;
}

void ReplayRecorder::reading(const char* kind, std::int64_t ticks) {
  std::lock_guard lock(mutex_);
  writer_.put(kind).put(' ').put(ticks).endLine();
}

void ReplayRecorder::reading(double seconds) {
  std::lock_guard lock(mutex_);
  writer_.put("mono ").put(seconds).endLine();
}

DateTime ReplayRecorder::RecordingClock::nowUtc() const {
  const DateTime t = inner_.nowUtc();
  recorder_.reading("utc", t.ticks());
  return t;
}

// Only the result is recorded; on replay the argument is ignored and the answer comes from the
// order of the readings.
TimeSpan ReplayRecorder::RecordingClock::localOffset(DateTime utc) const {
  const TimeSpan o = inner_.localOffset(utc);
  recorder_.reading("offset", o.ticks());
  return o;
}

double ReplayRecorder::RecordingClock::monotonicSeconds() const {
  const double s = inner_.monotonicSeconds();
  recorder_.reading(s);
  return s;
}

}  // namespace engine
