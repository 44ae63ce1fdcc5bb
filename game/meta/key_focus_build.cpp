#include "game/meta/key_focus_build.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_node.h"
#include "game/meta/key_focus.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::vec2;

// One side of the frame, `thickness` units wide, centred on the ring's edge and as
// long as the side plus the thickness, so the sides' rounded ends meet at the corners.
void side(engine::World& w, engine::GameObject& ring, vec2 anchorMin, vec2 anchorMax, float thickness,
          engine::Color color) {
  auto& o = w.create("Side", &ring);
  auto& node = o.addComponent<engine::RectNode>();
  node.anchorMin = anchorMin;
  node.anchorMax = anchorMax;
  node.sizeDelta = vec2(thickness);
  ui::image(o, color, thickness * 0.5f);
}

void frame(engine::World& w, engine::GameObject& ring, float thickness, engine::Color color) {
  side(w, ring, {0, 1}, {1, 1}, thickness, color);  // top
  side(w, ring, {0, 0}, {1, 0}, thickness, color);  // bottom
  side(w, ring, {0, 0}, {0, 1}, thickness, color);  // left
  side(w, ring, {1, 0}, {1, 1}, thickness, color);  // right
}

}  // namespace

KeyFocus& BuildKeyFocus(engine::World& w, engine::GameObject* parent) {
  auto& canvas = ui::canvas(w, "KeyFocus", kKeyFocusSortingOrder, parent);
  auto& ring = w.create("Ring", &canvas);
  auto& node = ring.addComponent<engine::RectNode>();
  auto& group = ring.addComponent<engine::CanvasGroup>(0.0f, false, false);
  ui::image(ui::fill(w, ring, "Sheen", 10.0f), ui::hex(0xfff3c4, 0.14f), 28.0f);
  frame(w, ring, 18.0f, ui::hex(0x2b2140, 0.85f));
  frame(w, ring, 9.0f, ui::hex(0xffd54f));
  return canvas.addComponent<KeyFocus>(KeyFocus::Parts{node, group});
}

}  // namespace petloom
