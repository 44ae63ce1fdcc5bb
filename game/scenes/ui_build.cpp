#include "game/scenes/ui_build.h"

#include "engine/render/color_parse.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"

namespace petloom::ui {

engine::Color hex(unsigned rgb, float alpha) { return engine::hexColor(rgb, alpha); }

engine::GameObject& canvas(engine::World& w, std::string_view name, int sortingOrder, engine::GameObject* parent) {
  auto& o = w.create(std::string(name), parent);
  o.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
  o.addComponent<engine::RectNode>().stretch();
  return o;
}

engine::GameObject& node(engine::World& w, engine::GameObject& parent, std::string_view name, engine::vec2 anchor,
                         engine::vec2 pos, engine::vec2 size) {
  auto& o = w.create(std::string(name), &parent);
  o.addComponent<engine::RectNode>(anchor, pos, size);
  return o;
}

engine::GameObject& fill(engine::World& w, engine::GameObject& parent, std::string_view name, float inset) {
  auto& o = w.create(std::string(name), &parent);
  o.addComponent<engine::RectNode>().stretch(inset);
  return o;
}

engine::Image& image(engine::GameObject& o, engine::Color color, float radius, bool raycast) {
  return o.addComponent<engine::Image>(color, radius, raycast);
}

engine::Text& text(engine::GameObject& o, std::string_view s, float size, engine::Color color, float outline,
                   engine::Color outlineColor) {
  auto& t = o.addComponent<engine::Text>(std::string(s), size, color);
  t.outline = outline;
  t.outlineColor = outlineColor;
  return t;
}

}  // namespace petloom::ui
