// The petloom executable: parses the command line and hands over to a host.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/backend/host.h"
#include "engine/app/options.h"
#include "game/battle/battle_request.h"
#include "game/runner/content_check.h"
#include "game/scenes/game_options.h"
#include "game/scenes/register_scenes.h"

namespace {

bool parseWindowSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  try {
    w = std::stoi(s.substr(0, x));
    h = std::stoi(s.substr(x + 1));
  } catch (...) {
    return false;
  }
  return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Options o;
  CLI::App app{"Petloom: run, stack, feed your pets and battle trainers.", "petloom"};
  app.set_version_flag("--version", std::string("petloom ") + PETLOOM_VERSION);
  app.add_flag("--headless", o.headless, "Run without a window, GPU or audio device");
  app.add_option("--data-dir", o.dataDir, "Folder for saves (default $XDG_DATA_HOME/petloom)");
  app.add_option("--seed", o.seed, "Seed of the gameplay random stream")->each([&](const std::string&) {
    o.seedGiven = true;
  });
  app.add_option("--fixed-dt", o.fixedDt, "Frame step in seconds for headless runs (default 1/60)")
      ->check(CLI::Range(0.0001f, 1.0f));
  double seconds = 0;
  auto* secOpt = app.add_option("--seconds", seconds, "Stop after this many seconds of frames")
                     ->check(CLI::Range(0.0, 1e7));
  std::uint64_t frames = 0;
  auto* frameOpt = app.add_option("--frames", frames, "Stop after this many frames");
  app.add_option("--script", o.script, "Timed pointer input and clicks on named widgets")->check(CLI::ExistingFile);
  app.add_option("--trace", o.trace, "Write one JSON line per event to this file");
  app.add_option("--screenshot", o.screenshot, "Windowed: save a PNG of the last frame, then exit");
  app.add_option("--lang", o.lang, "Language code (en, fr, de, it, ja, ko, pt, ru, es, th, vi, ar)");
  app.add_option("--demo", o.demo, "Show an engine demo scene instead of the game (services, pets)")
      ->check(CLI::IsMember({"services", "pets"}));
  app.add_flag("--autoplay", o.autoplay, "A bot plays the game");
  app.add_option("--levels", o.levels, "With --autoplay: levels to play before quitting (default 12)")
      ->check(CLI::Range(1, 100000));
  app.add_option("--battle", o.battle, "Open a battle from the main scene: pvp, trainer:ID or wild:PET")
      ->check([](const std::string& v) {
        return petloom::ParseBattleRequest(v) ? std::string() : std::string("want pvp, trainer:ID or wild:PET");
      });
  app.add_option("--battles", o.battles, "With --autoplay --battle: battles to play before quitting (default 1)")
      ->check(CLI::Range(1, 100000));
  app.add_option("--bot-skill", o.botSkill, "With --autoplay: share of timing-bar presses aimed well, 0..1 (default 0.7)")
      ->check(CLI::Range(0.0f, 1.0f));
  bool checkOnly = false;
  app.add_flag("--check-content", checkOnly, "Check every shipped content file, print the problems and exit");
  app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
  std::string window;
  app.add_option("--window", window, "Window size WxH (default 540x960)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "petloom: %s (see --help)\n", e.what());
    return e.get_exit_code() ? e.get_exit_code() : 2;
  }
  if (!window.empty() && !parseWindowSize(window, o.windowWidth, o.windowHeight)) {
    std::fprintf(stderr, "petloom: --window wants WxH, e.g. 540x960, not \"%s\"\n", window.c_str());
    return 2;
  }
  if (*secOpt) o.seconds = seconds;
  if (*frameOpt) o.frames = frames;

  if (checkOnly) {
    std::vector<std::string> problems;
    int errors = petloom::checkContent(problems);
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    std::printf("content check: %d error%s\n", errors, errors == 1 ? "" : "s");
    return errors == 0 ? 0 : 1;
  }
  petloom::setGameOptions(o);
  petloom::registerScenes();
  return engine::runHost(o, petloom::firstScene(o));
}
