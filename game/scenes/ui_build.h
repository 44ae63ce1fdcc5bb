#pragma once
// Small builders for interface trees, so scene code reads as layout.
#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace petloom::ui {

engine::Color hex(unsigned rgb, float alpha = 1.0f);

// A screen canvas filling the window.
engine::GameObject& canvas(engine::World& w, std::string_view name, int sortingOrder, engine::GameObject* parent = nullptr);
// A node anchored at `anchor` (0..1 of the parent), placed at pos with a size, in canvas units.
engine::GameObject& node(engine::World& w, engine::GameObject& parent, std::string_view name, engine::vec2 anchor,
                         engine::vec2 pos, engine::vec2 size);
// A node that fills its parent.
engine::GameObject& fill(engine::World& w, engine::GameObject& parent, std::string_view name, float inset = 0);
engine::Image& image(engine::GameObject& o, engine::Color color, float radius = 0, bool raycast = false);
engine::Text& text(engine::GameObject& o, std::string_view s, float size, engine::Color color, float outline = 0,
                   engine::Color outlineColor = engine::Color(0, 0, 0, 1));

// A world-space canvas of `size` canvas units, `unitScale` metres per unit, at its
// parent's origin, whose pointer hits are projected through the main camera.
engine::GameObject& worldPanel(engine::World& w, engine::GameObject& parent, std::string_view name,
                               engine::vec2 size, float unitScale, int sortingOrder);
// Gives `text` the words of caption assets/captions/<name>.json in the player's
// language and keeps them following the language. They are written at once too, so a
// label shown by a delayed call is not drawn empty for the frame before it starts.
engine::Text& captioned(engine::Text& text, std::string_view name);

}  // namespace petloom::ui
