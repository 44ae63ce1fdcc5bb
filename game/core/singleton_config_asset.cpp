/*
 * Finds and reads the JSON behind SingletonConfigAsset<T>::Instance(), which falls back to an
 * empty asset when nothing usable comes back.
 */
#include "game/core/singleton_config_asset.h"

#include "engine/log/log.h"
#include "engine/storage/assets_dir.h"
#include "engine/storage/files.h"

namespace petloom {

std::filesystem::path assetsDir() { return engine::assetsDir(); }

void setAssetsDir(const std::filesystem::path& dir) { engine::setAssetsDir(dir.string()); }

std::filesystem::path configAssetPath(std::string_view className) {
  return assetsDir() / "config" / (std::string(className) + ".json");
}

namespace detail {

std::optional<engine::Json> readConfigAsset(std::string_view className, std::filesystem::path& file) {
  // Filled in before any check, so the caller can name the path in its log line even when nullopt
  // is returned.
  file = configAssetPath(className);
  if (!engine::files::exists(file)) return std::nullopt;
  auto root = engine::readJsonFile(file);  // logs a malformed file itself
  // Valid JSON can still be an array or a number; such a file counts as not loaded.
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
