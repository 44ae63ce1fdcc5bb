#include "engine/storage/assets_dir.h"

#include <cstdlib>

namespace engine {

namespace {
std::string defaultDir() {
  if (const char* env = std::getenv("PETLOOM_ASSETS_DIR"); env && *env) return env;
  return std::string(PETLOOM_SOURCE_DIR) + "/assets";
}
std::string& dir() {
  static std::string d = defaultDir();
  return d;
}
}  // namespace

const std::string& assetsDir() { return dir(); }
void setAssetsDir(std::string d) { dir() = d.empty() ? defaultDir() : std::move(d); }

}  // namespace engine
