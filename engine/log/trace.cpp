/*
 * Appends events as JSON lines to one process-wide file. All state sits in a single static struct
 * behind a mutex, while the atomic open flag lets a caller skip the work without taking the lock.
 * The frame and time set by setFrame are stamped on each later line, so that call has to come
 * before the writes it describes. Opening again closes the previous file first.
 */
#include "engine/log/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/log/log.h"

namespace engine {
namespace {

// Lines between flushes; a killed run loses at most this many lines. A "pref" line is
// flushed at once: the trace of a killed run holds every value it stored.
constexpr int kFlushEvery = 32;

struct TraceState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string path;
  std::uint64_t frame = 0;
  double gameTime = 0.0;
  int unflushed = 0;
  std::string line;  // reused for every write
};

TraceState& state() {
  static TraceState s;
  return s;
}

// The caller must already hold the mutex: it is not recursive, so locking it here as well would
// deadlock.
void closeLocked(TraceState& s) {
  if (!s.file) return;
  std::fflush(s.file);
  std::fclose(s.file);
  s.file = nullptr;
  s.unflushed = 0;
}

}  // namespace

bool Trace::open(const std::filesystem::path& file) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  closeLocked(s);
  // Cleared before fopen, so a failed reopen leaves tracing disabled rather than enabled without a
  // file.
  open_ = false;
  s.file = std::fopen(file.c_str(), "wb");
  if (!s.file) {
    Log::errorf("trace: cannot open '{}': {}", file.string(), std::strerror(errno));
    return false;
  }
  s.path = file.string();
  s.line.reserve(256);
  open_ = true;
  return true;
}

void Trace::close() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  closeLocked(s);
  open_ = false;
}

void Trace::setFrame(std::uint64_t frame, double gameTime) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.frame = frame;
  s.gameTime = gameTime;
}

std::uint64_t Trace::frame() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.frame;
}

double Trace::gameTime() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.gameTime;
}

void Trace::write(std::string_view kind, const nlohmann::ordered_json& fields) {
  if (!enabled()) return;
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // The check of enabled() ran without the lock, so another thread may have closed the file since
  // then.
  if (!s.file) return;
  try {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["frame"] = s.frame;
    line["time"] = s.gameTime;
    line["kind"] = kind;
    if (fields.is_object()) {
      for (const auto& [key, value] : fields.items()) {
        if (key == "frame" || key == "time" || key == "kind") continue;  // header keys win
        line[key] = value;
      }
    } else if (!fields.is_null()) {
      line["value"] = fields;
    }
    // The replace handler turns invalid UTF-8 into the replacement character; the default handler
    // would throw and lose the line.
    s.line = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    s.line.push_back('\n');
    if (std::fwrite(s.line.data(), 1, s.line.size(), s.file) != s.line.size()) {
      Log::errorf("trace: write to '{}' failed: {}; trace closed", s.path, std::strerror(errno));
      closeLocked(s);
      open_ = false;
      return;
    }
    // Flushing for a "pref" line also pushes out the lines buffered before it, so the count
    // restarts from zero.
    if (++s.unflushed >= kFlushEvery || kind == "pref") {
      std::fflush(s.file);
      s.unflushed = 0;
    }
  } catch (const std::exception& e) {
    Log::errorf("trace: cannot write a '{}' line: {}", kind, e.what());
  } catch (...) {
  }
}

void Trace::flush() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) {
    std::fflush(s.file);
    s.unflushed = 0;
  }
}

}  // namespace engine
