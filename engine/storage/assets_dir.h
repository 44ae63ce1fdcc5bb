#pragma once
// Where the game's content lives. In order: the folder set by setAssetsDir (the
// --assets option, tests), else $PETLOOM_ASSETS_DIR when set, else the first of
// assetsSearchPlaces() that holds content (config/GameConfigsSO.json). When none
// does, the last place (the source tree) is returned, and the start-up check says
// where it looked. The override and the variable are read on every call, so tests
// may change either at any time; the search runs once.
#include <string>
#include <vector>

namespace engine {
std::string assetsDir();
void setAssetsDir(std::string dir);  // empty goes back to the default

// Where content is looked for, in order: next to the executable (<exe dir>/assets,
// <exe dir>/../share/games/petloom), the install folder (<install prefix>/share/
// games/petloom, /usr/share/games/petloom), then the source tree's assets/ folder.
// An executable inside the source tree (a build folder) puts the source tree's
// assets/ before the install folders, so an installed copy never stands in for it.
std::vector<std::string> assetsSearchPlaces();
// True when `dir` holds the game's content (its configuration file).
bool holdsContent(const std::string& dir);
// Where assetsDir() comes from: named by setAssetsDir, by $PETLOOM_ASSETS_DIR, or searched for.
enum class AssetsDirSource { Option, Environment, Search };
AssetsDirSource assetsDirSource();
}  // namespace engine
