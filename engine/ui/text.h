#pragma once
// A UTF-8 label drawn in its RectNode. Inline <color=...>...</color> and <sprite=N>
// tags are passed through to the renderer, which parses them.
#include <string>

#include "engine/math/types.h"
#include "engine/render/draw_list.h"
#include "engine/scene/component.h"

namespace engine {

class Text : public Component {
 public:
  std::string text;
  float fontSize = 48.0f;  // canvas units
  Color color{1.0f};
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  bool wrap = false;        // wrap at the rect width
  float outline = 0.0f;     // canvas units; 0 = none
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  vec2 shadowOffset{0.0f};  // canvas units; zero = none
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
  bool raycastTarget = false;

  Text() = default;
  explicit Text(std::string s, float size = 48.0f, Color c = Color(1.0f)) : text(std::move(s)), fontSize(size), color(c) {}
  void setText(std::string_view s) { text.assign(s); }
};

}  // namespace engine
