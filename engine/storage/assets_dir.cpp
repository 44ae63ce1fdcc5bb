#include "engine/storage/assets_dir.h"

#include <cstdlib>

namespace engine {

namespace {
std::string& overrideDir() {
  static std::string d;
  return d;
}
}  // namespace

std::string assetsDir() {
  if (!overrideDir().empty()) return overrideDir();
  if (const char* env = std::getenv("PETLOOM_ASSETS_DIR"); env && *env) return env;
  return std::string(PETLOOM_SOURCE_DIR) + "/assets";
}

void setAssetsDir(std::string dir) { overrideDir() = std::move(dir); }

}  // namespace engine
