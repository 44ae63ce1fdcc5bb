#pragma once
// Where the game's content lives: the folder set by setAssetsDir, else
// $PETLOOM_ASSETS_DIR if set, else the source tree's assets/ folder (the build runs
// from there). Read on every call, so tests may change either at any time.
#include <string>

namespace engine {
std::string assetsDir();
void setAssetsDir(std::string dir);  // empty goes back to the default
}  // namespace engine
