#pragma once
// Configuration assets: JSON files under <assets>/config/<ClassName>.json, loaded
// once by class name on first use and cached for the whole process.
//
// A class T used through SingletonConfigAsset<T> provides:
//   static constexpr std::string_view kClassName;                    // "GameConfigsSO"
//   bool Load(const engine::Json& root, const std::filesystem::path& file);
// and may override OnCreate() (called when the asset is missing and an empty one
// is made instead).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/json.h"

namespace petloom {

// The folder holding the game's assets (engine/storage/assets_dir.h says where it
// is looked for). setAssetsDir overrides the search (--assets, tests); an empty
// path restores the default.
std::filesystem::path assetsDir();
void setAssetsDir(const std::filesystem::path& dir);

// <assets>/config/<className>.json
std::filesystem::path configAssetPath(std::string_view className);

namespace detail {
// Reads and parses one configuration asset. nullopt (and a logged message naming
// the file) when it is missing or malformed.
std::optional<engine::Json> readConfigAsset(std::string_view className, std::filesystem::path& file);
void logMissingConfigAsset(std::string_view className, const std::filesystem::path& file);
}  // namespace detail

template <class T>
class SingletonConfigAsset {
 public:
  virtual ~SingletonConfigAsset() = default;

  static T& Instance() {
    auto& slot = cachedInstance();
    if (!slot) {
      std::filesystem::path file;
      if (auto root = detail::readConfigAsset(T::kClassName, file)) {
        auto loaded = std::make_unique<T>();
        if (loaded->Load(*root, file)) slot = std::move(loaded);
      } else {
        detail::logMissingConfigAsset(T::kClassName, file);
      }
      if (!slot) {
        slot = std::make_unique<T>();
        slot->OnCreate();
      }
    }
    return *slot;
  }

  // Tests and tools: forget the cached asset so the next Instance() loads again,
  // or install a hand-built one.
  static void ResetInstance() { cachedInstance().reset(); }
  static void SetInstance(std::unique_ptr<T> asset) { cachedInstance() = std::move(asset); }
  static bool HasInstance() { return cachedInstance() != nullptr; }

  virtual void OnCreate() {}

 private:
  static std::unique_ptr<T>& cachedInstance() {
    static std::unique_ptr<T> instance;
    return instance;
  }
};

}  // namespace petloom
