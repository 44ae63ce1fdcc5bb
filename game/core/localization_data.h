#pragma once
// One fixed caption in every language the game carries. Stored as JSON under
// <assets>/captions/<name>.json with the fields below, all strings.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/language.h"
#include "engine/storage/json.h"

namespace petloom {

struct LocalizationData {
  std::string key;  // identifier of the caption (not used for lookup)
  std::string en;   // English, also what every other system language reads
  std::string vi;
  std::string ko;
  std::string ja;
  std::string fr;
  std::string de;
  std::string pt;
  std::string hi;
  std::string ar;
  std::string ru;
  std::string it;
  std::string es;
  std::string zh;
  std::string th;

  // The stored text for a system language, unchanged (an empty field gives an empty
  // caption). Chinese and Hindi are not system languages the captions select: they
  // read Other, the English text.
  const std::string& ForLanguage(engine::Language language) const;

  // Reads a caption; every missing or non-text language field is reported (naming
  // the source and the field) and left empty.
  static LocalizationData FromJson(const engine::Json& root, std::string_view source);
  // <assets>/captions/<name>.json, loaded once and cached. A missing or malformed file
  // is reported and gives an all-empty caption.
  static std::shared_ptr<const LocalizationData> Load(std::string_view name);
};

// The language fields in storage order (key excluded).
struct LocalizationField {
  std::string_view name;
  std::string LocalizationData::*member;
};
inline constexpr std::array<LocalizationField, 14> kLocalizationFields = {{
    {"en", &LocalizationData::en},
    {"vi", &LocalizationData::vi},
    {"ko", &LocalizationData::ko},
    {"ja", &LocalizationData::ja},
    {"fr", &LocalizationData::fr},
    {"de", &LocalizationData::de},
    {"pt", &LocalizationData::pt},
    {"hi", &LocalizationData::hi},
    {"ar", &LocalizationData::ar},
    {"ru", &LocalizationData::ru},
    {"it", &LocalizationData::it},
    {"es", &LocalizationData::es},
    {"zh", &LocalizationData::zh},
    {"th", &LocalizationData::th},
}};

}  // namespace petloom
