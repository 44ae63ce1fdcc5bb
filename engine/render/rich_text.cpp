/*
 * Turns marked-up text into coloured text runs and sprite runs, and decodes UTF-8. parseRichText
 * makes one pass over the bytes, flushing pending plain text whenever it accepts a tag, while a
 * small colour stack decides what each run gets. Runs hold byte offsets into the source rather
 * than copies, so they mean something only beside that text.
 */
#include "engine/render/rich_text.h"

#include <array>

#include "engine/render/color_parse.h"

namespace engine {
namespace {

constexpr std::size_t kMaxDepth = 16;

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Accepts one to six digits, so the largest value, 999999, fits in an int; out is untouched on
// failure.
bool parseIndex(std::string_view v, int& out) {
  v = unquote(v);
  if (v.empty() || v.size() > 6) return false;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  out = n;
  return true;
}

}  // namespace

void parseRichText(std::string_view text, Color baseColor, std::vector<TextRun>& out) {
  out.clear();
  std::array<Color, kMaxDepth> stack;
  std::size_t depth = 0;
  const auto current = [&] { return depth ? stack[depth - 1] : baseColor; };
  const auto addText = [&](std::size_t from, std::size_t to) {
    if (to <= from) return;
    const Color c = current();
    if (!out.empty() && out.back().kind == TextRun::Kind::Text && out.back().color == c &&
        out.back().offset + out.back().length == from) {
      out.back().length += static_cast<std::uint32_t>(to - from);
      return;
    }
    out.push_back({TextRun::Kind::Text, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to - from), c, -1});
  };

  std::size_t plainStart = 0, i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t close = text.find('>', i);
    // Without a later '>' no further tag can close, so the rest, this '<' included, goes out in
    // the final addText.
    if (close == std::string_view::npos) break;
    const std::string_view tag = text.substr(i + 1, close - i - 1);
    bool handled = false;
    if (startsWith(tag, "color=")) {
      const auto c = parseColorText(unquote(tag.substr(6)));
      if (c && depth < kMaxDepth) {
        // Flush before the push: addText reads the current colour, and the earlier text belongs to
        // the old one.
        addText(plainStart, i);
        stack[depth++] = *c;
        handled = true;
      }
    } else if (tag == "/color") {
      addText(plainStart, i);
      if (depth) --depth;
      handled = true;
    } else if (startsWith(tag, "sprite=")) {
      int n = 0;
      if (parseIndex(tag.substr(7), n)) {
        addText(plainStart, i);
        out.push_back({TextRun::Kind::Sprite, static_cast<std::uint32_t>(i), 0, current(), n});
        handled = true;
      }
    }
    if (handled) {
      i = close + 1;
      plainStart = i;
    } else {
      // Steps past the '<' alone and leaves plainStart, so it stays visible and a tag inside, as
      // in "<<color=orange>", is still found.
      ++i;
    }
  }
  addText(plainStart, text.size());
}

// i must be below s.size(). A truncated or broken sequence costs only its lead byte, so an ASCII
// letter after it is decoded by the next call.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // C0 80 would give 0 from two bytes; such overlong forms yield U+FFFD, with the whole sequence
  // consumed.
  const bool overlong = (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
  i += static_cast<std::size_t>(extra) + 1;
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

}  // namespace engine
