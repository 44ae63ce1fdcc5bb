#pragma once
// Where the game's content lives: $PETLOOM_ASSETS_DIR if set, else the source tree's
// assets/ folder (the build runs from there). Tests may point it elsewhere.
#include <string>

namespace engine {
const std::string& assetsDir();
void setAssetsDir(std::string dir);  // empty restores the default
}  // namespace engine
