#pragma once
// Inline text markup: "<color=orange>...</color>", "<color=#ff8800>...</color>"
// (nestable) and "<sprite=N>" (an inline icon). Anything else in angle brackets
// is plain text. Parsing into a reserved vector allocates nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace engine {

struct TextRun {
  enum class Kind : std::uint8_t { Text, Sprite };
  Kind kind = Kind::Text;
  std::uint32_t offset = 0;  // byte range of the source text (Text runs)
  std::uint32_t length = 0;
  Color color{1.0f};
  int sprite = -1;  // Sprite runs
};

// Clears out and fills it with the runs of text; adjacent plain text of one colour is one run.
void parseRichText(std::string_view text, Color baseColor, std::vector<TextRun>& out);

// Decodes the UTF-8 code point at s[i] and advances i; malformed bytes give U+FFFD.
char32_t decodeUtf8(std::string_view s, std::size_t& i);

}  // namespace engine
