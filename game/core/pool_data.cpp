/*
 * Reads pool-data JSON into entries whose keys are still text. ReadPoolAssetFile opens the file
 * and ReadPoolEntries checks the fields; BaseObjectPoolDataSO::LoadFromJson then turns the keys
 * into enum values and reports unknown or repeated ones through the two Log functions here. A bad
 * field gets a default, an entry without a usable key is dropped, and an unreadable file leaves
 * the pool data empty.
 */
#include "game/core/pool_data.h"

#include "engine/storage/files.h"
#include "game/core/singleton_config_asset.h"

namespace petloom::detail {
namespace {

constexpr std::string_view kListField = "serializableDictionaryPoolData";

std::string entryLabel(std::size_t index, std::string_view key) {
  return key.empty() ? fmt::format("entry {}", index) : fmt::format("entry {} ('{}')", index, key);
}

// The result lies in 0..kMaxPoolAmmount: -3 gives 0, 25000 gives 10000, and a text such as "4"
// gives 0 because it is not a number.
std::int32_t readAmount(const engine::Json& entry, std::string_view source, const std::string& label) {
  const auto it = entry.find("poolAmmount");
  if (it == entry.end()) {
    engine::Log::warnf("{}: {}: field 'poolAmmount' is missing; no copy is made", source, label);
    return 0;
  }
  if (!it->is_number_integer()) {
    engine::Log::warnf("{}: {}: field 'poolAmmount' must be a whole number; no copy is made", source, label);
    return 0;
  }
  // Read in a wide type so that both limits are tested before the value is narrowed to 32 bits.
  const auto value = it->get<long long>();
  if (value < 0) {
    engine::Log::warnf("{}: {}: field 'poolAmmount' is {} (below 0); using 0", source, label, value);
    return 0;
  }
  if (value > kMaxPoolAmmount) {
    engine::Log::warnf("{}: {}: field 'poolAmmount' is {} (more than {}); using {}", source, label, value,
                       kMaxPoolAmmount, kMaxPoolAmmount);
    return kMaxPoolAmmount;
  }
  return static_cast<std::int32_t>(value);
}

// Takes the mode as a name or as its number. An unknown name, a number out of range and any other
// type all fall through to the one warning at the end.
PoolMode readMode(const engine::Json& entry, std::string_view source, const std::string& label) {
  const auto it = entry.find("poolMode");
  if (it == entry.end()) {
    engine::Log::warnf("{}: {}: field 'poolMode' is missing; using Permanent", source, label);
    return PoolMode::Permanent;
  }
  if (it->is_string()) {
    if (auto mode = EnumFromString<PoolMode>(it->get<std::string>())) return *mode;
  } else if (it->is_number_integer()) {
    const auto mode = static_cast<PoolMode>(it->get<int>());
    // The cast alone accepts numbers that no mode has, so the range check decides.
    if (EnumInRange(mode)) return mode;
  }
  engine::Log::warnf("{}: {}: field 'poolMode' is {} (not Permanent, Expand or Recycle); using Permanent", source,
                     label, it->dump());
  return PoolMode::Permanent;
}

}  // namespace

std::vector<RawPoolEntry> ReadPoolEntries(const engine::Json& root, std::string_view source) {
  std::vector<RawPoolEntry> out;
  // Stays null when the root is no object, or the list is missing or no array, so one message
  // covers these cases. It points into root, which is not copied.
  const engine::Json* list = nullptr;
  if (root.is_object()) {
    const auto it = root.find(kListField);
    if (it != root.end() && it->is_array()) list = &*it;
  }
  if (!list) {
    engine::Log::errorf("{}: field '{}' is missing or not a list; the pool data is empty", source, kListField);
    return out;
  }
  out.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& entry = (*list)[i];
    if (!entry.is_object()) {
      engine::Log::warnf("{}: entry {} is not an object; skipped", source, i);
      continue;
    }
    const auto key = entry.find("key");
    // The order of the tests matters: the text is only fetched once the key is known to exist and
    // to be a string.
    if (key == entry.end() || !key->is_string() || key->get<std::string>().empty()) {
      engine::Log::warnf("{}: entry {}: field 'key' is missing; entry skipped", source, i);
      continue;
    }
    RawPoolEntry raw;
    // The position in the file, not in the result: if entry 0 is skipped, the first entry returned
    // still says 1.
    raw.index = i;
    raw.key = key->get<std::string>();
    const std::string label = entryLabel(i, raw.key);
    const auto item = entry.find("poolItem");
    // The entry is kept with an empty template name, so its key still counts and a later entry
    // with the same key is dropped as a duplicate.
    if (item == entry.end() || !item->is_string() || item->get<std::string>().empty())
      engine::Log::warnf("{}: {}: field 'poolItem' is missing; no copy is made", source, label);
    else
      raw.data.poolItem = item->get<std::string>();
    raw.data.poolAmmount = readAmount(entry, source, label);
    raw.data.poolMode = readMode(entry, source, label);
    out.push_back(std::move(raw));
  }
  return out;
}

void LogUnknownPoolKey(std::string_view source, std::size_t index, std::string_view typeName, std::string_view key) {
  engine::Log::warnf("{}: entry {}: field 'key': '{}' is not a {}; entry skipped", source, index, key, typeName);
}

void LogDuplicatePoolKey(std::string_view source, std::size_t index, std::string_view key) {
  engine::Log::warnf("{}: entry {}: field 'key': '{}' appears again; the first entry is kept", source, index, key);
}

std::optional<engine::Json> ReadPoolAssetFile(std::string_view className, std::string& source) {
  const auto file = assetsDir() / "pools" / (std::string(className) + ".json");
  // Set before the file is checked, because LoadPoolDataAsset uses it as the asset's source even
  // when nothing is returned.
  source = "pools/" + std::string(className) + ".json";
  if (!engine::files::exists(file)) {
    engine::Log::errorf("{}: pool data asset missing ({}); the pool is empty", source, file.string());
    return std::nullopt;
  }
  auto root = engine::readJsonFile(file);  // a malformed file is logged by the reader
  if (!root) engine::Log::errorf("{}: pool data asset unreadable; the pool is empty", source);
  return root;
}

}  // namespace petloom::detail
