#include "engine/storage/assets_dir.h"

#include <cstdlib>
#include <filesystem>

#ifndef PETLOOM_INSTALL_DATADIR
#define PETLOOM_INSTALL_DATADIR "/usr/local/share/games/petloom"
#endif

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string& overrideDir() {
  static std::string d;
  return d;
}

// The folder of the running executable; empty when the system does not say.
fs::path exeDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

const std::string& searched() {
  static const std::string dir = [] {
    const auto places = assetsSearchPlaces();
    for (const auto& p : places)
      if (holdsContent(p)) return p;
    return places.back();
  }();
  return dir;
}

}  // namespace

bool holdsContent(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_regular_file(fs::path(dir) / "config" / "GameConfigsSO.json", ec);
}

std::vector<std::string> assetsSearchPlaces() {
  std::vector<std::string> places;
  const std::string source = std::string(PETLOOM_SOURCE_DIR) + "/assets";
  const fs::path exe = exeDir();
  if (!exe.empty()) {
    places.push_back((exe / "assets").string());
    places.push_back((exe.parent_path() / "share" / "games" / "petloom").string());
  }
  // A build run from inside its own source tree reads that tree's content, even when
  // an installed copy of the game (perhaps older) is on the machine.
  const std::string exeText = exe.string();
  const bool inSourceTree = !exe.empty() && exeText.rfind(std::string(PETLOOM_SOURCE_DIR) + "/", 0) == 0;
  if (inSourceTree) places.push_back(source);
  places.push_back(PETLOOM_INSTALL_DATADIR);
  if (places.back() != "/usr/share/games/petloom") places.push_back("/usr/share/games/petloom");
  if (!inSourceTree) places.push_back(source);
  return places;
}

std::string assetsDir() {
  if (!overrideDir().empty()) return overrideDir();
  if (const char* env = std::getenv("PETLOOM_ASSETS_DIR"); env && *env) return env;
  return searched();
}

void setAssetsDir(std::string dir) { overrideDir() = std::move(dir); }

AssetsDirSource assetsDirSource() {
  if (!overrideDir().empty()) return AssetsDirSource::Option;
  if (const char* env = std::getenv("PETLOOM_ASSETS_DIR"); env && *env) return AssetsDirSource::Environment;
  return AssetsDirSource::Search;
}

}  // namespace engine
