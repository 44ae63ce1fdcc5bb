#pragma once
// Pool-data assets: per key, which template is copied, how many copies exist from
// the start, and what happens when all are out. Stored as JSON under
// <assets>/pools/<ClassName>.json:
//   {"serializableDictionaryPoolData": [
//      {"key": "Death", "poolItem": "Effect/Death", "poolAmmount": 4, "poolMode": "Recycle"}, ...]}
// The entries keep their order. Bad entries are reported (naming the file, the
// entry and the field) and replaced by safe defaults or skipped.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/storage/json.h"
#include "game/core/enum_names.h"
#include "game/core/pool_keys.h"
#include "game/core/pool_mode.h"

namespace petloom {

struct PoolData {
  std::string poolItem;          // name of the engine template that is copied
  std::int32_t poolAmmount = 0;  // copies made at start; the size a clean trims back to
  PoolMode poolMode = PoolMode::Permanent;
};

// Copies per key above this are taken as a typo and capped.
inline constexpr std::int32_t kMaxPoolAmmount = 10000;

namespace detail {
struct RawPoolEntry {
  std::size_t index = 0;  // position in the asset's list (for messages)
  std::string key;
  PoolData data;
};
// Reads the entry list of a pool-data asset. Reports every bad field under `source`
// and returns the usable entries (an entry without a key is skipped).
std::vector<RawPoolEntry> ReadPoolEntries(const engine::Json& root, std::string_view source);
void LogUnknownPoolKey(std::string_view source, std::size_t index, std::string_view typeName, std::string_view key);
void LogDuplicatePoolKey(std::string_view source, std::size_t index, std::string_view key);
// <assets>/pools/<className>.json; nullopt (logged) when missing or malformed.
std::optional<engine::Json> ReadPoolAssetFile(std::string_view className, std::string& source);
}  // namespace detail

template <NamedEnum T>
class BaseObjectPoolDataSO {
 public:
  using Key = T;
  using Entry = std::pair<T, PoolData>;

  // Ordered map from key to pool data, in the asset's order.
  std::vector<Entry> serializableDictionaryPoolData;
  // Where it came from ("pools/EffectPoolSO.json"), for messages.
  std::string source = "pool data";

  const std::vector<Entry>& GetPoolData() const { return serializableDictionaryPoolData; }

  const PoolData* Find(T key) const {
    for (const auto& [k, data] : serializableDictionaryPoolData)
      if (k == key) return &data;
    return nullptr;
  }

  void Add(T key, PoolData data) { serializableDictionaryPoolData.emplace_back(key, std::move(data)); }

  // Replaces the content with the entries of `root`; bad entries are reported.
  void LoadFromJson(const engine::Json& root, std::string_view sourceName) {
    source.assign(sourceName);
    serializableDictionaryPoolData.clear();
    for (auto& raw : detail::ReadPoolEntries(root, source)) {
      const auto key = EnumFromString<T>(raw.key);
      if (!key) {
        detail::LogUnknownPoolKey(source, raw.index, EnumNames<T>::typeName, raw.key);
        continue;
      }
      if (Find(*key)) {
        detail::LogDuplicatePoolKey(source, raw.index, raw.key);
        continue;
      }
      Add(*key, std::move(raw.data));
    }
  }
};

class DynamicObjectPoolSO : public BaseObjectPoolDataSO<DynamicObjectType> {
 public:
  static constexpr std::string_view kClassName = "DynamicObjectPoolSO";
};
class EffectPoolSO : public BaseObjectPoolDataSO<EffectType> {
 public:
  static constexpr std::string_view kClassName = "EffectPoolSO";
};
class MonsterOnRoadPoolSO : public BaseObjectPoolDataSO<MonsterOnRoadType> {
 public:
  static constexpr std::string_view kClassName = "MonsterOnRoadPoolSO";
};
class MonsterProjectilePoolSO : public BaseObjectPoolDataSO<MonsterProjectileType> {
 public:
  static constexpr std::string_view kClassName = "MonsterProjectilePoolSO";
};
class UIEffectPoolSO : public BaseObjectPoolDataSO<UIEffectType> {
 public:
  static constexpr std::string_view kClassName = "UIEffectPoolSO";
};

// Loads <assets>/pools/<SO::kClassName>.json. A missing or malformed file is
// reported and gives an empty asset.
template <class SO>
std::shared_ptr<SO> LoadPoolDataAsset() {
  auto asset = std::make_shared<SO>();
  std::string source;
  if (auto root = detail::ReadPoolAssetFile(SO::kClassName, source))
    asset->LoadFromJson(*root, source);
  else
    asset->source = source;
  return asset;
}

// The asset of class SO, loaded once and shared for the rest of the process.
template <class SO>
std::shared_ptr<const SO> SharedPoolDataAsset() {
  static const std::shared_ptr<const SO> asset = LoadPoolDataAsset<SO>();
  return asset;
}

}  // namespace petloom
