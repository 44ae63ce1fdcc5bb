// The command line: what it refuses (exit status 2 with a message naming the flag),
// what it accepts and how it reads it, and the language that falls back with a warning.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/scenes/command_line.h"

using petloom::CommandLine;
using petloom::ParsedCommandLine;

namespace {

// Runs the parser on a command line written without the program name. args is taken by value, so
// the name can be added without touching the caller's table row, and the strings argv points into
// live until this function returns.
ParsedCommandLine parse(std::vector<std::string> args) {
  // The name fills slot 0 as in a real argv, so {"--help"} is passed with a count of 2. The insert
  // has to come before the pointers are collected: it can move the strings and leave earlier
  // c_str() results dangling.
  args.insert(args.begin(), "petloom");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  // argv ends at its last argument with no null pointer behind it, unlike the argv given to main,
  // so the parser has to stop at the count.
  return petloom::parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Shows a row's arguments in failure messages. The quotes make an empty or space-led argument
// visible: {"--window", " 540x960"} becomes '--window' ' 540x960'.
std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "" : " ") + ("'" + a + "'");
  return s;
}

// Each row is a whole command line that must be refused. Where two flags clash, the row also fixes
// which one is named: --seconds with --frames must mention --frames. --headless with --screenshot
// is tried in both orders, so the refusal may not depend on which comes first.
TEST(CommandLine, NonsenseIsRefusedWithAMessageNamingTheFlag) {
  struct Case {
    std::vector<std::string> args;
    const char* mentioned;
  } cases[] = {
      // numbers that would run forever, run nothing or quietly use a default
      {{"--headless", "--seconds", "nan"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "1e400"}, "--seconds"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "5s"}, "--seconds"},
      {{"--headless", "--frames", "-1"}, "--frames"},
      {{"--frames", "0x10"}, "--frames"},
      {{"--frames", "1e3"}, "--frames"},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "+5"}, "--seed"},
      {{"--levels", "0"}, "--levels"},
      {{"--levels", "100001"}, "--levels"},
      {{"--seconds", "1", "--frames", "2"}, "--frames"},
      // window sizes that are not exactly WxH within bounds
      {{"--window", "100x100junk"}, "--window"},
      {{"--window", "100x"}, "--window"},
      {{"--window", " 540x960"}, "--window"},
      {{"--window", "63x100"}, "--window"},
      {{"--window", "540X960"}, "--window"},
      // texts that would quietly mean something else
      {{"--data-dir", ""}, "--data-dir"},
      {{"--trace", ""}, "--trace"},
      {{"--headless", "--screenshot", "shot.png"}, "--screenshot"},
      {{"--screenshot", "shot.png", "--headless"}, "--screenshot"},
      {{"--demo", "nothing"}, "--demo"},
      {{"--bogus"}, "--bogus"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine r = parse(c.args);
    // A fatal check, since the next line dereferences the optional. It ends the whole test, so
    // rows after a wrongly accepted one are not tried.
    ASSERT_TRUE(r.exitCode.has_value()) << joined(c.args) << " was accepted";
    EXPECT_EQ(*r.exitCode, 2) << joined(c.args);
    EXPECT_NE(r.error.find(c.mentioned), std::string::npos) << joined(c.args) << ": " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one short line: " << r.error;
  }
}

// 18446744073709551615, the largest 64-bit count. The refusal table tries the same number plus one
// for --seed, so the two tests pin both sides of the limit.
constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();

// Rows set different fields, so each brings its own predicate, which sees only the fields it
// reads. The seed 0 row checks seedGiven as well, because the value alone would not show that a
// zero was asked for.
TEST(CommandLine, AcceptedValuesAreReadExactly) {
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const CommandLine&)> holds;
  } cases[] = {
      {{}, [](const CommandLine& l) {
         const auto& o = l.options;
         return !o.seconds && !o.frames && !o.seedGiven && o.levels == 12 && o.windowWidth == 540 &&
                o.windowHeight == 960 && !o.windowSizeGiven && !l.checkContent;
       }},
      {{"--seconds", "2.5"}, [](const CommandLine& l) { return l.options.seconds == 2.5; }},
      {{"--seconds", "0"}, [](const CommandLine& l) { return l.options.seconds == 0.0; }},
      {{"--frames", "18446744073709551615"}, [](const CommandLine& l) { return l.options.frames == kMax; }},
      {{"--seed", "18446744073709551615"},
       [](const CommandLine& l) { return l.options.seed == kMax && l.options.seedGiven; }},
      {{"--seed", "0"}, [](const CommandLine& l) { return l.options.seed == 0 && l.options.seedGiven; }},
      {{"--seed", "010"}, [](const CommandLine& l) { return l.options.seed == 10; }},  // decimal, not octal
      {{"--fixed-dt", "0.02"}, [](const CommandLine& l) { return l.options.fixedDt == 0.02f; }},
      {{"--levels", "5000"}, [](const CommandLine& l) { return l.options.levels == 5000; }},
      {{"--window", "720x1280"},
       [](const CommandLine& l) {
         return l.options.windowWidth == 720 && l.options.windowHeight == 1280 && l.options.windowSizeGiven;
       }},
      {{"--screenshot", "shot.png", "--seconds", "3"},
       [](const CommandLine& l) { return l.options.screenshot == "shot.png" && !l.options.headless; }},
      {{"--headless", "--autoplay", "--data-dir", "d"},
       [](const CommandLine& l) { return l.options.headless && l.options.autoplay && l.options.dataDir == "d"; }},
      {{"--check-content"}, [](const CommandLine& l) { return l.checkContent; }},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine r = parse(c.args);
    ASSERT_FALSE(r.exitCode.has_value()) << joined(c.args) << ": " << r.error;
    // A value replaced by a fallback with a warning does not count as accepted here.
    EXPECT_TRUE(r.warnings.empty()) << joined(c.args);
    EXPECT_TRUE(c.holds(r.line)) << joined(c.args);
  }
}

// An accepted code is kept as written, with its case, region and encoding suffix: EN stays EN. An
// empty code is treated like an unknown one and gives en with a warning.
TEST(CommandLine, ALanguageWithoutCaptionsFallsBackToEnglishWithAWarning) {
  struct Case {
    const char* code;
    const char* used;
    bool warns;
  } cases[] = {
      {"zz", "en", true}, {"", "en", true},       {"zh_CN", "en", true}, {"fr", "fr", false},
      {"pt-BR", "pt-BR", false}, {"EN", "EN", false}, {"en_GB.UTF-8", "en_GB.UTF-8", false},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine r = parse({"--lang", c.code});
    ASSERT_FALSE(r.exitCode.has_value()) << c.code << ": " << r.error;
    EXPECT_EQ(r.line.options.lang, c.used) << c.code;
    // Exactly one warning or none; fatal because warnings[0] is read below.
    ASSERT_EQ(r.warnings.size(), c.warns ? 1u : 0u) << c.code;
    if (c.warns) {
      EXPECT_NE(r.warnings[0].find("--lang"), std::string::npos) << r.warnings[0];
    }
  }
}

// An exit code is set here too, so its presence alone does not mean a refusal: 0 goes with text in
// output, 2 with text in error.
TEST(CommandLine, HelpAndVersionGoToStandardOutputAndExitZero) {
  const ParsedCommandLine help = parse({"--help"});
  ASSERT_TRUE(help.exitCode.has_value());
  EXPECT_EQ(*help.exitCode, 0);
  EXPECT_NE(help.output.find("--check-content"), std::string::npos);
  EXPECT_NE(help.output.find("--window"), std::string::npos);
  const ParsedCommandLine version = parse({"--version"});
  ASSERT_TRUE(version.exitCode.has_value());
  EXPECT_EQ(*version.exitCode, 0);
  // rfind from position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(version.output.rfind("petloom ", 0), 0u) << version.output;
}

}  // namespace
