/*
 * Carries the player's stored language choice into the engine and onto the captions.
 * ApplyStoredLanguage only sets the language, so captions already written keep their text until
 * Apply runs on them, while ChoosePlayerLanguage stores, sets and then rewrites.
 */
#include "game/core/player_language.h"

#include <array>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/core/localization_text.h"
#include "game/data/preferences_manager.h"

namespace petloom {

namespace {

using engine::Language;

// English is listed as Language::Other, the value for which LocalizationData::ForLanguage returns
// the English text.
constexpr std::array<PickableLanguage, 12> kPickable = {{
    {Language::Other, "English"},
    {Language::French, "Français"},
    {Language::German, "Deutsch"},
    {Language::Spanish, "Español"},
    {Language::Italian, "Italiano"},
    {Language::Portuguese, "Português"},
    {Language::Russian, "Русский"},
    {Language::Arabic, "العربية"},
    {Language::Japanese, "日本語"},
    {Language::Korean, "한국어"},
    {Language::Thai, "ไทย"},
    {Language::Vietnamese, "Tiếng Việt"},
}};

}  // namespace

std::span<const PickableLanguage> PickableLanguages() { return kPickable; }

void ApplyStoredLanguage(bool languageFromCommandLine) {
  if (languageFromCommandLine) return;
  const std::string code = PreferencesManager::PlayerLanguage();
  if (code.empty()) return;
  const Language language = engine::languageFromCode(code);
  // Other is the result both for English and for a code without captions, so "en" is excepted from
  // the warning.
  if (language == Language::Other && code != "en")
    engine::Log::warnf("language: the stored choice '{}' has no captions; showing English", code);
  engine::setLanguage(language);
}

void RefreshCaptions(engine::World& world) {
  std::vector<LocalizationText*> captions;
  world.findAll(captions, true);
  for (LocalizationText* c : captions) c->Apply();
}

void ChoosePlayerLanguage(Language language, engine::World& world) {
  PreferencesManager::SetPlayerLanguage(engine::languageCode(language));
  // Must come before RefreshCaptions, because each caption's Apply reads the engine's current
  // language.
  engine::setLanguage(language);
  RefreshCaptions(world);
}

}  // namespace petloom
