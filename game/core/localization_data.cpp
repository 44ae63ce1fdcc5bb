/*
 * Turns caption files into one string per language and hands out the string for a system language.
 * Load finds the file for a name, FromJson fills the fields through the kLocalizationFields table,
 * and ForLanguage picks one of them. The cache lives as long as the process and is shared by all
 * callers.
 */
#include "game/core/localization_data.h"

#include <map>

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "game/core/singleton_config_asset.h"

namespace petloom {

// The result refers to a field of this object, so it must not be used after the caption is gone.
const std::string& LocalizationData::ForLanguage(engine::Language language) const {
  using engine::Language;
  switch (language) {
    case Language::Arabic: return ar;
    case Language::French: return fr;
    case Language::German: return de;
    case Language::Italian: return it;
    case Language::Japanese: return ja;
    case Language::Korean: return ko;
    case Language::Portuguese: return pt;
    case Language::Russian: return ru;
    case Language::Spanish: return es;
    case Language::Thai: return th;
    case Language::Vietnamese: return vi;
    case Language::Other:
    default: return en;
  }
}

LocalizationData LocalizationData::FromJson(const engine::Json& root, std::string_view source) {
  LocalizationData data;
  if (!root.is_object()) {
    engine::Log::errorf("{}: a caption must be an object; the caption is empty", source);
    return data;
  }
  // On a missing or non-text field the target is not touched and reading goes on, so one bad field
  // does not cost the others.
  auto read = [&](std::string_view field, std::string& out) {
    const auto it = root.find(field);
    if (it == root.end()) {
      engine::Log::warnf("{}: field '{}' is missing; that caption is empty", source, field);
    } else if (!it->is_string()) {
      engine::Log::warnf("{}: field '{}' is not text; that caption is empty", source, field);
    } else {
      out = it->get<std::string>();
    }
  };
  read("key", data.key);
  for (const auto& field : kLocalizationFields) read(field.name, data.*field.member);
  return data;
}

std::shared_ptr<const LocalizationData> LocalizationData::Load(std::string_view name) {
  static std::map<std::string, std::shared_ptr<const LocalizationData>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;

  const std::string source = "captions/" + std::string(name) + ".json";
  const auto file = assetsDir() / "captions" / (std::string(name) + ".json");
  std::shared_ptr<const LocalizationData> data;
  if (!engine::files::exists(file)) {
    engine::Log::errorf("{}: caption asset missing ({}); the caption is empty", source, file.string());
    data = std::make_shared<const LocalizationData>();
  } else if (auto root = engine::readJsonFile(file)) {
    data = std::make_shared<const LocalizationData>(FromJson(*root, source));
  } else {
    engine::Log::errorf("{}: caption asset unreadable; the caption is empty", source);
    data = std::make_shared<const LocalizationData>();
  }
  // Failed loads are cached too: the error is logged once per name, and a file added later is not
  // seen until the next run.
  cache.emplace(std::string(name), data);
  return data;
}

}  // namespace petloom
