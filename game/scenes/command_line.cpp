/*
 * Turns argv into a ParsedCommandLine. addFlags ties each flag to a check and to a field of the
 * CommandLine being filled, and CLI11 runs both while parsing. checkTogether then judges what
 * depends on several flags or on whether a flag was given. parseCommandLine drives these steps in
 * order and turns help, version and refusals into an exit code with text.
 */
#include "game/scenes/command_line.h"

#include "engine/log/log.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <type_traits>

#include "engine/device/language.h"
#include "game/battle/battle_request.h"

namespace petloom {
namespace {

// ---------------------------------------------------------------- strict values

// The whole text is one decimal number: no sign for unsigned types, no hex, no
// leading blanks or trailing text, no "nan" or "inf", nothing that overflows T.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  // Parses into a local so that out is untouched on failure. from_chars stops at the first
  // character it can't use, so "12abc" parses as 12 but leaves ptr short of the end and is
  // refused.
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return false;
  // from_chars accepts "nan" and "inf" for floating types, so they have to be turned away here.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

// T is deduced from both arguments, so exactly one of these two overloads fits a plain or an
// optional field. It also means the bounds passed to addNumber must have the field's own type,
// such as 0.0f for a float.
template <class T>
void assign(T& field, T value) {
  field = value;
}
template <class T>
void assign(std::optional<T>& field, T value) {
  field = value;
}

// Quoted as typed, cut so a pasted page does not fill the terminal.
std::string shownText(const std::string& text) {
  constexpr std::size_t kMaxShown = 40;
  if (text.size() <= kMaxShown) return "\"" + text + "\"";
  return "\"" + text.substr(0, kMaxShown) + "...\"";
}

// ---------------------------------------------------------------- validators

template <class T>
std::string shown(T value) {
  std::string text = fmt::format("{}", value);  // the shortest text that reads back as the value
  // Drops a trailing ".0" so that a bound of 1.0 reads "1" in messages and help.
  if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

// An empty string returned from a CLI11 validator means accepted, any other text is the error.
// With bounds 0 and 1, "1.5" gives: wants a number from 0 to 1, not "1.5". The lambda holds copies
// because the validator outlives this call.
template <class T>
CLI::Validator NumberIn(T lo, T hi) {
  const std::string what = std::is_integral_v<T> ? "a whole number" : "a number";
  const std::string range = fmt::format("{} from {} to {}", what, shown(lo), shown(hi));
  return CLI::Validator(
      [lo, hi, range](std::string& text) -> std::string {
        T value{};
        if (parseNumber(text, value) && value >= lo && value <= hi) return {};
        return fmt::format("wants {}, not {}", range, shownText(text));
      },
      fmt::format("[{}, {}]", shown(lo), shown(hi)));
}

CLI::Validator NotEmpty(const std::string& what) {
  return CLI::Validator(
      [what](std::string& text) -> std::string {
        return text.empty() ? "wants " + what + ", not an empty text" : std::string();
      },
      "");
}

// Asks the same parser that the --window callback uses, so the check and the stored size can't
// disagree.
CLI::Validator WindowSize() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return parseWindowSize(text) ? std::string()
                                     : "wants WxH with each side from 64 to 16384, e.g. 540x960, not " + shownText(text);
      },
      "");
}

// A number flag: checked by NumberIn, stored in a T or std::optional<T> field.
template <class Field, class T>
CLI::Option* addNumber(CLI::App& app, const std::string& name, Field& field, T lo, T hi, const std::string& help) {
  // Taken as text rather than as a T, so that parseNumber's strict rules apply instead of CLI11's
  // own conversion. The check runs before the callback, which parses the text once more to store
  // it. The field is captured by reference and must still exist when the app parses.
  return app
      .add_option_function<std::string>(
          name,
          [&field](const std::string& text) {
            T value{};
            if (parseNumber(text, value)) assign(field, value);
          },
          help)
      ->check(NumberIn<T>(lo, hi))
      ->type_name(std::is_integral_v<T> ? "N" : "S");
}

// ---------------------------------------------------------------- the flags

struct Flags {
  // These options are owned by the CLI::App and are valid only while it lives. Kept here are the
  // ones whose count checkTogether needs.
  CLI::Option* headless = nullptr;
  CLI::Option* seed = nullptr;
  CLI::Option* screenshot = nullptr;
  CLI::Option* lang = nullptr;
  CLI::Option* record = nullptr;
  CLI::Option* replay = nullptr;
  CLI::Option* script = nullptr;
};

Flags addFlags(CLI::App& app, CommandLine& line) {
  engine::Options& o = line.options;
  Flags f;
  app.set_version_flag("--version", std::string("petloom ") + PETLOOM_VERSION);
  f.headless = app.add_flag("--headless", o.headless, "Run without a window, GPU or audio device");
  app.add_option("--data-dir", o.dataDir, "Folder for saves (default $XDG_DATA_HOME/petloom)")
      ->check(NotEmpty("a folder"));
  f.seed = addNumber(app, "--seed", o.seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(),
                     "Seed of the gameplay random stream");
  // The lower bound keeps zero and negative frame steps out.
  addNumber(app, "--fixed-dt", o.fixedDt, 0.0001f, 1.0f, "Frame step in seconds for headless runs (default 1/60)");
  auto* seconds = addNumber(app, "--seconds", o.seconds, 0.0, 1e7, "Stop after this many seconds of frames");
  auto* frames = addNumber(app, "--frames", o.frames, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(),
                           "Stop after this many frames");
  // Giving both makes the parse itself fail, so checkTogether needs no rule for this pair.
  seconds->excludes(frames);
  f.script = app.add_option("--script", o.script, "Timed pointer input and clicks on named widgets")->check(CLI::ExistingFile);
  f.record = app.add_option("--record", o.record, "Record the session's input, frame steps and clock to this file")
                 ->check(NotEmpty("a file name"));
  f.replay = app.add_option("--replay", o.replay,
                            "Play a recorded session (headless with --headless, else in the window); live input is "
                            "ignored")
                 ->check(NotEmpty("a file name"));
  app.add_option("--trace", o.trace, "Write one JSON line per event to this file")->check(NotEmpty("a file name"));
  app.add_option("--probe-url", o.probeUrl, "Address the connectivity probe asks (headless runs ask nothing without it)")
      ->check(NotEmpty("an address"))
      ->type_name("URL");
  f.screenshot = app.add_option("--screenshot", o.screenshot, "Windowed: save a PNG of the last frame, then exit")
                     ->check(NotEmpty("a file name"));
  // Has no check on purpose: an unknown code is settled in checkTogether with a warning, not a
  // refusal.
  f.lang = app.add_option("--lang", o.lang, "Language code (en, fr, de, it, ja, ko, pt, ru, es, th, vi, ar)");
  app.add_option("--demo", o.demo, "Show a demo scene instead of the game (services, pets, skins, skin-screen, skin-items, icons, arena, arena-win, arena-lose, no-internet)")
      ->check(CLI::IsMember({"services", "pets", "skins", "skin-screen", "skin-items", "icons", "arena", "arena-win", "arena-lose", "no-internet"}));
  app.add_flag("--autoplay", o.autoplay, "A bot plays the game");
  addNumber(app, "--levels", o.levels, 1, 100000, "With --autoplay: levels to play before quitting (default 12)");
  // The request is parsed here only to accept or refuse it; the field keeps the text as typed.
  app.add_option("--battle", o.battle, "Open a battle from the main scene: pvp, trainer:ID or wild:PET")
      ->check(CLI::Validator(
          [](const std::string& v) {
            return ParseBattleRequest(v) ? std::string() : std::string("wants pvp, trainer:ID or wild:PET");
          },
          "pvp|trainer:ID|wild:PET"));
  addNumber(app, "--battles", o.battles, 1, 100000,
            "With --autoplay --battle: battles to play before quitting (default 1)");
  addNumber(app, "--arena", o.arena, 1, 100000,
            "With --autoplay: play this many arena fights in a row, one line each, then quit");
  addNumber(app, "--bot-skill", o.botSkill, 0.0f, 1.0f,
            "With --autoplay: share of timing-bar presses aimed well, 0..1 (default 0.7)");
  // The folder may be left out. checkDir is then empty, just as when the flag is absent, so
  // parseCommandLine looks at the flag's count to tell the two apart.
  app.add_option("--check-content", line.checkDir,
                 "Check every content file (of DIR, default the game's content), print the problems and exit, 1 on "
                 "an error")
      ->expected(0, 1)
      ->type_name("[DIR]");
  app.add_option("--assets", line.assets,
                 "Content folder (default: <exe dir>/assets, <exe dir>/../share/games/petloom, the install folder, "
                 "/usr/share/games/petloom, then the source tree)")
      ->check(CLI::ExistingDirectory);
  app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
  app.add_flag("--stats", o.stats,
               "At exit, print frame times, draw calls, heap allocations, peak memory and speed (and a \"stats\" "
               "line to --trace)");
  // Takes effect during parsing and fills no field of the line.
  app.add_flag_callback("--debug-log", [] { engine::Log::setDebugEnabled(true); },
                        "Also write debug lines (each arena fighter's moves) to the log");
  app.add_option_function<std::string>(
         "--window",
         [&o](const std::string& text) {
           if (auto size = parseWindowSize(text)) {
             std::tie(o.windowWidth, o.windowHeight) = *size;
             o.windowSizeGiven = true;
           }
         },
         "Window size WxH (default: the size it had when last closed, else 540x960)")
      ->check(WindowSize())
      ->type_name("WxH");
  // The check leaves only three values, so the last branch stands for "4x". A new value needs both
  // a place in the list and a branch here; --mesh-detail below works the same way.
  app.add_option_function<std::string>(
         "--anti-aliasing", [&o](const std::string& v) { o.antiAliasing = v == "off" ? 0 : v == "2x" ? 2 : 4; },
         "Anti-aliasing of the 3D scene for this run: off, 2x or 4x (default: the settings)")
      ->check(CLI::IsMember({"off", "2x", "4x"}));
  app.add_option_function<std::string>(
         "--mesh-detail", [&o](const std::string& v) { o.meshDetail = v == "high" ? 1 : 0; },
         "Segments of round shapes for this run: low or high (default: the settings)")
      ->check(CLI::IsMember({"low", "high"}));
  return f;
}

// ---------------------------------------------------------------- after parsing

bool isEnglish(std::string_view code) {
  // Cuts region and encoding, so "en_US.UTF-8" becomes "en". Setting bit 0x20 lowers ASCII
  // letters, which lets "EN" match too; the length test comes first to keep both indexes in range.
  const std::string_view lang = code.substr(0, code.find_first_of("_-.@"));
  return lang.size() == 2 && (lang[0] | 0x20) == 'e' && (lang[1] | 0x20) == 'n';
}

// What no single flag can see. Returns the reason the line is refused, if it is.
std::optional<std::string> checkTogether(const Flags& f, ParsedCommandLine& result) {
  engine::Options& o = result.line.options;
  // Uses the count, not the value, so a seed equal to the field's default still reads as given.
  o.seedGiven = f.seed->count() > 0;
  if (f.screenshot->count() > 0 && f.headless->count() > 0)
    return std::string("--screenshot needs a window and cannot be used with --headless");
  if (f.replay->count() > 0 && f.record->count() > 0)
    return std::string("--record cannot be used with --replay");
  if (f.replay->count() > 0 && f.script->count() > 0)
    return std::string("--script cannot be used with --replay (a replay plays only its recorded input)");
  // isEnglish is asked as well, so that an English code for which languageFromCode answers Other
  // brings no warning. This step comes after the refusals, so a refused line carries no warnings.
  if (f.lang->count() > 0 && engine::languageFromCode(o.lang) == engine::Language::Other && !isEnglish(o.lang)) {
    result.warnings.push_back(fmt::format(
        "--lang: the game has no captions for {}; showing English (known: en, fr, de, it, ja, ko, pt, ru, es, th, vi, "
        "ar)",
        shownText(o.lang)));
    o.lang = "en";
  }
  return std::nullopt;
}

// Shared by both kinds of refusal: a failed parse and flags that don't go together.
constexpr int kRejected = 2;

}  // namespace

// Splits at the first lowercase 'x'. In "540x960x2" the right side is "960x2", which parseNumber
// refuses, and "x960" fails on its empty left side. Negative sides parse as int and are stopped by
// the lower limit.
std::optional<std::pair<int, int>> parseWindowSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  int w = 0, h = 0;
  if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return std::nullopt;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return std::nullopt;
  return std::pair{w, h};
}

// result is declared before app because the app's options and callbacks refer to fields inside
// result.line.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine result;
  CLI::App app{"Petloom: run, stack, feed your pets and battle trainers.", "petloom"};
  const Flags flags = addFlags(app, result.line);
  try {
    // CLI11 reports --help and --version by throwing CLI::Success, which derives from ParseError.
    // Its handler must therefore stand first, or both would be reported as errors. app.exit is
    // given string streams so that the text lands in the result and not on the terminal.
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    std::ostringstream out, err;
    result.exitCode = app.exit(e, out, err);
    result.output = out.str();
    result.error = err.str();
    return result;
  } catch (const CLI::ParseError& e) {
    result.error = fmt::format("petloom: {} (see --help)", e.what());
    result.exitCode = kRejected;
    return result;
  }
  result.line.checkContent = app.count("--check-content") > 0;
  // Runs only after a successful parse, since it reads the final counts and may rewrite the
  // language.
  if (auto refused = checkTogether(flags, result)) {
    result.error = fmt::format("petloom: {} (see --help)", *refused);
    result.exitCode = kRejected;
  }
  return result;
}

}  // namespace petloom
