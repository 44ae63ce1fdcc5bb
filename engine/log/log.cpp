/*
 * Sends log lines to an installed sink or, when there is none, to a colored stderr logger created
 * on first use. The two switches are atomics read without the lock, while one mutex guards the
 * sink and is held during delivery, so lines from several threads go out one at a time. LogCapture
 * builds on setSink() to collect lines in memory.
 */
#include "engine/log/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>

namespace engine {
namespace {

std::atomic<bool> g_enabled{true};
std::atomic<bool> g_debug{false};

// The sink and its lock; advert callbacks may log from other threads.
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& sinkSlot() {
  static Log::Sink sink;
  return sink;
}

spdlog::logger& console() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto l = std::make_shared<spdlog::logger>("petloom", sink);
    l->set_pattern("[%H:%M:%S.%e] [%l] %v");
    l->set_level(spdlog::level::info);
    l->flush_on(spdlog::level::warn);
    return l;
  }();
  return *logger;
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Debug: return "debug";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "?";
}

void Log::write(LogLevel level, std::string_view text) {
  if (!g_enabled.load(std::memory_order_relaxed)) return;
  try {
    // The sink runs with this lock held, so it must not log or call setSink() itself: std::mutex
    // is not recursive.
    std::lock_guard lock(sinkMutex());
    if (auto& sink = sinkSlot()) {
      sink(level, text);
      return;
    }
    switch (level) {
      case LogLevel::Info: console().info("{}", text); break;
      case LogLevel::Warn: console().warn("{}", text); break;
      case LogLevel::Error: console().error("{}", text); break;
      // Sent at info level with a prefix, because the console logger's threshold is info and would
      // drop spdlog's own debug level.
      case LogLevel::Debug: console().info("[debug] {}", text); break;
    }
  } catch (...) {
    // A diagnostic must never take the game down.
  }
}

void Log::setEnabled(bool on) { g_enabled.store(on, std::memory_order_relaxed); }
bool Log::enabled() { return g_enabled.load(std::memory_order_relaxed); }
void Log::setDebugEnabled(bool on) { g_debug.store(on, std::memory_order_relaxed); }
bool Log::debugEnabled() {
  return g_debug.load(std::memory_order_relaxed) && g_enabled.load(std::memory_order_relaxed);
}

Log::Sink Log::setSink(Sink sink) {
  std::lock_guard lock(sinkMutex());
  Sink previous = std::move(sinkSlot());
  sinkSlot() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() {
  previous_ = Log::setSink([this](LogLevel level, std::string_view text) {
    // text may view a temporary, such as the string formatted in warnf(), so the line keeps its
    // own copy.
    lines_.push_back({level, std::string(text)});
  });
}

// Nested captures must end in reverse order of creation, since each puts back the sink it found.
LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

std::vector<std::string> LogCapture::texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
