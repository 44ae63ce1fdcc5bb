/*
 * Builds interface trees out of game objects and components. Each builder makes an object or adds
 * a component to one and returns a reference, so the caller can nest further nodes in it or adjust
 * it. Canvases and nodes come first, and images and texts are then added to the objects they
 * returned. Nothing is remembered between calls.
 */
#include "game/scenes/ui_build.h"

#include "engine/camera/camera.h"
#include "engine/device/language.h"
#include "engine/render/color_parse.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"

namespace petloom::ui {

namespace {

// Fails without a main camera, or when the screen depth z is 0 or less, because a point behind the
// camera would still yield x and y values. px is left untouched on failure.
bool projectToMainCamera(engine::vec3 world, engine::vec2& px) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const engine::vec3 s = cam->worldToScreenPoint(world);
  if (s.z <= 0.0f) return false;
  px = engine::vec2(s.x, s.y);
  return true;
}

}  // namespace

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

// The words are copied into the component, so s may point at a temporary.
engine::Text& text(engine::GameObject& o, std::string_view s, float size, engine::Color color, float outline,
                   engine::Color outlineColor) {
  auto& t = o.addComponent<engine::Text>(std::string(s), size, color);
  t.outline = outline;
  t.outlineColor = outlineColor;
  return t;
}

engine::GameObject& worldPanel(engine::World& w, engine::GameObject& parent, std::string_view name,
                               engine::vec2 size, float unitScale, int sortingOrder) {
  auto& o = w.create(std::string(name), &parent);
  auto& canvas = o.addComponent<engine::Canvas>();
  canvas.mode = engine::Canvas::Mode::World;
  canvas.worldSize = size;
  canvas.unitScale = unitScale;
  canvas.sortingOrder = sortingOrder;
  // The main camera is looked up on each projection, not stored, so the panel follows a change of
  // main camera.
  canvas.projector = &projectToMainCamera;
  o.addComponent<engine::RectNode>().stretch();
  return o;
}

engine::Text& captioned(engine::Text& text, std::string_view name) {
  auto data = LocalizationData::Load(name);
  // Has to come before data is moved into the component on the next line, after which it can no
  // longer be read here.
  text.setText(data->ForLanguage(engine::currentLanguage()));
  auto& caption = text.gameObject().addComponent<LocalizationText>(std::move(data));
  caption.text = &text;
  return text;
}

}  // namespace petloom::ui
