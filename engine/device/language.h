#pragma once
// The device's language, as far as the game's captions care: the languages it has
// captions for, and Other for every other (English captions).
#include <functional>
#include <string_view>

namespace engine {

enum class Language { Arabic, French, German, Italian, Japanese, Korean, Portuguese, Russian, Spanish, Thai,
                      Vietnamese, Other };

// Two-letter code ("fr"); "en" for Other.
std::string_view languageCode(Language language);

// A language code or locale name: "ja", "pt-BR", "fr_FR.UTF-8", "de_DE@euro".
// Case does not matter. Unknown codes (and "C", "POSIX", "zh", "hi") give Other.
Language languageFromCode(std::string_view code);

// Looks at LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG in that order and
// uses the first that is set and not empty. `getenv` is injectable for tests.
using EnvLookup = std::function<const char*(const char*)>;
Language detectLanguage(const EnvLookup& getenv);
Language detectLanguage();

// The language the game shows: detected from the environment on first use unless set
// (--lang).
Language currentLanguage();
void setLanguage(Language language);

}  // namespace engine
