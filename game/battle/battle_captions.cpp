/*
 * Looks up the battle's own words for the language in use, each with an English string to fall
 * back on when the localized one is empty.
 */
#include "game/battle/battle_captions.h"

#include "engine/device/language.h"
#include "game/core/localization_data.h"

namespace petloom {

namespace {
// May return `english` itself by reference, so callers pass a string with static lifetime, not a
// temporary.
const std::string& caption(std::string_view key, const std::string& english) {
  const std::string& s = LocalizationData::Load(key)->ForLanguage(engine::currentLanguage());
  return s.empty() ? english : s;
}
}  // namespace

const std::string& PlayerNameText() {
  static const std::string english = "You";
  return caption("battle_you", english);
}

void MatchingText(int dots, std::string& out) {
  static const std::string english = "Matching";
  out.assign(caption("battle_matching", english));
  out.append(static_cast<std::size_t>(dots < 0 ? 0 : dots), '.');
}

}  // namespace petloom
