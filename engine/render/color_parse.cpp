/*
 * Turns colour text into Color values with components in 0..1. parseColorText picks the route by
 * the first character: text starting with '#' goes to the hex parser, anything else to a linear,
 * case-sensitive search of a small constant table. Text that fits neither gives nullopt, so
 * callers choose their own default.
 */
#include "engine/render/color_parse.h"

#include <array>
#include <utility>

namespace engine {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr Color rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

const std::array<std::pair<std::string_view, Color>, 18> kNamed = {{
    {"white", rgb(255, 255, 255)},  {"black", rgb(0, 0, 0)},        {"red", rgb(255, 72, 72)},
    {"green", rgb(80, 210, 100)},   {"blue", rgb(70, 140, 255)},    {"yellow", rgb(255, 221, 64)},
    {"orange", rgb(255, 150, 40)},  {"purple", rgb(170, 100, 240)}, {"pink", rgb(255, 130, 190)},
    {"cyan", rgb(70, 220, 235)},    {"magenta", rgb(255, 0, 255)},  {"grey", rgb(150, 150, 160)},
    {"gray", rgb(150, 150, 160)},   {"brown", rgb(150, 95, 55)},    {"lime", rgb(170, 240, 60)},
    {"gold", rgb(255, 200, 40)},    {"silver", rgb(200, 205, 215)}, {"clear", Color(0.0f)},
}};

}  // namespace

std::optional<Color> parseHexColor(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  text.remove_prefix(1);
  int d[8];
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The index test comes first, so a ninth digit returns before d is written past its end.
    if (i >= 8 || (d[i] = hexDigit(text[i])) < 0) return std::nullopt;
  }
  const auto byte = [&](int hi, int lo) { return static_cast<float>(d[hi] * 16 + d[lo]) / 255.0f; };
  switch (text.size()) {
    // One digit over 15 equals that digit doubled over 255: '8' gives 8/15, the same as 0x88/255 =
    // 136/255.
    case 3: return Color(d[0] / 15.0f, d[1] / 15.0f, d[2] / 15.0f, 1.0f);
    case 6: return Color(byte(0, 1), byte(2, 3), byte(4, 5), 1.0f);
    case 8: return Color(byte(0, 1), byte(2, 3), byte(4, 5), byte(6, 7));
    default: return std::nullopt;
  }
}

std::optional<Color> namedColor(std::string_view name) {
  for (const auto& [n, c] : kNamed)
    if (n == name) return c;
  return std::nullopt;
}

std::optional<Color> parseColorText(std::string_view text) {
  if (!text.empty() && text[0] == '#') return parseHexColor(text);
  return namedColor(text);
}

// Bits above the low 24 are masked off, so alpha comes only from the argument: 0xff8000 gives 1,
// 128/255, 0.
Color hexColor(unsigned rgb, float alpha) {
  return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha);
}

}  // namespace engine
