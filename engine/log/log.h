#pragma once
// The engine's diagnostic log: plain text lines at info, warning or error level.
// Lines go to the console (stderr) unless a sink is installed; tests install a
// LogCapture to assert exact texts. One global switch turns the whole log off.
//
// Debug lines are for step-by-step traces of code that runs often (a fighter's moves):
// off unless asked for (setDebugEnabled), and debugf formats nothing while they are off,
// so a debug line on a per-frame path costs one load and allocates nothing.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warn, Error, Debug };

std::string_view logLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warn(std::string_view text) { write(LogLevel::Warn, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // Formatting helpers: Log::warnf("prefs: key '{}' ...", key).
  template <class... Args>
  static void debugf(fmt::format_string<Args...> f, Args&&... args) {
    if (debugEnabled()) write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void infof(fmt::format_string<Args...> f, Args&&... args) {
    if (enabled()) info(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void warnf(fmt::format_string<Args...> f, Args&&... args) {
    if (enabled()) warn(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void errorf(fmt::format_string<Args...> f, Args&&... args) {
    if (enabled()) error(fmt::format(f, std::forward<Args>(args)...));
  }

  // Off means nothing is written anywhere, sink included.
  static void setEnabled(bool on);
  static bool enabled();
  // Debug lines are written only while both this and enabled() are on; off at start.
  static void setDebugEnabled(bool on);
  static bool debugEnabled();

  // Replaces the console output with `sink`; an empty function restores the console.
  // Returns the sink that was installed before.
  static Sink setSink(Sink sink);
};

// Records every line written while it lives (instead of printing it), then
// restores whatever sink was installed before.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  // Texts of the lines at one level, in order.
  std::vector<std::string> texts(LogLevel level) const;
  std::vector<std::string> warnings() const { return texts(LogLevel::Warn); }
  std::vector<std::string> errors() const { return texts(LogLevel::Error); }
  // True when some line at `level` contains `fragment`.
  bool contains(LogLevel level, std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

}  // namespace engine
