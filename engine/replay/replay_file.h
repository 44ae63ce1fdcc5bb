#pragma once
// A recorded run, as read from a replay file: the seed and the options that change
// what the game does, every frame's step, the outside input of every frame, every
// reading of the device clock, how many background answers each main-thread drain
// ran and what the connectivity probe answered.
//
// The file is text, one record a line, numbers written so they read back exactly:
//
//   petloom-replay <format> <game version>        the first line
//   seed <N>
//   option <name> <value>                         the run-changing options, any number
//   b <event>   input that arrived before the next frame (the window's events)
//   frame <N> <dt>                                frame N (1, 2, ...) ran with step dt
//   i <event>   input that arrived inside this frame's input phase (a script)
//   utc <ticks> | offset <ticks> | mono <seconds>  one device-clock reading, in order
//   drain <index> <count>                         main-thread drain `index` ran `count` actions
//   probe <number> online|offline|none            probe `number` (0, 1, ... as they started) was
//                                                 answered in this frame; none: it had no address
//   window <w> <h>                                the size the window kept for next time, as it closed
//   end <frames>                                  the last line: the run is whole
//
// Events: down|move|up <pointer id> <x> <y>, key escape|back, dir left|right|forward|back 0|1,
// text <hex of UTF-8>, erase, submit, click <hex of widget path>, focus 0|1, screen <w> <h>.
// parseReplay() reads from memory and never throws; a refusal names the line.
//
// A session that crashed or was killed leaves no end line, and its last line may stop
// half way. Such a recording is read up to its last whole frame: every frame but the
// last one written (whose lines may be missing) with all that came before it; the
// line where the file stops is kept in endsEarlyAt. A damaged line anywhere is still
// refused, and so is a recording that stops before it holds a whole frame.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/types.h"

namespace engine {

inline constexpr int kReplayFormat = 1;
inline constexpr std::string_view kReplayMagic = "petloom-replay";

struct ReplayEvent {
  enum class Kind : std::uint8_t { PointerDown, PointerMove, PointerUp, Key, Direction, Text, Erase, Submit, Click,
                                   Focus, Screen };
  Kind kind = Kind::PointerDown;
  int id = 0;          // pointer id; Key: see replay_keys.h; Direction: Input::Direction; Focus: 1 gained
  int value = 0;       // Direction: 1 held; Screen: height
  vec2 position{0.0f}; // pointer position in screen pixels; Screen: width in x
  std::uint32_t textOffset = 0, textLength = 0;  // Text and Click: bytes in Replay::text
};

struct ReplayFrame {
  float dt = 0.0f;
  std::uint32_t firstBefore = 0, beforeCount = 0;  // events applied before the frame
  std::uint32_t firstInside = 0, insideCount = 0;  // events applied in its input phase
};

struct ClockReading {
  enum class Kind : std::uint8_t { Utc, Offset, Monotonic };
  Kind kind = Kind::Utc;
  std::int64_t ticks = 0;  // Utc and Offset
  double seconds = 0.0;    // Monotonic
};

struct QueueDrain {
  std::uint64_t index = 0;  // counts every drain of every main-thread queue, from 0
  std::uint32_t count = 0;
};

enum class ProbeAnswer : std::uint8_t {
  NoAddress,  // the run had no address to ask: unreachable at once, no request made
  Offline,    // asked and not reachable
  Online,     // asked and answered 200
};

struct RecordedProbe {
  std::uint64_t number = 0;  // the run's probes count from 0 in the order they start
  std::uint64_t frame = 0;   // the frame that acted on the answer (0: before the first frame)
  ProbeAnswer answer = ProbeAnswer::NoAddress;
};

struct Replay {
  int format = 0;
  std::string gameVersion;
  std::uint64_t seed = 0;
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<ReplayFrame> frames;
  std::vector<ReplayEvent> events;
  std::vector<ClockReading> readings;
  std::vector<QueueDrain> drains;  // increasing index
  std::vector<RecordedProbe> probes;  // in the order they were answered
  std::string text;                // typed text and widget paths
  std::optional<ivec2> keptWindowSize;  // window units; none: the window kept nothing
  // The line where a recording without its end line stops (see above); 0 when whole.
  int endsEarlyAt = 0;

  std::string_view textOf(const ReplayEvent& e) const {
    return std::string_view(text).substr(e.textOffset, e.textLength);
  }
  // The recorded value of an option, or null.
  const std::string* option(std::string_view name) const;
  // The recorded answer of probe `number`, or null when the session never got one.
  const RecordedProbe* probe(std::uint64_t number) const;
};

struct ReplayError {
  int line = 0;  // 0: the file as a whole
  std::string why;
};

// Reads a replay. `gameVersion` is this game's: a file from another version is
// refused, as is another format, a bad or missing header, a bad line or a file that
// stops before its first whole frame; one without its end line is read up to its last
// whole frame (endsEarlyAt). On false `error` says why and `out` is unspecified.
bool parseReplay(std::string_view bytes, std::string_view gameVersion, Replay& out, ReplayError& error);

// Hex of bytes and back (typed text and widget paths travel as hex, so any byte fits on a line).
void appendHex(std::string& out, std::string_view bytes);
bool decodeHex(std::string_view hex, std::string& out);

}  // namespace engine

namespace engine {

// Reads and checks a replay file. On false `message` is one line naming the file (and
// the line, when one is at fault) and saying what is wrong with it. On true `message`
// is empty, or, for a recording without its end line, one line naming the file and
// the line where it stops, saying that it ends early and how many frames it plays.
bool loadReplayFile(const std::string& path, std::string_view gameVersion, Replay& out, std::string& message);

}  // namespace engine
