#pragma once
// Colours written as text: "#rgb", "#rrggbb", "#rrggbbaa" or a small set of names.
#include <optional>
#include <string_view>

#include "engine/math/types.h"

namespace engine {

std::optional<Color> parseHexColor(std::string_view text);
std::optional<Color> namedColor(std::string_view name);  // "orange", "white", ... (lower case)
// 0xRRGGBB as written in code, with an alpha.
Color hexColor(unsigned rgb, float alpha = 1.0f);
// Either of the above.
std::optional<Color> parseColorText(std::string_view text);

}  // namespace engine
