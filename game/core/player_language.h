#pragma once
// The language the captions are shown in: the system's until the player picks one in
// the settings; the pick is stored (PreferencesManager::PlayerLanguage) and wins over
// the system's at every later launch. A language given on the command line (--lang)
// wins over both for that run.
#include <span>
#include <string_view>

#include "engine/device/language.h"

namespace engine {
class World;
}

namespace petloom {

// The languages a player can pick, in the order the settings list them, each with its
// name written in that language.
struct PickableLanguage {
  engine::Language language;
  std::string_view ownName;
};
std::span<const PickableLanguage> PickableLanguages();

// At the start of the main scene: the stored pick, when there is one and no language
// was given on the command line. A stored code the game has no captions for reads as
// English, with one warning.
void ApplyStoredLanguage(bool languageFromCommandLine);

// Stores the pick, makes it the shown language and rewrites every caption of `world`
// (shown or hidden) at once.
void ChoosePlayerLanguage(engine::Language language, engine::World& world);

// Rewrites every caption of `world` in the current language.
void RefreshCaptions(engine::World& world);

}  // namespace petloom
