#pragma once
// The petloom command line: every flag, what it accepts and what it fills in.
//
// parseCommandLine never prints and never exits; it says what the executable is to
// do. A value the game cannot use (a number that is not finite, out of range or
// with trailing junk, a negative count, an empty folder, a window size that is not
// WxH, a screenshot without a window) rejects the whole line with one short message
// and exit status 2, so a typo can neither hang a headless run nor quietly use a
// default. A language the game has no captions for is not worth refusing to start:
// it becomes English with a warning.
//
// Adding a flag: one line in addFlags (command_line.cpp) with the checks it needs
// from the validators declared there, and the field it fills.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/options.h"

namespace petloom {

// What the command line asked for.
struct CommandLine {
  engine::Options options;
  bool checkContent = false;  // --check-content [DIR]: check the content, print, exit
  std::string checkDir;       // the folder --check-content was given; empty: the game's content
  std::string assets;         // --assets DIR: the content folder, instead of the search
};

struct ParsedCommandLine {
  CommandLine line;             // what to run; meaningful only when exitCode is unset
  std::optional<int> exitCode;  // set: print output and error, then exit with it
  std::string output;           // for standard output (--help, --version)
  std::string error;            // for standard error: why the line was rejected
  std::vector<std::string> warnings;  // for standard error; the run goes on
};

// argv[0] is the program's name, as main receives it.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

// "540x960": both sides whole numbers from 64 to 16384, nothing else around them.
std::optional<std::pair<int, int>> parseWindowSize(std::string_view text);

}  // namespace petloom
