/*
 * Draws each food as a stack of rounded rectangles inside one square node. Positions and sizes are
 * fractions of the icon's side, so a picture keeps its proportions at any size. The order of the
 * calls matters: later shapes cover earlier ones, which is how outlines, eyes and hidden joints
 * come about.
 */
#include "game/meta/food_icon.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::vec3;

// A shape at `pos` (fractions of the icon's size from its centre), `size` the same way.
GameObject& shape(engine::World& w, GameObject& icon, float s, const char* name, vec2 pos, vec2 size, Color color,
                  float roundness, float turn = 0.0f) {
  // With s = 100, the drumstick's Knob1 lands at (34, -26) from the centre and measures 16 by 16.
  auto& o = ui::node(w, icon, name, {0.5f, 0.5f}, pos * s, size * s);
  if (turn != 0.0f) o.transform().setLocalEulerAngles(vec3(0, 0, turn));
  // Roundness is a share of half the shorter side: 1 turns a square into a circle and a longer
  // shape into a pill. The bone at s = 100 is 16 by 46 and gets a radius of 8.
  ui::image(o, color, roundness * std::min(size.x, size.y) * s * 0.5f);
  return o;
}

void drumstick(engine::World& w, GameObject& icon, float s) {
  const Color bone = ui::hex(0xfff6e6), meat = ui::hex(0xc8553d), crust = ui::hex(0x8e3424);
  shape(w, icon, s, "Bone", {0.18f, -0.2f}, {0.16f, 0.46f}, bone, 1.0f, 45.0f);
  shape(w, icon, s, "Knob1", {0.34f, -0.26f}, {0.16f, 0.16f}, bone, 1.0f);
  shape(w, icon, s, "Knob2", {0.26f, -0.36f}, {0.16f, 0.16f}, bone, 1.0f);
  shape(w, icon, s, "Crust", {-0.1f, 0.08f}, {0.66f, 0.56f}, crust, 1.0f, 45.0f);
  // Smaller than the crust by 0.08 each way and shifted up and left, so a darker rim stays
  // visible, widest towards the bone.
  shape(w, icon, s, "Meat", {-0.12f, 0.1f}, {0.58f, 0.48f}, meat, 1.0f, 45.0f);
  shape(w, icon, s, "Shine", {-0.22f, 0.2f}, {0.16f, 0.09f}, ui::hex(0xffffff, 0.55f), 1.0f, 45.0f);
}

void fish(engine::World& w, GameObject& icon, float s) {
  const Color body = ui::hex(0x3f8fd8), fin = ui::hex(0x2b6cb0);
  // A square turned by 45 degrees makes a diamond. The body reaches x = 0.23 and is drawn later,
  // hiding the diamond's left point so that the rest reads as a tail.
  shape(w, icon, s, "Tail", {0.3f, 0.0f}, {0.3f, 0.3f}, fin, 0.2f, 45.0f);
  shape(w, icon, s, "FinTop", {-0.02f, 0.2f}, {0.2f, 0.2f}, fin, 0.3f, 45.0f);
  shape(w, icon, s, "Body", {-0.08f, 0.0f}, {0.62f, 0.4f}, body, 1.0f);
  shape(w, icon, s, "Belly", {-0.1f, -0.08f}, {0.42f, 0.14f}, ui::hex(0xa8d8ff), 1.0f);
  shape(w, icon, s, "Eye", {-0.24f, 0.05f}, {0.1f, 0.1f}, ui::hex(0xffffff), 1.0f);
  shape(w, icon, s, "Pupil", {-0.25f, 0.05f}, {0.05f, 0.05f}, ui::hex(0x1b2a3a), 1.0f);
}

void pig(engine::World& w, GameObject& icon, float s) {
  const Color skin = ui::hex(0xf7a1b5), dark = ui::hex(0xe0708c);
  // The ears come before the face, which covers their lower corners. Paired features mirror each
  // other about x = 0, so move both sides together.
  shape(w, icon, s, "EarL", {-0.24f, 0.26f}, {0.22f, 0.22f}, dark, 0.3f, 45.0f);
  shape(w, icon, s, "EarR", {0.24f, 0.26f}, {0.22f, 0.22f}, dark, 0.3f, 45.0f);
  shape(w, icon, s, "Face", {0.0f, -0.02f}, {0.72f, 0.64f}, skin, 1.0f);
  shape(w, icon, s, "EyeL", {-0.15f, 0.08f}, {0.08f, 0.08f}, ui::hex(0x3b2a2a), 1.0f);
  shape(w, icon, s, "EyeR", {0.15f, 0.08f}, {0.08f, 0.08f}, ui::hex(0x3b2a2a), 1.0f);
  shape(w, icon, s, "Snout", {0.0f, -0.12f}, {0.3f, 0.2f}, dark, 1.0f);
  shape(w, icon, s, "NostrilL", {-0.06f, -0.12f}, {0.06f, 0.08f}, ui::hex(0x9c3d55), 1.0f);
  shape(w, icon, s, "NostrilR", {0.06f, -0.12f}, {0.06f, 0.08f}, ui::hex(0x9c3d55), 1.0f);
}

}  // namespace

GameObject& DrawFoodIcon(engine::World& w, GameObject& parent, CartItemType kind, float size) {
  auto& icon = ui::node(w, parent, "FoodIcon", {0.5f, 0.5f}, {0, 0}, {size, size});
  switch (kind) {
    case CartItemType::Fish: fish(w, icon, size); break;
    case CartItemType::Pig: pig(w, icon, size); break;
    // Meat lands here together with any kind that has no picture of its own, so the node is not
    // left empty.
    default: drumstick(w, icon, size); break;
  }
  return icon;
}

}  // namespace petloom
