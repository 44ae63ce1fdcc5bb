/*
 * Parses a text script into timed commands and plays them back as live input. loadText() checks
 * each line, logs and skips those it can't use, and sorts the rest by time; step(), run by the
 * engine in the input phase, plays the commands that are due, counting from the player's
 * construction and not from loading. next_ separates played commands from waiting ones, and
 * loading another script replaces the list and rewinds it. Clicks are checked against the current
 * interface before they are sent on.
 */
#include "engine/input/script_player.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/app/engine.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/replay/live_input.h"
#include "engine/replay/replay_player.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_scale.h"
#include "engine/ui/ui_service.h"

namespace engine {

namespace {

// The casts matter: std::isspace is undefined for negative values, which bytes of UTF-8 text
// become where char is signed.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits on blanks into at most `max` words; returns the number found (extra words count too).
int words(std::string_view s, std::string_view* out, int max) {
  int n = 0;
  while (true) {
    s = trim(s);
    if (s.empty()) return n;
    std::size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    // Surplus words are counted but not stored, which lets callers reject them: "1 press 10 20 0
    // 9" returns 6 and fails the n > 5 test.
    if (n < max) out[n] = s.substr(0, end);
    ++n;
    s.remove_prefix(end);
  }
}

bool parseDouble(std::string_view s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole word has to be consumed, so "1.5s" fails. The finite test is needed because
  // from_chars accepts "inf" and "nan".
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool parseInt(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

ScriptPlayer::ScriptPlayer(Engine& engine) : engine_(engine), start_(Time::unscaledTime()) {
  system_ = engine_.addSystem(Phase::Input, [this] { step(); }, kPhaseOrder);
}

ScriptPlayer::~ScriptPlayer() { engine_.removeSystem(system_); }

// A failed open leaves the commands loaded earlier untouched. Success does not mean that any line
// was kept.
bool ScriptPlayer::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::errorf("script {}: cannot be read", path);
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  loadText(ss.str(), path);
  return true;
}

int ScriptPlayer::loadText(std::string_view text, std::string_view name) {
  name_.assign(name);
  commands_.clear();
  next_ = 0;
  int lineNo = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // On a last line without a newline, nl is npos: the line takes all that remains and text
    // becomes empty, which ends the loop.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    // The cut comes before any parsing, so typed text can't contain '#': "2 text a # b" types "a".
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // The file is read in binary mode, so this also drops the '\r' of CRLF line ends.
    line = trim(line);
    if (line.empty()) continue;

    auto bad = [&](std::string_view why) { Log::warnf("script {}:{}: {}; line skipped", name_, lineNo, why); };
    std::string_view w[5];
    const int n = words(line, w, 5);
    Command c;
    c.line = lineNo;
    // The line is not empty here, so w[0] is set; the other words may be used only after n has
    // been checked.
    if (!parseDouble(w[0], c.time) || c.time < 0) {
      bad(fmt::format("'{}' is not a time in seconds", w[0]));
      continue;
    }
    if (n < 2) {
      bad("missing command");
      continue;
    }
    const std::string_view verb = w[1];
    if (verb == "press" || verb == "move" || verb == "release") {
      c.kind = verb == "press" ? Command::Kind::Press : verb == "move" ? Command::Kind::Move : Command::Kind::Release;
      double x = 0, y = 0;
      if (n < 4 || n > 5) {
        bad(fmt::format("'{}' takes <x> <y> [id]", verb));
        continue;
      }
      if (!parseDouble(w[2], x) || !parseDouble(w[3], y)) {
        bad(fmt::format("bad position '{} {}'", w[2], w[3]));
        continue;
      }
      if (n == 5 && (!parseInt(w[4], c.pointer) || c.pointer < -1)) {
        bad(fmt::format("bad pointer id '{}'", w[4]));
        continue;
      }
      c.position = vec2(static_cast<float>(x), static_cast<float>(y));
    } else if (verb == "click") {
      if (n != 3) {
        bad("'click' takes one widget path");
        continue;
      }
      c.kind = Command::Kind::Click;
      c.arg.assign(w[2]);
    } else if (verb == "key") {
      if (n != 3 || (w[2] != "escape" && w[2] != "back" && w[2] != "backspace" && w[2] != "enter" && w[2] != "space" &&
                     w[2] != "tab" && w[2] != "backtab")) {
        bad("'key' takes escape, back, backspace, enter, space, tab or backtab");
        continue;
      }
      c.kind = Command::Kind::Key;
      c.arg.assign(w[2]);
    } else if (verb == "text") {
      // verb is a view into line, so the pointer difference is the offset just past it: 6 in "2
      // text a  b". Taking the rest from there, and not w[2], keeps the double blank.
      const std::string_view rest = trim(line.substr(static_cast<std::size_t>(verb.data() + verb.size() - line.data())));
      if (rest.empty()) {
        bad("'text' takes the text to type");
        continue;
      }
      c.kind = Command::Kind::Text;
      c.arg.assign(rest);
    } else {
      bad(fmt::format("unknown command '{}'", verb));
      continue;
    }
    commands_.push_back(std::move(c));
  }
  // Commands play in time order; equal times keep their line order.
  std::stable_sort(commands_.begin(), commands_.end(),
                   [](const Command& a, const Command& b) { return a.time < b.time; });
  return static_cast<int>(commands_.size());
}

void ScriptPlayer::step() {
  // The slack of 1e-9 absorbs rounding: a command at 0.5 still plays when the subtraction gives
  // 0.4999999999. After a long frame, all overdue commands play in this one step, in order.
  const double now = Time::unscaledTime() - start_;
  while (next_ < commands_.size() && commands_[next_].time <= now + 1e-9) play(commands_[next_++]);
}

void ScriptPlayer::play(const Command& c) {
  // Converted when played, not when parsed, so the screen size of that moment applies.
  const vec2 px = CanvasScale::toScreen(c.position, Screen::width(), Screen::height());
  switch (c.kind) {
    case Command::Kind::Press: LiveInput::pointerDown(c.pointer, px); break;
    case Command::Kind::Move: LiveInput::pointerMove(c.pointer, px); break;
    case Command::Kind::Release: LiveInput::pointerUp(c.pointer, px); break;
    // loadText() lets through just the seven listed names, so the last branch only has to tell
    // "back" from "escape".
    case Command::Kind::Key:
      if (c.arg == "backspace") LiveInput::eraseText();
      else if (c.arg == "enter") LiveInput::submitText();
      else if (c.arg == "space") LiveInput::pressKey(Key::Space);
      else if (c.arg == "tab") LiveInput::pressKey(Key::Tab);
      else if (c.arg == "backtab") LiveInput::pressKey(Key::BackTab);
      else LiveInput::pressKey(c.arg == "back" ? Key::Back : Key::Escape);
      break;
    case Command::Kind::Text: LiveInput::typeText(c.arg); break;
    case Command::Kind::Click: {
      UI* ui = UI::current();
      if (!ui) {
        Log::warnf("script {}:{}: click '{}' ignored: no interface service", name_, c.line, c.arg);
        break;
      }
      // A missing widget and a refused click get different warnings, so a wrong path can be told
      // from a widget that exists but did not respond. The second warning is left out while a
      // ReplayPlayer is current.
      if (!ui->find(c.arg)) {
        Log::warnf("script {}:{}: no widget named '{}'", name_, c.line, c.arg);
        break;
      }
      if (!LiveInput::click(c.arg) && !ReplayPlayer::current()) Log::warnf("script {}:{}: widget '{}' did not take the click", name_, c.line, c.arg);
      break;
    }
  }
}

}  // namespace engine
