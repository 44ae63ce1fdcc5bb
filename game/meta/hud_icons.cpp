/*
 * Builds each icon as a stack of rounded boxes, added as new nodes below the caller's parent.
 * There are no cut-outs: a hole, ring or notch is a shape painted later in the background colour,
 * so the order of calls matters and swapping two lines can change the picture. Coin and Key scale
 * with the size they are given, while DrawGlyph works in fixed canvas units around the parent's
 * centre, with y pointing up. Nothing is cleared first, so drawing twice into one parent stacks a
 * second set on the first.
 */
#include "game/meta/hud_icons.h"

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "game/scenes/ui_build.h"

namespace petloom::hud_icons {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::vec3;

// One shape: a rounded box of `size` at `pos` from the parent's centre, turned by `turn` degrees.
GameObject& shape(engine::World& w, GameObject& parent, vec2 pos, vec2 size, Color color, float radius,
                  float turn = 0.0f) {
  auto& o = ui::node(w, parent, "Shape", vec2(0.5f), pos, size);
  ui::image(o, color, radius);
  if (turn != 0.0f) o.transform().setLocalEulerAngles(vec3(0, 0, turn));
  return o;
}

// A corner radius of half the side rounds the square box into a full disc.
GameObject& circle(engine::World& w, GameObject& parent, vec2 pos, float d, Color color) {
  return shape(w, parent, pos, vec2(d), color, d * 0.5f);
}

const Color kWhite = ui::hex(0xffffff);
const Color kInk = ui::hex(0x2a2350);

}  // namespace

// With s = 100 the shadow disc spans -53 to 47 in height and the rim -48 to 48, so the shadow
// shows as a thin crescent at the bottom and stays hidden at the top.
void Coin(engine::World& w, GameObject& parent, float s) {
  circle(w, parent, vec2(0, -s * 0.03f), s, ui::hex(0xb8740f));        // the rim's shadow
  circle(w, parent, vec2(0), s * 0.96f, ui::hex(0xe9a21c));            // rim
  circle(w, parent, vec2(0), s * 0.74f, ui::hex(0xffcf3d));            // face
  shape(w, parent, vec2(0), vec2(s * 0.16f, s * 0.42f), ui::hex(0xe9a21c), s * 0.08f);  // the stamp
  shape(w, parent, vec2(-s * 0.18f, s * 0.2f), vec2(s * 0.22f, s * 0.12f), ui::hex(0xffffff, 0.55f), s * 0.06f,
        35.0f);  // shine
}

void Key(engine::World& w, GameObject& parent, float s, bool lit) {
  const Color body = lit ? ui::hex(0xffc93c) : ui::hex(0xffffff, 0.22f);
  const Color hole = ui::hex(0x2a2350);
  // The parts are laid out along a level axis inside this node, so one 40 degree turn tilts the
  // whole key.
  auto& key = ui::node(w, parent, "Key", vec2(0.5f), vec2(0), vec2(s));
  key.transform().setLocalEulerAngles(vec3(0, 0, 40.0f));
  circle(w, key, vec2(-s * 0.24f, 0), s * 0.46f, body);                                 // bow
  circle(w, key, vec2(-s * 0.24f, 0), s * 0.2f, hole);  // its hole
  // The shaft starts at -0.14 s, exactly the hole's right edge (-0.24 + 0.1); a longer one around
  // the same centre would paint over the hole.
  shape(w, key, vec2(s * 0.14f, 0), vec2(s * 0.56f, s * 0.14f), body, s * 0.05f);        // shaft
  shape(w, key, vec2(s * 0.32f, -s * 0.1f), vec2(s * 0.1f, s * 0.16f), body, s * 0.03f);  // teeth
  shape(w, key, vec2(s * 0.18f, -s * 0.09f), vec2(s * 0.08f, s * 0.12f), body, s * 0.03f);
}

// There is no default case: a glyph without a case of its own draws nothing.
void DrawGlyph(engine::World& w, GameObject& p, Glyph g, Color base) {
  switch (g) {
    case Glyph::Pets:  // a paw
      circle(w, p, vec2(0, -14), 50, kWhite);
      circle(w, p, vec2(-30, 16), 22, kWhite);
      circle(w, p, vec2(-11, 32), 22, kWhite);
      circle(w, p, vec2(11, 32), 22, kWhite);
      circle(w, p, vec2(30, 16), 22, kWhite);
      break;
    case Glyph::Skins:  // a shirt
      shape(w, p, vec2(-30, 14), vec2(30, 40), kWhite, 8, 35);
      shape(w, p, vec2(30, 14), vec2(30, 40), kWhite, 8, -35);
      shape(w, p, vec2(0, -6), vec2(58, 66), kWhite, 10);
      // The neck: the disc reaches from 16 to 40 while the shirt ends at 27, so its lower part
      // bites 11 units into the cloth.
      circle(w, p, vec2(0, 28), 24, base);
      break;
    case Glyph::Shop:  // a bag
      // Two discs make a ring 9 units thick; the bag, drawn after them with its top at 15, covers
      // the lower half and leaves a handle.
      circle(w, p, vec2(0, 16), 48, kWhite);
      circle(w, p, vec2(0, 16), 30, base);
      shape(w, p, vec2(0, -14), vec2(74, 58), kWhite, 12);
      circle(w, p, vec2(-18, -2), 10, base);
      circle(w, p, vec2(18, -2), 10, base);
      break;
    case Glyph::MonsterDex:  // an open book
      shape(w, p, vec2(-20, 0), vec2(38, 62), kWhite, 6, 6);
      shape(w, p, vec2(20, 0), vec2(38, 62), kWhite, 6, -6);
      shape(w, p, vec2(0, -2), vec2(6, 62), base, 3);
      break;
    case Glyph::Badges:  // a medal on its ribbon
      shape(w, p, vec2(-12, 24), vec2(20, 44), ui::hex(0xe5484d), 4, -18);
      shape(w, p, vec2(12, 24), vec2(20, 44), ui::hex(0x4aa3ff), 4, 18);
      circle(w, p, vec2(0, -12), 58, ui::hex(0xffc93c));
      circle(w, p, vec2(0, -12), 36, ui::hex(0xffe08a));
      break;
    case Glyph::Daily:  // a calendar
      shape(w, p, vec2(0, -8), vec2(78, 68), kWhite, 10);
      shape(w, p, vec2(0, 20), vec2(78, 20), ui::hex(0xe5484d), 8);
      shape(w, p, vec2(-20, 32), vec2(9, 20), kInk, 4);
      shape(w, p, vec2(20, 32), vec2(9, 20), kInk, 4);
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) shape(w, p, vec2(-22.0f + 22.0f * c, -6.0f - 20.0f * r), vec2(13, 13), base, 3);
      break;
    case Glyph::Arena:  // two crossed swords
      for (float turn : {45.0f, -45.0f}) {
        shape(w, p, vec2(0), vec2(12, 88), kWhite, 5, turn);
      }
      shape(w, p, vec2(-22, -22), vec2(34, 10), ui::hex(0xffc93c), 4, 45);
      shape(w, p, vec2(22, -22), vec2(34, 10), ui::hex(0xffc93c), 4, -45);
      break;
    case Glyph::Settings:  // a gear
      // Each bar crosses the centre, so four at 0, 45, 90 and 135 degrees give eight teeth,
      // standing 11 units out of the 62 unit disc.
      for (int i = 0; i < 4; ++i) shape(w, p, vec2(0), vec2(18, 84), kWhite, 4, 45.0f * i);
      circle(w, p, vec2(0), 62, kWhite);
      circle(w, p, vec2(0), 26, base);
      break;
    case Glyph::NoAds:  // a screen behind a "not" sign
      shape(w, p, vec2(0), vec2(44, 32), kWhite, 6);
      circle(w, p, vec2(0), 84, kWhite);
      circle(w, p, vec2(0), 62, base);
      shape(w, p, vec2(0), vec2(40, 28), kWhite, 5);
      shape(w, p, vec2(0), vec2(10, 80), kWhite, 5, 45);
      break;
    case Glyph::Sale:  // a gift box
      shape(w, p, vec2(0, -16), vec2(68, 50), kWhite, 8);
      shape(w, p, vec2(0, 14), vec2(80, 20), kWhite, 6);
      shape(w, p, vec2(0, -6), vec2(12, 72), ui::hex(0xe5484d), 3);
      circle(w, p, vec2(-12, 32), 22, ui::hex(0xe5484d));
      circle(w, p, vec2(12, 32), 22, ui::hex(0xe5484d));
      break;
    case Glyph::HideUI:  // an eye
      shape(w, p, vec2(0), vec2(88, 50), kWhite, 25);
      circle(w, p, vec2(0), 34, ui::hex(0x3c7be0));
      circle(w, p, vec2(0), 14, kInk);
      break;
    case Glyph::Battle:  // a raised sword
      shape(w, p, vec2(0, 12), vec2(16, 70), kWhite, 6);
      shape(w, p, vec2(0, 44), vec2(16, 16), kWhite, 2, 45);
      shape(w, p, vec2(0, -26), vec2(52, 12), ui::hex(0xffc93c), 5);
      shape(w, p, vec2(0, -40), vec2(12, 22), ui::hex(0x8a4a1c), 4);
      circle(w, p, vec2(0, -52), 14, ui::hex(0xffc93c));
      break;
    case Glyph::Restart:  // a turning arrow
      circle(w, p, vec2(0), 76, kWhite);
      circle(w, p, vec2(0), 50, base);
      // Rubs out the ring's upper right: the patch runs from 5 to 39 both ways and the ring ends
      // at 38. The white diamond that follows becomes the arrow head, trimmed on its upper left by
      // another base patch.
      shape(w, p, vec2(22, 22), vec2(34, 34), base, 0);
      shape(w, p, vec2(30, 16), vec2(28, 28), kWhite, 3, 45);
      shape(w, p, vec2(22, 32), vec2(30, 30), base, 0, 45);
      break;
    case Glyph::Privacy:  // a lock
      circle(w, p, vec2(0, 16), 46, kWhite);
      circle(w, p, vec2(0, 16), 28, base);
      shape(w, p, vec2(0, -12), vec2(60, 46), kWhite, 9);
      circle(w, p, vec2(0, -10), 14, base);
      break;
  }
}

}  // namespace petloom::hud_icons
