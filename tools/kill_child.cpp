/*
 * Sets a process up to play headless by filling process-wide state (log, data folder, preferences,
 * options) before registering the scenes, and reports progress through raw writes.
 */
#include "tools/kill_child.h"

#include <unistd.h>

#include <cstring>

#include "engine/app/application.h"
#include "engine/log/log.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "game/scenes/game_options.h"
#include "game/scenes/register_scenes.h"

namespace petloom::killtest {

ChildGame::ChildGame(const std::filesystem::path& dir) {
  engine::Log::setEnabled(false);
  engine::files::setDataDir(dir);
  store = engine::openSqlitePrefs(dir / "prefs.sqlite");
  // Registers a bare pointer; the store member keeps ownership.
  engine::setPrefs(store.get());
  options.headless = true;
  options.seed = 1;
  options.seedGiven = true;
  setGameOptions(options);
  registerScenes();
  engine::Application::setHeadless(true);
}

LocalStoreSettings BuyAtOnceStoreSettings() {
  LocalStoreSettings settings = LocalStoreSettings::LoadShipped();
  settings.initSeconds = 0.0f;
  settings.purchaseDelaySeconds = 0.0f;
  settings.answer = LocalStoreAnswer::Buy;
  return settings;
}

void TellParent(int fd, const char* line) {
  const auto len = static_cast<ssize_t>(std::strlen(line));
  // A short write counts as failure too. _exit skips atexit handlers and static destructors, so no
  // cleanup code runs on the way out.
  if (::write(fd, line, static_cast<size_t>(len)) != len) _exit(4);
}

}  // namespace petloom::killtest
