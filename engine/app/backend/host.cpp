#include "engine/app/backend/host.h"

#include <memory>

#include "engine/app/application.h"
#include "engine/app/backend/window_host.h"
#include "engine/app/headless_host.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "engine/storage/prefs.h"

namespace engine {

int runHost(const Options& options, const std::string& firstScene) {
  applyProcessOptions(options);
  std::unique_ptr<Prefs> store = openSqlitePrefs(files::dataDir() / "prefs.sqlite");
  setPrefs(store.get());

  int code = 0;
  {
    Runtime runtime(options);
    if (!runtime.engine().scenes().loadScene(firstScene)) {
      Log::error("Cannot start: the first scene \"" + firstScene + "\" is missing");
      code = 1;
    } else if (options.headless) {
      if (runHeadless(runtime.engine(), options).stoppedByGuard) code = 1;
    } else {
      code = runWindowed(runtime, options);
    }
    Application::runQuitHandlers();
  }
  setPrefs(nullptr);
  Trace::close();
  return code;
}

}  // namespace engine
