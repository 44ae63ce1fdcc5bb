/*
 * Cuts UTF-8 text into runs of one script, one direction level and one markup source, and orders
 * such levels for display. Both split overloads fill chars_ with a record per character, then
 * build resolves levels paragraph by paragraph and groups neighbouring records into runs. Levels
 * must be settled before grouping, because a change of level ends a run. chars_ is scratch space
 * reused by each split, so one splitter cannot serve two threads at once. visualOrder needs only
 * an array of levels and no splitter.
 */
#include "engine/render/script_runs.h"

#include <algorithm>


namespace engine {
namespace {

// Bidirectional classes, reduced to what the text renderer needs.
enum Cls : std::uint8_t {
  kL,    // left-to-right letter
  kR,    // Hebrew letter
  kAL,   // Arabic letter
  kEN,   // European digit
  kAN,   // Arabic-Indic digit
  kNSM,  // combining mark: takes the class of the character before it
  kN,    // neutral: space, punctuation, symbol
  kB,    // paragraph separator (newline)
};

bool in(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }

// Full-width digits and letters are left out of the ranges on purpose of the result: scriptOf then
// reports them as Cjk, while full-width punctuation reads as Common.
bool isNeutral(char32_t cp) {
  if (cp < 0x80) return !((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9'));
  return in(cp, 0x00A0, 0x00BF) || cp == 0x00D7 || cp == 0x00F7 || in(cp, 0x2000, 0x2BFF) || in(cp, 0x3000, 0x3004) ||
         in(cp, 0x3008, 0x3020) || cp == 0x3030 || in(cp, 0xFE30, 0xFE4F) || in(cp, 0xFF01, 0xFF0F) ||
         in(cp, 0xFF1A, 0xFF20) || in(cp, 0xFF3B, 0xFF40) || in(cp, 0xFF5B, 0xFF65) || in(cp, 0x1F000, 0x1FAFF);
}

// The order of tests matters: U+0660 lies in the Arabic block and would pass for a letter if
// digits were not tested before the script.
Cls classOf(char32_t cp, TextScript s) {
  if (cp == U'\n' || cp == U'\r') return kB;
  if (in(cp, '0', '9') || in(cp, 0xFF10, 0xFF19)) return kEN;
  if (in(cp, 0x0660, 0x0669) || in(cp, 0x06F0, 0x06F9)) return kAN;
  if (isCombiningMark(cp)) return kNSM;
  if (s == TextScript::Arabic) return kAL;
  if (s == TextScript::Hebrew) return kR;
  if (s == TextScript::Common) return kN;
  return kL;
}

// Direction a class counts as for neutrals: 0 left, 1 right, -1 none.
int strongDir(std::uint8_t c) {
  if (c == kL) return 0;
  // A digit still kEN here follows a Hebrew letter or the start of a right-to-left paragraph;
  // resolveParagraph has already made those after a left-to-right letter kL.
  if (c == kR || c == kAL || c == kEN || c == kAN) return 1;
  return -1;
}

}  // namespace

bool isCombiningMark(char32_t cp) {
  return in(cp, 0x0300, 0x036F) || in(cp, 0x1AB0, 0x1AFF) || in(cp, 0x1DC0, 0x1DFF) || in(cp, 0x20D0, 0x20FF) ||
         in(cp, 0xFE20, 0xFE2F) || cp == 0x200C || cp == 0x200D;
}

TextScript scriptOf(char32_t cp) {
  using S = TextScript;
  // Setting bit 0x20 folds upper case onto lower case, so one range test covers both.
  if (cp < 0x80) return ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z') ? S::Latin : S::Common;
  // Must come before the blocks below, which overlap it: U+00D7 sits inside the Latin range and
  // U+FF01 inside the Cjk one.
  if (isCombiningMark(cp) || isNeutral(cp)) return S::Common;
  if (in(cp, 0x00C0, 0x02AF) || in(cp, 0x1E00, 0x1EFF) || in(cp, 0x2C60, 0x2C7F) || in(cp, 0xA720, 0xA7FF) ||
      in(cp, 0xFB00, 0xFB06))
    return S::Latin;
  if (in(cp, 0x0370, 0x03FF) || in(cp, 0x1F00, 0x1FFF)) return S::Greek;
  if (in(cp, 0x0400, 0x052F) || in(cp, 0x1C80, 0x1C8F) || in(cp, 0x2DE0, 0x2DFF) || in(cp, 0xA640, 0xA69F))
    return S::Cyrillic;
  if (in(cp, 0x0590, 0x05FF) || in(cp, 0xFB1D, 0xFB4F)) return S::Hebrew;
  if (in(cp, 0x0600, 0x06FF) || in(cp, 0x0750, 0x077F) || in(cp, 0x08A0, 0x08FF) || in(cp, 0xFB50, 0xFDFF) ||
      in(cp, 0xFE70, 0xFEFF))
    return S::Arabic;
  if (in(cp, 0x0900, 0x097F) || in(cp, 0xA8E0, 0xA8FF)) return S::Devanagari;
  if (in(cp, 0x0980, 0x09FF)) return S::Bengali;
  if (in(cp, 0x0B80, 0x0BFF)) return S::Tamil;
  if (in(cp, 0x0E00, 0x0E7F)) return S::Thai;
  if (in(cp, 0x0E80, 0x0EFF)) return S::Lao;
  if (in(cp, 0x1780, 0x17FF) || in(cp, 0x19E0, 0x19FF)) return S::Khmer;
  if (in(cp, 0x1100, 0x11FF) || in(cp, 0x2E80, 0x2FFF) || in(cp, 0x3005, 0x3007) || in(cp, 0x3021, 0x302F) ||
      in(cp, 0x3031, 0x33FF) || in(cp, 0x3400, 0x4DBF) || in(cp, 0x4E00, 0x9FFF) || in(cp, 0xA960, 0xA97F) ||
      in(cp, 0xAC00, 0xD7FF) || in(cp, 0xF900, 0xFAFF) || in(cp, 0xFF00, 0xFFEF) || in(cp, 0x20000, 0x3FFFF))
    return S::Cjk;
  return S::Common;
}

bool isComplexScript(TextScript s) {
  switch (s) {
    case TextScript::Arabic:
    case TextScript::Hebrew:
    case TextScript::Thai:
    case TextScript::Lao:
    case TextScript::Khmer:
    case TextScript::Devanagari:
    case TextScript::Bengali:
    case TextScript::Tamil:
      return true;
    default:
      return false;
  }
}

const char* scriptTag(TextScript s) {
  switch (s) {
    case TextScript::Latin: return "Latn";
    case TextScript::Greek: return "Grek";
    case TextScript::Cyrillic: return "Cyrl";
    case TextScript::Cjk: return "Hani";
    case TextScript::Arabic: return "Arab";
    case TextScript::Hebrew: return "Hebr";
    case TextScript::Thai: return "Thai";
    case TextScript::Lao: return "Laoo";
    case TextScript::Khmer: return "Khmr";
    case TextScript::Devanagari: return "Deva";
    case TextScript::Bengali: return "Beng";
    case TextScript::Tamil: return "Taml";
    case TextScript::Common: break;
  }
  return "Zyyy";
}

// Digits, marks and punctuation are skipped, so "12 abc" gives 0. A newline does not stop the
// scan; pass a single paragraph to get that paragraph's own direction.
int firstStrongDirection(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = decodeUtf8(text, i);
    const Cls c = classOf(cp, scriptOf(cp));
    if (c == kL) return 0;
    if (c == kR || c == kAL) return 1;
  }
  return -1;
}

ScriptSplitter::ScriptSplitter() { chars_.reserve(256); }

// Works on chars_[from, to), without the separator, and may get an empty range. The passes build
// on each other: marks and digits first, then neutrals, which need settled neighbours, then
// levels.
void ScriptSplitter::resolveParagraph(std::size_t from, std::size_t to, bool baseRtl) {
  const int base = baseRtl ? 1 : 0;
  // Marks take the class of what precedes them; digits after an Arabic letter are
  // Arabic numbers, after a left-to-right letter left-to-right; Arabic letters act as R.
  std::uint8_t prev = baseRtl ? kR : kL, lastStrong = prev;
  for (std::size_t i = from; i < to; ++i) {
    Char& c = chars_[i];
    // prev is already resolved, so a mark after a digit follows the digit's final class; a mark
    // opening the paragraph takes the paragraph's direction.
    if (c.cls == kNSM) c.cls = prev;
    if (c.cls == kL || c.cls == kR || c.cls == kAL) lastStrong = c.cls;
    if (c.cls == kEN && lastStrong == kAL) c.cls = kAN;
    if (c.cls == kEN && lastStrong == kL) c.cls = kL;
    prev = c.cls;
  }
  for (std::size_t i = from; i < to; ++i)
    if (chars_[i].cls == kAL) chars_[i].cls = kR;
  // Neutrals between two ends of one direction take it, otherwise the paragraph's.
  for (std::size_t i = from; i < to;) {
    if (chars_[i].cls != kN) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < to && chars_[j].cls == kN) ++j;
    // The paragraph's edges count as its own direction. In left-to-right text, a space between two
    // Hebrew words sees 1 on both sides and becomes kR; one between a Latin and a Hebrew word sees
    // 0 and 1 and falls back to kL.
    const int before = i > from ? strongDir(chars_[i - 1].cls) : base;
    const int after = j < to ? strongDir(chars_[j].cls) : base;
    const std::uint8_t cls = before == after ? (before == 1 ? kR : kL) : (base ? kR : kL);
    for (std::size_t k = i; k < j; ++k) chars_[k].cls = cls;
    i = j;
  }
  for (std::size_t i = from; i < to; ++i) {
    const std::uint8_t c = chars_[i].cls;
    // Left-to-right paragraphs use 0 for letters, 1 for right-to-left text and 2 for the remaining
    // digits. In right-to-left ones the base is 1, and Latin and digits both sit at 2, so they
    // still read left to right.
    if (base == 0) chars_[i].level = c == kL ? 0 : (c == kR ? 1 : 2);
    else chars_[i].level = c == kR ? 1 : 2;
  }
}

void ScriptSplitter::addChars(std::string_view text, std::uint32_t from, std::uint32_t to, std::uint16_t source) {
  for (std::size_t i = from; i < to;) {
    const std::size_t at = i;
    // Cutting the view at to keeps offsets relative to the whole text while stopping a truncated
    // character from reading into the markup after the run.
    const char32_t cp = decodeUtf8(text.substr(0, to), i);
    if (cp == U'\n' && !chars_.empty() && chars_.back().cls == kB && chars_.back().source == source &&
        chars_.back().length == 1 && text[chars_.back().offset] == '\r' && chars_.back().offset + 1 == at) {
      ++chars_.back().length;  // "\r\n" is one line break
      continue;
    }
    const TextScript s = scriptOf(cp);
    // The mark flag is kept apart from cls because resolveParagraph overwrites kNSM, and build
    // still has to know about marks. The level is filled in later.
    chars_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(i - at), s, classOf(cp, s), 0,
                      isCombiningMark(cp), false, source});
  }
}

void ScriptSplitter::split(std::string_view text, bool baseRtl, std::vector<ScriptRun>& out) {
  chars_.clear();
  addChars(text, 0, static_cast<std::uint32_t>(text.size()), 0);
  build(baseRtl, out);
}

void ScriptSplitter::split(std::string_view text, const std::vector<TextRun>& markup, bool baseRtl,
                           std::vector<ScriptRun>& out) {
  chars_.clear();
  for (std::size_t k = 0; k < markup.size(); ++k) {
    const TextRun& r = markup[k];
    // source has 16 bits, so larger indices are clamped to 65535 instead of wrapping round to an
    // early markup run.
    const auto source = static_cast<std::uint16_t>(std::min<std::size_t>(k, 0xFFFF));
    if (r.kind == TextRun::Kind::Sprite) {
      // As a zero-length neutral, a sprite lets the text on both sides resolve across it.
      chars_.push_back({r.offset, 0, TextScript::Common, kN, 0, false, true, source});
    } else if (r.offset <= text.size()) {
      addChars(text, r.offset, static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), r.offset + r.length)), source);
    }
  }
  build(baseRtl, out);
}

void ScriptSplitter::build(bool baseRtl, std::vector<ScriptRun>& out) {
  out.clear();
  std::size_t start = 0;
  // The extra step at chars_.size() closes the last paragraph, which need not end in a newline.
  for (std::size_t i = 0; i <= chars_.size(); ++i) {
    if (i == chars_.size() || chars_[i].cls == kB) {
      resolveParagraph(start, i, baseRtl);
      // resolveParagraph leaves the separator out, so it gets the base level here.
      if (i < chars_.size()) chars_[i].level = baseRtl ? 1 : 0;
      start = i + 1;
    }
  }
  // Runs: one level and one script; Common characters join the run they sit in
  // (leading ones the script that follows them).
  for (std::size_t i = 0; i < chars_.size();) {
    const Char& first = chars_[i];
    ScriptRun run;
    run.offset = first.offset;
    run.level = first.level;
    run.source = first.source;
    if (first.cls == kB || first.sprite) {
      run.length = first.length;
      run.newline = first.cls == kB;
      run.sprite = first.sprite;
      out.push_back(run);
      ++i;
      continue;
    }
    std::size_t j = i;
    bool marks = false;
    for (; j < chars_.size(); ++j) {
      const Char& c = chars_[j];
      // The first character always passes this test, so j ends beyond i; that makes chars_[j - 1]
      // valid and the outer loop advance.
      if (c.cls == kB || c.sprite || c.level != run.level || c.source != run.source) break;
      if (c.script != TextScript::Common) {
        // The run adopts the first real script it meets. In "(abc, где" the bracket joins Latin,
        // and so do the comma and space; the run ends at the first Cyrillic letter.
        if (run.script == TextScript::Common) run.script = c.script;
        else if (c.script != run.script) break;
      }
      marks = marks || c.mark;
    }
    const Char& last = chars_[j - 1];
    run.length = last.offset + last.length - run.offset;
    // A combining mark asks for shaping even in a simple script, such as an accent on a Latin
    // letter.
    run.shaped = isComplexScript(run.script) || marks;
    out.push_back(run);
    i = j;
  }
}

// order must have room for n entries. Levels 0 1 1 2 2 start as 0 1 2 3 4; the pass at 2 gives 0 1
// 2 4 3, and the pass at 1 gives 0 3 4 2 1, so the level 2 pair reads left to right again.
void visualOrder(const std::uint8_t* levels, std::size_t n, std::uint32_t* order) {
  std::uint8_t highest = 0, lowestOdd = 255;
  for (std::size_t i = 0; i < n; ++i) {
    order[i] = static_cast<std::uint32_t>(i);
    highest = std::max(highest, levels[i]);
    if (levels[i] & 1u) lowestOdd = std::min(lowestOdd, levels[i]);
  }
  if (highest == 0) return;
  // With levels of only 0 and 2, the passes at 2 and 1 reverse the same stretches twice, leaving
  // the order as it began.
  if (lowestOdd == 255) lowestOdd = 1;
  for (int level = highest; level >= lowestOdd; --level) {
    for (std::size_t i = 0; i < n;) {
      // Levels are looked up through order, since earlier passes have already moved items.
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < n && levels[order[j]] >= level) ++j;
      std::reverse(order + i, order + j);
      i = j;
    }
  }
}

}  // namespace engine
