/*
 * Maps language codes to captions languages and picks the current one. Detection takes one
 * environment value and passes it to languageFromCode; the result is kept in a single optional,
 * which setLanguage overwrites at any time.
 */
#include "engine/device/language.h"

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

struct CodeEntry {
  std::string_view code;
  Language language;
};

constexpr CodeEntry kCodes[] = {
    {"ar", Language::Arabic},     {"fr", Language::French},  {"de", Language::German},
    {"it", Language::Italian},    {"ja", Language::Japanese}, {"ko", Language::Korean},
    {"pt", Language::Portuguese}, {"ru", Language::Russian}, {"es", Language::Spanish},
    {"th", Language::Thai},       {"vi", Language::Vietnamese},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::optional<Language>& chosen() {
  static std::optional<Language> language;
  return language;
}

}  // namespace

std::string_view languageCode(Language language) {
  for (const auto& e : kCodes)
    if (e.language == language) return e.code;
  return "en";
}

Language languageFromCode(std::string_view code) {
  // The language part ends at the territory, codeset or modifier separator.
  const size_t end = code.find_first_of("_-.@");
  // Without a separator `end` is npos, and substr then takes the whole text.
  const std::string_view lang = code.substr(0, end);
  // This bound also keeps the copy below within `buf`.
  if (lang.size() < 2 || lang.size() > 3) return Language::Other;
  char buf[3] = {};
  for (size_t i = 0; i < lang.size(); ++i) buf[i] = lower(lang[i]);
  const std::string_view key(buf, lang.size());
  for (const auto& e : kCodes)
    if (e.code == key) return e.language;
  return Language::Other;
}

Language detectLanguage(const EnvLookup& getenv) {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (!value || !*value) continue;
    std::string_view v(value);
    if (std::string_view(name) == "LANGUAGE") {
      v = v.substr(0, v.find(':'));  // a priority list; the first entry wins
      // An empty first entry, as in ":fr", moves on to the next variable.
      if (v.empty()) continue;
    }
    // The first usable value decides even when it is unknown: LC_ALL=C gives Other without a look
    // at LANG.
    return languageFromCode(v);
  }
  return Language::Other;
}

Language detectLanguage() {
  return detectLanguage([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

Language currentLanguage() {
  auto& c = chosen();
  // Detection runs once; later changes to the environment have no effect.
  if (!c) c = detectLanguage();
  return *c;
}

void setLanguage(Language language) { chosen() = language; }

}  // namespace engine
