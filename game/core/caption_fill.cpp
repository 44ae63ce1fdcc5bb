/*
 * Builds a caption in the caller's buffer: picks the pattern by language with two fallbacks, then
 * copies the text around the first '#' and the value.
 */
#include "game/core/caption_fill.h"

#include <algorithm>
#include <cstring>

#include "engine/device/language.h"
#include "game/core/localization_data.h"

namespace petloom {

std::string_view FillCaption(const LocalizationData& caption, std::string_view english, std::string_view value,
                             std::span<char> out) {
  std::string_view pattern = caption.ForLanguage(engine::currentLanguage());
  if (pattern.empty()) pattern = caption.en;
  if (pattern.empty()) pattern = english;
  std::size_t n = 0;
  bool full = false;
  auto put = [&](std::string_view s) {
    // Once a piece has been cut, later ones are dropped, so a short tail can't follow a broken
    // value.
    if (full) return;
    std::size_t k = s.size();
    if (k > out.size() - n) {
      full = true;
      // With 4 bytes free and two three-byte characters, k starts at 4, steps back to 3 and keeps
      // one whole character.
      k = out.size() - n;
      while (k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;  // no half character
    }
    std::memcpy(out.data() + n, s.data(), k);
    n += k;
  };
  const std::size_t at = pattern.find('#');
  if (at == std::string_view::npos) {
    put(pattern);
  } else {
    put(pattern.substr(0, at));
    put(value);
    put(pattern.substr(at + 1));
  }
  return std::string_view(out.data(), n);
}

}  // namespace petloom
