/*
 * Turns the wheel settings into a tree of interface nodes and returns the spinning widget, filled
 * from the same list. The layers are created from back to front: shadow, rim, disc, studs, hub,
 * pointer. Wedges, dividers and pieces hang under the disc, which carries the widget; the rest
 * hang beside it and do not follow its turn. Piece order matters, because the index fixes the
 * angle, the colour and the widget's entry.
 */
#include "game/meta/prize_wheel_view.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/prize_wheel.h"
#include "engine/ui/rect_node.h"
#include "game/meta/food_icon.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {
using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::vec3;

const Color kWedges[4] = {ui::hex(0xff7043), ui::hex(0xffd54f), ui::hex(0x4fc3f7), ui::hex(0x81c784)};
const Color kGoldRim = ui::hex(0xffb300);
const Color kInk = ui::hex(0x3b2a5c);

}  // namespace

// The four colours repeat, except where the last wedge would meet wedge 0 in the same colour. With
// n = 5, wedge 4 would get colour 0 again, so it takes colour 2, which differs from both wedge 3
// and wedge 0.
Color PrizeWheelColor(std::size_t i, std::size_t n) {
  if (n > 1 && i == n - 1 && i % 4 == 0) return kWedges[2];
  return kWedges[i % 4];
}

engine::PrizeWheel& DrawPrizeWheel(engine::World& w, GameObject& parent, const LuckyWheelSettings& settings,
                                   float diameter) {
  const float r = diameter * 0.5f;
  const float rim = diameter * 1.1f;
  auto& root = ui::node(w, parent, "PrizeWheel", {0.5f, 0.5f}, {0, 0}, {rim, rim});
  ui::image(ui::fill(w, root, "Shadow", -diameter * 0.02f), ui::hex(0x000000, 0.25f), rim * 0.52f);
  ui::image(ui::fill(w, root, "Rim"), kGoldRim, rim * 0.5f);
  ui::image(ui::fill(w, root, "RimInner", diameter * 0.035f), ui::hex(0xc77800), rim * 0.5f);
  // Studs around the rim, two per piece so the rim reads as turning with the wedges.
  auto& disc = ui::node(w, root, "Disc", {0.5f, 0.5f}, {0, 0}, {diameter, diameter});
  const std::size_t n = settings.pieces.size();
  // An empty list falls back to a full turn instead of dividing by zero, and the loops over the
  // pieces then add nothing.
  const float seg = n > 0 ? 360.0f / static_cast<float>(n) : 360.0f;
  for (std::size_t i = 0; i < n; ++i) {
    // A radial fill runs clockwise from its node's top: turn the node so it starts
    // half a wedge before the piece's centre.
    auto& wedge = ui::fill(w, disc, "Wedge");
    // With 8 pieces seg is 45: wedge 0 is turned by +22.5 and fills 45 degrees clockwise, so it
    // spans 22.5 degrees on both sides of the top.
    wedge.transform().setLocalEulerAngles(vec3(0, 0, -(static_cast<float>(i) - 0.5f) * seg));
    auto& img = ui::image(wedge, PrizeWheelColor(i, n), r);
    img.fill = engine::FillMethod::Radial;
    img.fillAmount = 1.0f / static_cast<float>(n);
  }
  for (std::size_t i = 0; i < n; ++i) {
    // The border between wedge i and i + 1, from the hub to the rim.
    auto& line = ui::node(w, disc, "Divider", {0.5f, 0.5f}, {0, 0}, {diameter * 0.012f, r});
    // Pivoting on the bottom edge makes the line turn about the disc's centre.
    line.getComponent<engine::RectNode>()->pivot = vec2(0.5f, 0.0f);
    line.transform().setLocalEulerAngles(vec3(0, 0, -(static_cast<float>(i) + 0.5f) * seg));
    ui::image(line, ui::hex(0xffffff, 0.85f), 0);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const LuckyWheelPiece& p = settings.pieces[i];
    auto& piece = ui::fill(w, disc, "Piece");
    // The full-size node is turned, so plain upward offsets put icon and label on the wedge's
    // centre line. For r = 200 the icon spans 100 to 172 from the centre and the label 62 to 98,
    // so they do not overlap.
    piece.transform().setLocalEulerAngles(vec3(0, 0, -static_cast<float>(i) * seg));
    auto& iconSpot = ui::node(w, piece, "Icon", {0.5f, 0.5f}, {0, r * 0.68f}, {r * 0.36f, r * 0.36f});
    ui::image(iconSpot, ui::hex(0xffffff, 0.85f), r * 0.18f);
    DrawFoodIcon(w, iconSpot, CartKindOf(p.prizeType), r * 0.32f);
    auto& label = ui::node(w, piece, "Label", {0.5f, 0.5f}, {0, r * 0.4f}, {r * 0.5f, r * 0.18f});
    ui::text(label, p.Label, r * 0.13f, ui::hex(0xffffff), r * 0.015f, kInk);
  }
  for (int k = 0; k < 16; ++k) {
    // Sine for x and cosine for y start at the top and go clockwise. At diameter 400 the studs sit
    // 209 from the centre, between the disc's edge at 200 and the rim's at 220.
    const float a = glm::radians(22.5f * static_cast<float>(k));
    auto& stud = ui::node(w, root, "Stud", {0.5f, 0.5f}, {std::sin(a) * rim * 0.475f, std::cos(a) * rim * 0.475f},
                          {diameter * 0.035f, diameter * 0.035f});
    ui::image(stud, ui::hex(0xfff8e1), diameter * 0.02f);
  }
  auto& hub = ui::node(w, root, "Hub", {0.5f, 0.5f}, {0, 0}, {diameter * 0.2f, diameter * 0.2f});
  ui::image(hub, kGoldRim, diameter * 0.1f);
  ui::image(ui::fill(w, hub, "Cap", diameter * 0.03f), ui::hex(0xfff3c4), diameter * 0.07f);
  // The pointer over the top of the rim: a pin head and a tip that points at the wedge.
  auto& pointer = ui::node(w, root, "Pointer", {0.5f, 1.0f}, {0, -diameter * 0.02f}, {diameter * 0.16f, diameter * 0.2f});
  auto& tip = ui::node(w, pointer, "Tip", {0.5f, 0.5f}, {0, -diameter * 0.04f}, {diameter * 0.1f, diameter * 0.1f});
  tip.transform().setLocalEulerAngles(vec3(0, 0, 45));
  ui::image(tip, ui::hex(0xe53935), diameter * 0.01f);
  auto& head = ui::node(w, pointer, "Head", {0.5f, 0.5f}, {0, diameter * 0.02f}, {diameter * 0.12f, diameter * 0.12f});
  ui::image(head, ui::hex(0xe53935), diameter * 0.06f);
  ui::image(ui::fill(w, head, "Dot", diameter * 0.035f), ui::hex(0xffffff), diameter * 0.025f);

  auto& wheel = disc.addComponent<engine::PrizeWheel>();
  wheel.spinDuration = settings.spinDuration;
  wheel.fullTurns = settings.fullTurns;
  wheel.pieces.reserve(n);
  for (const LuckyWheelPiece& p : settings.pieces) {
    engine::PrizeWheel::Piece piece;
    // This is the prize type's own number, not the CartKindOf value the icon is drawn with.
    piece.kind = static_cast<int>(p.prizeType);
    piece.label = p.Label;
    piece.amount = p.Amount;
    piece.chance = p.Chance;
    wheel.pieces.push_back(std::move(piece));
  }
  return wheel;
}

}  // namespace petloom
