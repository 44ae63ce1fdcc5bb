#pragma once
// What the command line asked for; filled by the executable, read by the hosts.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct Options {
  bool headless = false;
  std::string dataDir;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  float fixedDt = 1.0f / 60.0f;  // headless frame step
  std::optional<double> seconds;
  std::optional<std::uint64_t> frames;
  std::string script;
  std::string trace;
  std::string record;  // write what the session received and read to this file
  std::string replay;  // play this recording instead of live input
  std::string probeUrl;  // the connectivity probe's address; headless runs probe only with one
  std::string screenshot;
  std::string lang;
  std::string demo;
  bool autoplay = false;
  int levels = 12;  // levels the bot plays before it quits (headless, no time limit)
  std::string battle;      // "trainer:ID", "wild:PET" or "pvp": open that battle from the main scene
  int arena = 0;           // with --autoplay: arena fights the bot plays in a row before it quits
  int battles = 1;         // with --autoplay --battle: battles the bot plays before it quits
  float botSkill = 0.7f;   // fraction of the bot's timing-bar presses aimed at the better elements
  bool stats = false;      // print the frame report (engine/app/frame_report.h) at exit
  bool fullscreen = false;
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowSizeGiven = false;  // --window: wins over the remembered size
  int antiAliasing = -1;  // samples of the 3D scene for this run (0, 2, 4); -1: the player's setting
  int meshDetail = -1;    // 0 low, 1 high for this run; -1: the player's setting
};

// Headless runs with no limit given stop after this long, so a forgotten flag cannot hang a test.
constexpr double kDefaultHeadlessSeconds = 10.0;
// The bot stops by itself after its levels; the guard only ends a stuck run, and
// says so. A run takes about 12 s of game time, the land up to a few minutes when
// the bot fights several battles there, so ten minutes a level lets any number of
// levels finish. The bot itself reports a level that has not ended after
// kAutoplayGuardSecondsPerLevel of game time (and stops the run as failed); the
// whole-run guard leaves it kAutoplayGuardStartSeconds more (the splash and the
// main scene's start), so the bot's report, naming where it was, comes first.
constexpr double kAutoplayGuardSecondsPerLevel = 600.0;
constexpr double kAutoplayGuardStartSeconds = 60.0;
inline double autoplayGuardSeconds(int levels) {
  return kAutoplayGuardSecondsPerLevel * (levels > 1 ? levels : 1) + kAutoplayGuardStartSeconds;
}

}  // namespace engine
