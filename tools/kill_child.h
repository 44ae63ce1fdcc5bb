#pragma once
// What the kill tests' child processes share: a headless game on a data folder, told
// to the parent through a pipe, with a local store that buys at once.
#include <filesystem>
#include <memory>

#include "engine/app/options.h"
#include "engine/storage/prefs.h"
#include "game/services/store_settings.h"

namespace petloom::killtest {

// The game of a child: the log off, `dir` as the data folder with its preference file
// opened, the scenes registered and headless options with seed 1 set. The caller builds
// its engine::Runtime from `options` and keeps this alive while it plays.
struct ChildGame {
  explicit ChildGame(const std::filesystem::path& dir);
  std::unique_ptr<engine::Prefs> store;
  engine::Options options;
};

// The shipped store's products with no wait to start or to buy, and every dialog answered Buy.
LocalStoreSettings BuyAtOnceStoreSettings();

// Writes `line` to the parent; a child that cannot tell its parent ends at once (status 4).
void TellParent(int fd, const char* line);

}  // namespace petloom::killtest
