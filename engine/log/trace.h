#pragma once
// The --trace file: one compact JSON line per traced event,
//   {"frame":N,"time":T,"kind":"...", ...fields}
// Cheap when closed: callers test Trace::enabled() before building fields.
// Lines reach the file in batches; a "pref" line (a stored value) reaches it at once.
// Never throws; a failing write is logged once and closes the trace.
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

class Trace {
 public:
  // Opens (truncating) the trace file; false and an error line when it cannot.
  static bool open(const std::filesystem::path& file);
  // Flushes and closes; harmless when not open.
  static void close();
  static bool enabled() { return open_.load(std::memory_order_relaxed); }

  // The loop calls this at the start of every frame; lines written afterwards carry
  // this frame number and game time.
  static void setFrame(std::uint64_t frame, double gameTime);
  static std::uint64_t frame();
  static double gameTime();

  // Writes one line. Object fields are appended after the header keys in their order;
  // any other non-null value is written under "value".
  static void write(std::string_view kind, const nlohmann::ordered_json& fields);
  static void write(std::string_view kind) { write(kind, nlohmann::ordered_json()); }
  static void flush();

 private:
  static inline std::atomic<bool> open_{false};
};

}  // namespace engine
