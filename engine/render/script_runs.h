#pragma once
// Splits plain UTF-8 text (no markup) into runs of one writing system and one
// direction, the units the text renderer draws: simple scripts glyph by glyph
// from an atlas, complex ones (joined letters, combining marks) as whole shaped
// strings. Directions follow a compact form of the bidirectional rules: the
// paragraph takes the direction of its first strong letter; digits, spaces and
// punctuation take the direction of their surroundings; runs carry embedding
// levels (even = left to right, odd = right to left) for reordering per line.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/rich_text.h"

namespace engine {

enum class TextScript : std::uint8_t {
  Common,  // spaces, digits, punctuation, symbols: they join their neighbours
  Latin,
  Greek,
  Cyrillic,
  Cjk,  // Han, kana, Hangul and full-width forms
  Arabic,
  Hebrew,
  Thai,
  Lao,
  Khmer,
  Devanagari,
  Bengali,
  Tamil,
};

struct ScriptRun {
  std::uint32_t offset = 0;  // byte range within the text given to split()
  std::uint32_t length = 0;
  TextScript script = TextScript::Common;
  std::uint8_t level = 0;  // embedding level; odd is right to left
  bool shaped = false;     // needs whole-string shaping (complex script or combining marks)
  bool newline = false;    // a single '\n' (or "\r\n"); it ends a line
  bool sprite = false;     // an inline icon (length 0)
  std::uint16_t source = 0;  // index of the markup run it came from
  bool rtl() const { return (level & 1u) != 0; }
};

// Script of one code point; combining marks and punctuation read as Common.
TextScript scriptOf(char32_t cp);
// Scripts whose letters change shape or stack with their neighbours.
bool isComplexScript(TextScript s);
// Combining marks that belong to whatever letter precedes them (accents, etc.).
bool isCombiningMark(char32_t cp);
// ISO 15924 tag ("Arab", "Thai", ...), what a shaper is told.
const char* scriptTag(TextScript s);

// Direction of the first strong letter: 1 right to left (Arabic, Hebrew), 0 left
// to right, -1 when the text has no letter that decides it.
int firstStrongDirection(std::string_view text);

class ScriptSplitter {
 public:
  ScriptSplitter();
  // Clears out and fills it with the runs of text in logical order. baseRtl is the
  // paragraph direction (normally from firstStrongDirection of the paragraph).
  void split(std::string_view text, bool baseRtl, std::vector<ScriptRun>& out);
  // The same over text with markup already parsed: directions are resolved across
  // the markup runs (a colour change does not break an Arabic phrase), runs never
  // span two markup runs, and sprites become neutral runs of their own.
  void split(std::string_view text, const std::vector<TextRun>& markup, bool baseRtl, std::vector<ScriptRun>& out);

 private:
  struct Char {
    std::uint32_t offset, length;
    TextScript script;
    std::uint8_t cls;  // bidirectional class, see script_runs.cpp
    std::uint8_t level;
    bool mark;
    bool sprite;
    std::uint16_t source;
  };
  void addChars(std::string_view text, std::uint32_t from, std::uint32_t to, std::uint16_t source);
  void build(bool baseRtl, std::vector<ScriptRun>& out);
  void resolveParagraph(std::size_t from, std::size_t to, bool baseRtl);
  std::vector<Char> chars_;
};

// Visual order of n items with the given embedding levels: order[k] is the
// logical index shown at visual position k (left to right). Reverses every
// maximal sequence at or above each level, from the highest down to 1.
void visualOrder(const std::uint8_t* levels, std::size_t n, std::uint32_t* order);

}  // namespace engine
