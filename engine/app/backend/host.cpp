/*
 * Brings up the process-wide services in order (options, folder lock, prefs store, head client,
 * clocks), then loads the first scene and drives it headless or in a window. The services are set
 * as raw pointers to objects this function owns, so each pointer is cleared before its object
 * goes. The runtime lives in an inner block and is gone before the store and clocks are withdrawn.
 * The exit code starts at 0 and turns to 1 on a failed start, a failed run or a replay that
 * diverged.
 */
#include "engine/app/backend/host.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "engine/app/application.h"
#include "engine/app/frame_report.h"
#include "engine/app/headless_host.h"
#include "engine/app/runtime.h"
#include "engine/app/window_module.h"
#include "engine/device/clock.h"
#include "engine/device/frame_clock.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_recorder.h"
#include "engine/replay/run_options.h"
#include "engine/scene/scene_manager.h"
#include "engine/net/backend/curl_head_client.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/leftover_temps.h"
#include "engine/storage/prefs.h"

namespace engine {

int runHost(const Options& options, const std::string& firstScene, const Replay* replay) {
  const std::uint64_t seed = applyProcessOptions(options);
  const std::filesystem::path& dataDir = files::dataDir();
  if (dataDir.empty()) {
    Log::error("Cannot start: there is no folder to keep saves in");
    return 1;
  }
  // Two copies on one folder would overwrite each other's progress.
  FolderLock lock = FolderLock::tryLock(dataDir);
  if (lock.result() == FolderLock::Result::InUse) {
    Log::error("Cannot start: the game is already running with the data folder '" + dataDir.string() + "'");
    return 1;
  }
  if (lock.result() == FolderLock::Result::Unavailable)
    Log::warn("files: the data folder cannot be locked (" + lock.why() + "); not checking for another copy");
  // Only while the lock says no other copy is halfway through a write.
  if (lock.result() == FolderLock::Result::Held)
    if (const int removed = files::removeLeftoverTemps(dataDir); removed > 0)
      Log::infof("files: removed {} temporary file(s) left by a run that was stopped mid-write", removed);
  // Declared after the lock: locals are destroyed in reverse order, so on return the store goes
  // first and the lock last.
  std::unique_ptr<Prefs> store = openSqlitePrefs(dataDir / "prefs.sqlite");
  setPrefs(store.get());
  setHeadClient(&curlHeadRequest);

  // A headless bot run keeps time by its frames, so what it plays never depends on
  // how fast the machine runs it.
  FrameClock frameClock;
  const bool framesKeepTime = options.headless && options.autoplay && !replay;
  if (framesKeepTime) setDeviceClock(&frameClock);
  // A recording stands in front of that clock; a replay answers for it.
  std::optional<ReplayRecorder> recorder;
  if (!options.record.empty()) recorder.emplace(options.record, PETLOOM_VERSION, seed, recordedRunOptions(options));
  std::optional<ReplayPlayer> player;
  if (replay) player.emplace(*replay, options.replay);

  int code = 0;
  std::optional<FrameReport> report;
  if (options.stats) {
    FrameReport::useSceneBuildCount(&SceneManager::scenesBuilt);
    report.emplace();
  }
  {
    Runtime runtime(options);
    if (player) player->attach(runtime.engine());
    if (!runtime.engine().scenes().loadScene(firstScene)) {
      Log::error("Cannot start: the first scene \"" + firstScene + "\" is missing");
      code = 1;
    } else if (options.headless) {
      if (runHeadless(runtime.engine(), options).stoppedByGuard || Application::failed()) code = 1;
    } else {
      // The window loop's own code is kept when it is not 0; a failure flagged by the game only
      // replaces a 0.
      code = runWindowedFromModule(runtime, options);
      if (code == 0 && Application::failed()) code = 1;
    }
    // Runs even when the first scene was missing, and while the runtime and the prefs store are
    // both still there for the handlers to use.
    Application::runQuitHandlers();
    if (player) {
      player->detach();
      player->endedEarly();
      if (player->diverged() && code == 0) code = 1;
    }
  }
  // Player and recorder go in the reverse of the order they were made, before the frame clock
  // beneath them is withdrawn.
  player.reset();
  recorder.reset();
  setPrefs(nullptr);
  setHeadClient(nullptr);
  if (framesKeepTime) setDeviceClock(nullptr);
  if (report) report->print(stderr);
  Trace::close();
  return code;
}

}  // namespace engine
