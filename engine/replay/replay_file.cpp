/*
 * Parses a replay's text line by line into a Replay and stops at the first bad line. parseReplay()
 * gives the first line to Reader::header() and later ones to Reader::body(), which passes b and i
 * lines on to event(). The events of all frames share one list and their text one string,
 * addressed by offsets, so the order of appending matters. Without an end line, endEarly() rolls
 * the lists back to the mark taken at the last frame line.
 */
#include "engine/replay/replay_file.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/replay/replay_keys.h"

namespace engine {
namespace {

// Splits a line on single spaces into at most `max` words; returns how many there were.
int splitWords(std::string_view line, std::string_view* out, int max) {
  // Words past max are counted but not stored, so callers can refuse a surplus: "seed 1 2 3" gives
  // 4. Two spaces in a row yield an empty word between them.
  int n = 0;
  while (!line.empty()) {
    const auto sp = line.find(' ');
    const std::string_view w = line.substr(0, sp);
    if (n < max) out[n] = w;
    ++n;
    if (sp == std::string_view::npos) break;
    line.remove_prefix(sp + 1);
  }
  return n;
}

template <class T>
bool number(std::string_view s, T& out) {
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole word must be used up, so "12x" is refused rather than read as 12.
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  // from_chars accepts "inf" and "nan", which would otherwise enter positions and frame steps.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(out)) return false;
  return true;
}

int hexDigit(char c) {
  // Takes lowercase digits alone, the form appendHex() writes.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Carries the parse state from line to line. It fills the caller's Replay and ReplayError through
// references, so both must outlive it.
struct Reader {
  Reader(std::string_view version, Replay& replay, ReplayError& err) : gameVersion(version), r(replay), error(err) {}
  std::string_view gameVersion;
  Replay& r;
  ReplayError& error;
  int line = 0;
  bool ended = false;
  bool inFrame = false;  // a frame line was read: "i" events belong to it
  // The run of "b" events that no frame has claimed yet: its first index in the event list and its
  // length.
  std::uint32_t pendingBefore = 0, pendingBeforeCount = 0;
  // How much of each list came before the last frame line read (its own events not
  // counted): what a recording that stops inside that frame keeps.
  struct Mark {
    std::size_t events = 0, readings = 0, drains = 0, probes = 0;
  } lastFrame;

  // Returns false so that a caller can report and refuse in one statement, with the current line
  // number filled in.
  bool fail(std::string why) {
    error.line = line;
    error.why = std::move(why);
    return false;
  }

  bool header(std::string_view text) {
    std::string_view w[4];
    const int n = splitWords(text, w, 4);
    // The magic is checked before the word count, so a foreign file is told apart from a damaged
    // header.
    if (n < 1 || w[0] != kReplayMagic) return fail("not a replay file (it does not start with \"petloom-replay\")");
    int format = 0;
    if (n != 3 || !number(w[1], format)) return fail("bad header; expected \"petloom-replay <format> <version>\"");
    if (format != kReplayFormat)
      return fail(fmt::format("replay format {} cannot be read by this game (it reads format {})", format,
                              kReplayFormat));
    if (w[2] != gameVersion)
      return fail(fmt::format("recorded by petloom {}; this is petloom {}, which plays only its own recordings",
                              w[2], gameVersion));
    r.format = format;
    r.gameVersion.assign(w[2]);
    return true;
  }

  bool event(std::string_view when, std::string_view text) {
    std::string_view w[5];
    const int n = splitWords(text, w, 5);
    ReplayEvent e;
    using K = ReplayEvent::Kind;
    const std::string_view verb = w[0];
    // The count includes the verb: want(4) asks for three values, as in "down 0 10 20".
    auto want = [&](int words) { return n == words ? true : fail(fmt::format("'{}' takes {} value{}", verb, words - 1, words == 2 ? "" : "s")); };
    if (verb == "down" || verb == "move" || verb == "up") {
      if (!want(4)) return false;
      e.kind = verb == "down" ? K::PointerDown : verb == "move" ? K::PointerMove : K::PointerUp;
      if (!number(w[1], e.id) || e.id < -1) return fail(fmt::format("bad pointer id '{}'", w[1]));
      if (!number(w[2], e.position.x) || !number(w[3], e.position.y))
        return fail(fmt::format("bad position '{} {}'", w[2], w[3]));
    } else if (verb == "key") {
      if (!want(2)) return false;
      e.kind = K::Key;
      e.id = -1;
      for (std::size_t i = 0; i < kReplayKeys.size(); ++i)
        if (w[1] == kReplayKeys[i].word) e.id = static_cast<int>(i);
      if (e.id < 0) return fail(fmt::format("unknown key '{}'", w[1]));
    } else if (verb == "dir") {
      if (!want(3)) return false;
      e.kind = K::Direction;
      static constexpr std::string_view names[] = {"left", "right", "forward", "back"};
      e.id = -1;
      for (int i = 0; i < 4; ++i)
        if (w[1] == names[i]) e.id = i;
      if (e.id < 0) return fail(fmt::format("unknown direction '{}'", w[1]));
      if (w[2] != "0" && w[2] != "1") return fail("a direction is held (1) or released (0)");
      e.value = w[2] == "1";
    } else if (verb == "text" || verb == "click") {
      if (!want(2)) return false;
      e.kind = verb == "text" ? K::Text : K::Click;
      // Taken before decodeHex() appends: with 5 bytes already stored, "6869" gives offset 5 and
      // length 2.
      e.textOffset = static_cast<std::uint32_t>(r.text.size());
      if (w[1].empty() || !decodeHex(w[1], r.text)) return fail(fmt::format("'{}' wants its bytes in hex", verb));
      e.textLength = static_cast<std::uint32_t>(r.text.size() - e.textOffset);
    } else if (verb == "erase" || verb == "submit") {
      if (!want(1)) return false;
      e.kind = verb == "erase" ? K::Erase : K::Submit;
    } else if (verb == "focus") {
      if (!want(2)) return false;
      e.kind = K::Focus;
      if (w[1] != "0" && w[1] != "1") return fail("focus is gained (1) or lost (0)");
      e.id = w[1] == "1";
    } else if (verb == "screen") {
      if (!want(3)) return false;
      e.kind = K::Screen;
      int width = 0;
      if (!number(w[1], width) || !number(w[2], e.value) || width < 1 || e.value < 1 || width > 65536 ||
          e.value > 65536)
        return fail(fmt::format("bad screen size '{} {}'", w[1], w[2]));
      // The width rides in position.x and the height in value; a float holds whole numbers up to
      // 65536 exactly.
      e.position.x = static_cast<float>(width);
    } else {
      return fail(fmt::format("unknown event '{}'", verb));
    }
    if (when == "i") {
      if (!inFrame) return fail("an event inside a frame comes before the first frame");
      // A frame's own events are written before any input for the next one; taking one
      // after would leave its events apart, and a frame's events must be one run.
      if (pendingBeforeCount != 0)
        return fail(fmt::format("an event inside frame {} comes after input for the next frame", r.frames.size()));
      ReplayFrame& f = r.frames.back();
      // The first inside event fixes where the frame's run starts; later ones just lengthen it,
      // which works because no other events come between.
      if (f.insideCount == 0) f.firstInside = static_cast<std::uint32_t>(r.events.size());
      ++f.insideCount;
    } else {
      if (pendingBeforeCount == 0) pendingBefore = static_cast<std::uint32_t>(r.events.size());
      ++pendingBeforeCount;
    }
    r.events.push_back(e);
    return true;
  }

  bool body(std::string_view text) {
    if (ended) return fail("text after the end line");
    std::string_view w[3];
    const int n = splitWords(text, w, 3);
    const std::string_view verb = w[0];
    if (verb == "b" || verb == "i") {
      if (n < 2) return fail("an event line without its event");
      // Skips the one-letter verb and its space, leaving the event's own words.
      return event(verb, text.substr(2));
    }
    if (verb == "frame") {
      ReplayFrame f;
      std::uint64_t index = 0;
      if (n != 3 || !number(w[1], index) || !number(w[2], f.dt) || f.dt < 0.0f)
        return fail("bad frame line; expected \"frame <N> <step>\"");
      // Frames count from 1 without gaps, so a lost or repeated frame line is caught here.
      if (index != r.frames.size() + 1)
        return fail(fmt::format("frame {} follows frame {}", index, r.frames.size()));
      // The frame claims the waiting run. With 5 events stored, two "b" lines make firstBefore 5
      // and beforeCount 2, and a following "i" event gets firstInside 7.
      f.firstBefore = pendingBefore;
      f.beforeCount = pendingBeforeCount;
      // Must come before the pending counters are cleared: the waiting "b" events belong to this
      // frame, so the mark lies in front of them.
      lastFrame = {pendingBeforeCount > 0 ? pendingBefore : r.events.size(), r.readings.size(), r.drains.size(),
                   r.probes.size()};
      pendingBefore = pendingBeforeCount = 0;
      r.frames.push_back(f);
      inFrame = true;
      return true;
    }
    if (verb == "utc" || verb == "offset" || verb == "mono") {
      ClockReading c;
      c.kind = verb == "utc" ? ClockReading::Kind::Utc
               : verb == "offset" ? ClockReading::Kind::Offset : ClockReading::Kind::Monotonic;
      // Monotonic readings are fractional seconds, the other two kinds whole ticks.
      const bool ok = n == 2 && (c.kind == ClockReading::Kind::Monotonic ? number(w[1], c.seconds)
                                                                          : number(w[1], c.ticks));
      if (!ok) return fail(fmt::format("bad clock reading; expected \"{} <value>\"", verb));
      r.readings.push_back(c);
      return true;
    }
    if (verb == "drain") {
      QueueDrain d;
      if (n != 3 || !number(w[1], d.index) || !number(w[2], d.count) || d.count == 0)
        return fail("bad drain line; expected \"drain <index> <count>\"");
      // Indexes must rise but may skip: after 4, 7 is accepted and another 4 is refused.
      if (!r.drains.empty() && d.index <= r.drains.back().index) return fail("drains out of order");
      r.drains.push_back(d);
      return true;
    }
    if (verb == "probe") {
      RecordedProbe p;
      // The number of frame lines read so far is the current frame's number, or 0 before the
      // first.
      p.frame = r.frames.size();
      const bool known = n == 3 && (w[2] == "online" || w[2] == "offline" || w[2] == "none");
      if (!known || !number(w[1], p.number))
        return fail("bad probe line; expected \"probe <number> online|offline|none\"");
      p.answer = w[2] == "online" ? ProbeAnswer::Online : w[2] == "offline" ? ProbeAnswer::Offline
                                                                           : ProbeAnswer::NoAddress;
      // Keeps probe numbers unique, so the first match in Replay::probe() is the sole answer.
      if (r.probe(p.number)) return fail(fmt::format("probe {} is answered twice", p.number));
      r.probes.push_back(p);
      return true;
    }
    if (verb == "window") {
      int width = 0, height = 0;
      if (n != 3 || !number(w[1], width) || !number(w[2], height) || width < 1 || height < 1 || width > 65536 ||
          height > 65536)
        return fail("bad window line; expected \"window <width> <height>\"");
      r.keptWindowSize = ivec2(width, height);
      return true;
    }
    if (verb == "seed") {
      if (n != 2 || !number(w[1], r.seed)) return fail("bad seed");
      return true;
    }
    if (verb == "option") {
      if (n < 2 || w[1].empty()) return fail("an option line without its name");
      // The value runs from the third word to the line's end, spaces included: "option name a b"
      // stores "a b". The subtraction is valid because w[2] points into text.
      const std::string_view value = n >= 3 ? text.substr(w[2].data() - text.data()) : std::string_view{};
      r.options.emplace_back(std::string(w[1]), std::string(value));
      return true;
    }
    if (verb == "end") {
      std::uint64_t frames = 0;
      if (n != 2 || !number(w[1], frames)) return fail("bad end line");
      if (frames != r.frames.size())
        return fail(fmt::format("the end line counts {} frames, the file has {}", frames, r.frames.size()));
      // Such events would belong to no frame and so could not be played.
      if (pendingBeforeCount != 0) return fail("events after the last frame");
      ended = true;
      return true;
    }
    return fail(fmt::format("unknown line '{}'", verb.substr(0, 20)));
  }

  // The file stops at `at` without its end line: keeps the frames recorded whole.
  bool endEarly(int at) {
    line = at;
    // The last frame is dropped below because its lines may be incomplete, so at least two are
    // needed for one to remain.
    if (r.frames.size() < 2) return fail("the recording stops before its first whole frame (the session did not finish)");
    r.frames.pop_back();
    // The earlier frames' events all lie before the mark, so their index ranges stay valid.
    // Replay::text keeps the bytes of dropped events, which no remaining event refers to.
    r.events.resize(lastFrame.events);
    r.readings.resize(lastFrame.readings);
    r.drains.resize(lastFrame.drains);
    r.probes.resize(lastFrame.probes);
    r.keptWindowSize.reset();  // the window closes past the cut
    r.endsEarlyAt = at;
    return true;
  }
};

}  // namespace

const std::string* Replay::option(std::string_view name) const {
  // If a name was given twice, the first value wins.
  for (const auto& [key, value] : options)
    if (key == name) return &value;
  return nullptr;
}

const RecordedProbe* Replay::probe(std::uint64_t number) const {
  for (const RecordedProbe& p : probes)
    if (p.number == number) return &p;
  return nullptr;
}

void appendHex(std::string& out, std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  for (const char c : bytes) {
    // Without the cast a byte above 127 could be negative and index outside the digits; 0xE9
    // becomes "e9".
    const auto b = static_cast<unsigned char>(c);
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
}

bool decodeHex(std::string_view hex, std::string& out) {
  // Pairs are appended to out without clearing it, which lets the reader gather all text in one
  // string. A bad digit later on leaves the earlier pairs in place.
  if (hex.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

bool parseReplay(std::string_view bytes, std::string_view gameVersion, Replay& out, ReplayError& error) {
  // The reader only appends to the lists, so a reused Replay has to start empty.
  out = Replay{};
  error = ReplayError{};
  Reader reader{gameVersion, out, error};
  if (bytes.empty()) return reader.fail("the file is empty");
  bool first = true;
  int cutLine = 0;  // a last line without its line end: the session stopped while writing it
  while (!bytes.empty()) {
    const auto nl = bytes.find('\n');
    ++reader.line;
    // An unfinished last line is not parsed even if it looks complete: "frame 12 0.0" may be the
    // start of a longer step.
    if (nl == std::string_view::npos) {
      if (first) return reader.fail("the file stops inside its first line");
      if (reader.ended) return reader.fail("text after the end line");
      cutLine = reader.line;
      break;
    }
    const std::string_view text = bytes.substr(0, nl);
    bytes.remove_prefix(nl + 1);
    // Also refuses carriage returns, so a file converted to Windows line ends fails at its first
    // line.
    if (text.empty() || text.find_first_of("\r\t") != std::string_view::npos || text.front() == ' ' ||
        text.back() == ' ')
      return reader.fail("a blank or badly spaced line");
    if (first) {
      if (!reader.header(text)) return false;
      first = false;
      continue;
    }
    if (!reader.body(text)) return false;
  }
  // cutLine is 0 when the file stops cleanly after a whole line; the last line read is then
  // reported as the stopping place.
  if (!reader.ended) return reader.endEarly(cutLine ? cutLine : reader.line);
  return true;
}

}  // namespace engine
