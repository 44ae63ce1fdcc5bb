/*
 * Carries the options that shape a run into a recording and back again. recordedRunOptions() turns
 * them into name and value text, and applyRecordedRunOptions() checks that text and sets the
 * fields from it, along with the seed and the starting window size. The two share their names, so
 * an option added to the first must be added to the second, or new recordings are refused as
 * having an unknown option.
 */
#include "engine/replay/run_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

namespace engine {
namespace {

template <class T>
bool number(const std::string& s, T& out) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole string has to be used up: "12x" stops after two characters and is refused, though
  // out may already hold 12 by then.
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
  // from_chars accepts "inf" and "nan" for floating-point types, so those are refused here.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(out)) return false;
  return true;
}

std::string text(float v) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

std::vector<std::pair<std::string, std::string>> recordedRunOptions(const Options& o) {
  return {
      {"lang", o.lang},
      {"autoplay", o.autoplay ? "1" : "0"},
      {"levels", std::to_string(o.levels)},
      {"battle", o.battle},
      {"battles", std::to_string(o.battles)},
      {"arena", std::to_string(o.arena)},
      {"bot-skill", text(o.botSkill)},
      {"demo", o.demo},
      {"window", o.headless ? "0" : "1"},  // how it was played; a replay may use either
  };
}

// Options are applied one by one, so on false o may already be partly changed and should not be
// used for a run.
bool applyRecordedRunOptions(const Replay& replay, Options& o, std::string& why) {
  o.seed = replay.seed;
  o.seedGiven = true;
  for (const auto& [name, value] : replay.options) {
    bool ok = true;
    if (name == "lang") o.lang = value;
    else if (name == "autoplay") { ok = value == "0" || value == "1"; o.autoplay = value == "1"; }
    else if (name == "levels") ok = number(value, o.levels) && o.levels >= 1;
    else if (name == "battle") o.battle = value;
    else if (name == "battles") ok = number(value, o.battles) && o.battles >= 1;
    else if (name == "arena") ok = number(value, o.arena) && o.arena >= 0;
    else if (name == "bot-skill") ok = number(value, o.botSkill) && o.botSkill >= 0.0f && o.botSkill <= 1.0f;
    else if (name == "demo") o.demo = value;
    else if (name == "window") ok = value == "0" || value == "1";
    else {
      why = fmt::format("unknown option '{}'", name);
      return false;
    }
    if (!ok) {
      why = fmt::format("option {} has an unusable value '{}'", name, value);
      return false;
    }
  }
  // A window replay opens at the size the session started with, so the layout matches.
  if (!replay.frames.empty()) {
    const ReplayFrame& first = replay.frames.front();
    for (std::uint32_t i = first.firstBefore; i < first.firstBefore + first.beforeCount; ++i) {
      const ReplayEvent& e = replay.events[i];
      if (e.kind != ReplayEvent::Kind::Screen) continue;
      const int w = static_cast<int>(e.position.x), h = e.value;
      // A size outside 64 to 16384 is passed over without an error, leaving the window size as it
      // was. If several screen events come before the first frame, the last usable one wins.
      if (w >= 64 && h >= 64 && w <= 16384 && h <= 16384) {
        o.windowWidth = w;
        o.windowHeight = h;
      }
    }
  }
  return true;
}

}  // namespace engine
