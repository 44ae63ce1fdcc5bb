#pragma once
// What the bot benchmarks share: the headless options of a bot run, the game's real
// preference store and its save files in scratch folders, the real main scene built on
// them without the bot, and a watch that tells whether a run is on (from StartGame
// until it ends).
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/prefs.h"
#include "game/core/event_register.h"
#include "game/core/game_events.h"
#include "game/scenes/game_options.h"
#include "game/scenes/register_scenes.h"

namespace bot_bench {

// Headless, the bot playing `levels` levels with seed 1; registers the game's scenes.
inline engine::Options botOptions(int levels) {
  engine::Options o;
  o.headless = true;
  o.autoplay = true;
  o.levels = levels;
  o.seed = 1;
  o.seedGiven = true;
  petloom::setGameOptions(o);
  petloom::registerScenes();
  return o;
}

// The SQLite store the game opens, in a fresh folder of its own (locked as the game
// locks its data folder), set as the store game code uses for as long as it lives.
class ScratchStore {
 public:
  ScratchStore() {
    static int made = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("petloom-bench-store-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    lock_.emplace(engine::FolderLock::tryLock(dir_));
    store_ = engine::openSqlitePrefs(dir_ / "prefs.sqlite");
    engine::setPrefs(store_.get());
  }
  ~ScratchStore() {
    engine::setPrefs(nullptr);
    store_.reset();
    lock_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

 private:
  std::filesystem::path dir_;
  std::optional<engine::FolderLock> lock_;
  std::unique_ptr<engine::Prefs> store_;
};

// The game's save files (pets, badges) in a fresh folder of their own for as long as
// it lives, so a benchmark neither reads nor writes the player's.
class ScratchFiles {
 public:
  ScratchFiles() {
    static int made = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("petloom-bench-files-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::files::setDataDir(dir_);
  }
  ~ScratchFiles() {
    engine::files::setDataDir({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;

 private:
  std::filesystem::path dir_;
};

// The real main scene, headless, with no bot, on scratch saves; built and one frame
// run. Logs are off for the benchmark's lifetime.
struct MainScene {
  engine::Options o = botOptions(1);
  ScratchStore store;
  ScratchFiles files;
  std::unique_ptr<engine::Runtime> rt;
  MainScene() {
    engine::Log::setEnabled(false);
    o.autoplay = false;
    petloom::setGameOptions(o);
    engine::Application::resetQuit();
    rt = std::make_unique<engine::Runtime>(o);
    rt->engine().scenes().loadScene("GameplayScene");
    rt->engine().frame(o.fixedDt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->engine().frame(o.fixedDt);
  }
  // The first T of the scene, shown or hidden; null without one.
  template <class T>
  T* find() {
    std::vector<T*> all;
    rt->engine().world().findAll(all, true);
    return all.empty() ? nullptr : all.front();
  }
};

struct RunWatch : petloom::EventListener<petloom::IngameEvent> {
  bool running = false;
  int starts = 0;
  RunWatch() { petloom::EventRegister::EventStartListening<petloom::IngameEvent>(this); }
  ~RunWatch() override { petloom::EventRegister::EventStopListening<petloom::IngameEvent>(this); }
  void OnEvent(petloom::IngameEvent e) override {
    using T = petloom::IngameEventType;
    if (e.gameEventType == T::StartGame) {
      running = true;
      ++starts;
    } else if (e.gameEventType == T::StartEndgame || e.gameEventType == T::LoseGame ||
               e.gameEventType == T::RestartGame) {
      running = false;
    }
  }
};

}  // namespace bot_bench
