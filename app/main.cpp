// The petloom executable: parses the command line and hands over to a host.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/alloc/alloc_counter.h"
#include "engine/app/backend/host.h"
#include "engine/app/frame_report.h"
#include "engine/app/options.h"
#include "engine/replay/replay_file.h"
#include "engine/replay/run_options.h"
#include "engine/storage/assets_dir.h"
#include "game/runner/content_check.h"
#include "game/scenes/command_line.h"
#include "game/scenes/game_options.h"
#include "game/scenes/register_scenes.h"

int main(int argc, char** argv) {
  petloom::ParsedCommandLine parsed = petloom::parseCommandLine(argc, argv);
  for (const auto& w : parsed.warnings) std::fprintf(stderr, "petloom: warning: %s\n", w.c_str());
  if (parsed.exitCode) {
    std::fputs(parsed.output.c_str(), stdout);
    if (!parsed.error.empty()) std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return *parsed.exitCode;
  }
  engine::Options& o = parsed.line.options;
  // A replay plays with the seed and options it was recorded with.
  engine::Replay replay;
  if (!o.replay.empty()) {
    std::string message;
    if (!engine::loadReplayFile(o.replay, PETLOOM_VERSION, replay, message) ||
        !engine::applyRecordedRunOptions(replay, o, message)) {
      if (message.rfind("replay ", 0) != 0) message = "replay " + o.replay + ": " + message;
      std::fprintf(stderr, "petloom: %s; nothing was played\n", message.c_str());
      return 2;
    }
    // A recording without its end line plays up to its last whole frame: said once.
    if (!message.empty()) std::fprintf(stderr, "petloom: warning: %s\n", message.c_str());
  }
  // The counting allocator costs nothing but a load while --stats is off.
  alloc_counter::setCounting(o.stats);
  if (o.stats) engine::FrameReport::useAllocationCount(&alloc_counter::heapCount);
  // A developer hunting an allocation: each one after the first level prints its backtrace.
  if (o.stats && std::getenv("PETLOOM_ALLOCATION_BACKTRACES"))
    engine::FrameReport::onCountingStart([] { alloc_counter::setTrace(true); });

  if (!parsed.line.assets.empty()) engine::setAssetsDir(parsed.line.assets);
  if (parsed.line.checkContent) return petloom::runContentCheck(parsed.line.checkDir);
  if (!petloom::contentReadyToStart()) return 1;
  petloom::setGameOptions(o);
  petloom::registerScenes();
  return engine::runHost(o, petloom::firstScene(o), o.replay.empty() ? nullptr : &replay);
}
