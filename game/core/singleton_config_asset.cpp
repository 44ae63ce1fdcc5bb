#include "game/core/singleton_config_asset.h"

#include <cstdlib>

#include "engine/log/log.h"
#include "engine/storage/files.h"

namespace petloom {
namespace {

std::filesystem::path& overrideDir() {
  static std::filesystem::path dir;
  return dir;
}

}  // namespace

std::filesystem::path assetsDir() {
  if (!overrideDir().empty()) return overrideDir();
  if (const char* env = std::getenv("PETLOOM_ASSETS_DIR"); env && *env) return env;
  return std::filesystem::path(PETLOOM_SOURCE_DIR "/assets");
}

void setAssetsDir(const std::filesystem::path& dir) { overrideDir() = dir; }

std::filesystem::path configAssetPath(std::string_view className) {
  return assetsDir() / "config" / (std::string(className) + ".json");
}

namespace detail {

std::optional<engine::Json> readConfigAsset(std::string_view className, std::filesystem::path& file) {
  file = configAssetPath(className);
  if (!engine::files::exists(file)) return std::nullopt;
  auto root = engine::readJsonFile(file);  // logs a malformed file itself
  if (root && !root->is_object()) {
    engine::Log::errorf("config: {}: the top level must be an object", file.string());
    return std::nullopt;
  }
  return root;
}

void logMissingConfigAsset(std::string_view className, const std::filesystem::path& file) {
  engine::Log::errorf("config: asset {} not loaded from {}; using an empty one", className, file.string());
}

}  // namespace detail
}  // namespace petloom
