/*
 * Draws the coin, key, chest and attach item icons from coloured rounded rectangles laid out on a
 * 200 x 200 square. The three components work in two steps: Build creates the parts, keeps
 * references to those that change later and sets a starting state; SetLit, SetOpen or Show then
 * only recolours or toggles what was kept. Build therefore comes first, as it also resets the
 * state. An attach item prefers a ready picture and falls back to its drawn shape.
 */
#include "game/meta/reward_icons.h"

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/meta/game_icons.h"
#include "game/runner/runner_templates.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;

constexpr float kSide = 200.0f;

// A part placed by its centre and size in the 200 x 200 layout, scaling with its parent.
engine::Image& part(engine::World& w, GameObject& parent, const char* name, vec2 centre, vec2 size, Color c,
                    float radius, float angle = 0.0f) {
  auto& o = w.create(name, &parent);
  auto& rect = o.addComponent<engine::RectNode>();
  const vec2 half = size * 0.5f / kSide;
  // Centre {-50, 0} with size {96, 96} gives half 0.24 and mid {0.25, 0.5}, so the anchors run
  // from 0.01 to 0.49 across and from 0.26 to 0.74 up.
  const vec2 mid = vec2(0.5f) + centre / kSide;
  rect.anchorMin = mid - half;
  rect.anchorMax = mid + half;
  // With no extra size or offset the rectangle is exactly its anchor box, which is what lets it
  // scale with the parent.
  rect.sizeDelta = vec2(0.0f);
  rect.anchoredPosition = vec2(0.0f);
  if (angle != 0.0f) o.transform().setLocalEulerAngles(engine::vec3(0, 0, angle));
  return ui::image(o, c, radius);
}

const Color kGoldDark = ui::hex(0xe0a100);
const Color kGold = ui::hex(0xffc83d);
const Color kGoldLight = ui::hex(0xffe38a);

}  // namespace

void BuildCoinIcon(engine::World& w, GameObject& node) {
  part(w, node, "CoinRim", {0, 0}, {180, 180}, kGoldDark, 90);
  part(w, node, "CoinFace", {0, 0}, {140, 140}, kGold, 70);
  part(w, node, "CoinMark", {0, 0}, {34, 84}, kGoldDark, 14);
  part(w, node, "CoinShine", {-34, 40}, {30, 30}, kGoldLight, 15);
}

void KeySlotIcon::Build(engine::World& w) {
  GameObject& node = gameObject();
  parts_.clear();
  // Only the gold parts are kept for SetLit; the hole is left out and stays dark in both states.
  parts_.emplace_back(&part(w, node, "Bow", {-50, 0}, {96, 96}, kGold, 48));
  part(w, node, "Hole", {-50, 0}, {40, 40}, ui::hex(0x5d3a00, 0.9f), 20);
  parts_.emplace_back(&part(w, node, "Shaft", {30, 0}, {130, 28}, kGold, 10));
  parts_.emplace_back(&part(w, node, "Tooth1", {70, -24}, {20, 34}, kGold, 5));
  parts_.emplace_back(&part(w, node, "Tooth2", {40, -22}, {18, 28}, kGold, 5));
  SetLit(true);
}

void KeySlotIcon::SetLit(bool lit) {
  lit_ = lit;
  for (auto& p : parts_)
    if (engine::Image* img = p.get()) img->color = lit ? kGold : ui::hex(0x6d6a75, 0.55f);
}

void ChestLook::Build(engine::World& w) {
  GameObject& node = gameObject();
  const Color wood = ui::hex(0xa0642d), woodDark = ui::hex(0x6e4019), band = ui::hex(0xf0b429);
  part(w, node, "Body", {0, -30}, {180, 110}, wood, 18);
  part(w, node, "BodyBand", {0, -30}, {180, 22}, woodDark, 4);
  part(w, node, "StrapL", {-58, -30}, {22, 110}, band, 4);
  part(w, node, "StrapR", {58, -30}, {22, 110}, band, 4);
  // The body and its straps sit on the node itself and show in both states; only the Closed and
  // Open groups are swapped. The closed lid spans 15 to 75 in height and the body ends at 25, so
  // the two overlap without a gap.
  auto& closed = w.create("Closed", &node);
  part(w, closed, "Lid", {0, 45}, {180, 60}, wood, 26);
  part(w, closed, "LidStrapL", {-58, 45}, {22, 60}, band, 4);
  part(w, closed, "LidStrapR", {58, 45}, {22, 60}, band, 4);
  part(w, closed, "Lock", {0, 18}, {42, 50}, band, 10);
  part(w, closed, "Keyhole", {0, 14}, {12, 20}, woodDark, 5);
  closed_.reset(&closed);
  auto& opened = w.create("Open", &node);
  part(w, opened, "Inside", {0, 28}, {170, 34}, ui::hex(0x3b2412), 10);
  part(w, opened, "Glow", {0, 40}, {130, 40}, ui::hex(0xfff3b0, 0.85f), 20);
  part(w, opened, "LidUp", {0, 78}, {180, 36}, woodDark, 16, 0.0f);
  opened_.reset(&opened);
  SetOpen(false);
}

void ChestLook::SetOpen(bool open) {
  open_ = open;
  if (GameObject* c = closed_.get()) c->setActive(!open);
  if (GameObject* o = opened_.get()) o->setActive(open);
}

void AttachItemIcon::Build(engine::World& w) {
  GameObject& node = gameObject();
  shapes_.clear();
  tinted_.clear();
  // White is only a start value for the tinted parts: Show() gives them the item's colour.
  const Color c = ui::hex(0xffffff);
  // 0: top hat
  auto& hat = w.create("TopHat", &node);
  tinted_.emplace_back(&part(w, hat, "Brim", {0, -50}, {170, 30}, c, 14));
  tinted_.emplace_back(&part(w, hat, "Crown", {0, 10}, {104, 110}, c, 12));
  part(w, hat, "Band", {0, -22}, {104, 22}, ui::hex(0x3b2a5c, 0.8f), 4);
  // 1: party cone, drawn as narrowing tiers under a white pompom
  auto& cone = w.create("PartyCone", &node);
  // The tiers narrow from 150 to 38 while rising by 26, less than their height of 30, so they
  // overlap by 4. The top one ends at 59, just inside the pompom, which begins at 58.
  for (int i = 0; i < 5; ++i)
    tinted_.emplace_back(&part(w, cone, "Tier", {0, -60.0f + 26.0f * static_cast<float>(i)},
                               {150.0f - 28.0f * static_cast<float>(i), 30}, c, 10));
  part(w, cone, "Pompom", {0, 78}, {40, 40}, ui::hex(0xffffff), 20);
  // 2: crown
  auto& crown = w.create("Crown", &node);
  tinted_.emplace_back(&part(w, crown, "Base", {0, -30}, {160, 60}, c, 10));
  // A 40 square turned by 45 degrees reaches about 28 up and down from its centre at 20, so its
  // lower corner dips into the base, whose top is at 0.
  for (int i = 0; i < 3; ++i)
    tinted_.emplace_back(&part(w, crown, "Point", {-55.0f + 55.0f * static_cast<float>(i), 20}, {40, 40}, c, 6, 45));
  part(w, crown, "Jewel", {0, -30}, {30, 30}, ui::hex(0xe53935), 15);
  // 3: bow
  auto& bow = w.create("Bow", &node);
  tinted_.emplace_back(&part(w, bow, "Left", {-50, 0}, {90, 80}, c, 40, 15));
  tinted_.emplace_back(&part(w, bow, "Right", {50, 0}, {90, 80}, c, 40, -15));
  part(w, bow, "Knot", {0, 0}, {44, 44}, ui::hex(0xffffff), 22);
  // The position in this list is the shape number that Show() compares with AttachLookShape(), so
  // the order must stay in step with it.
  for (GameObject* g : {&hat, &cone, &crown, &bow}) shapes_.emplace_back(g);

  picture_.reset(&part(w, node, "Picture", {0, 0}, {200, 200}, ui::hex(0xffffff), 0));
  auto& unknown = w.create("Unknown", &node);
  part(w, unknown, "Disc", {0, 0}, {170, 170}, ui::hex(0x9e9e9e), 85);
  auto& mark = ui::fill(w, unknown, "Mark");
  ui::text(mark, "?", 120, ui::hex(0xffffff), 6, ui::hex(0x424242));
  unknown_.reset(&unknown);
  Show(-1);
}

// Ends in one of three looks: the picture, the tinted shape, or the question mark for an id
// outside 0 to kAttachLookCount - 1. Such an id is stored as -1.
void AttachItemIcon::Show(int id) {
  const bool known = id >= 0 && id < kAttachLookCount;
  id_ = known ? id : -1;
  // Shape -1 matches no index, so an unknown id switches all the shapes off.
  const int shape = known ? AttachLookShape(id) : -1;
  for (std::size_t i = 0; i < shapes_.size(); ++i)
    if (GameObject* g = shapes_[i].get()) g->setActive(static_cast<int>(i) == shape);
  if (GameObject* u = unknown_.get()) u->setActive(!known);
  engine::Image* picture = picture_.get();
  // The icon lookup runs only for a known id with a live picture node; otherwise the drawn look is
  // used.
  const bool drawn = known && picture && GameIcons::Show(*picture, IconKind::AttachItem, id);
  if (picture) picture->gameObject().setActive(drawn);
  if (drawn) {
    for (auto& g : shapes_)
      if (GameObject* o = g.get()) o->setActive(false);
    return;
  }
  if (!known) return;
  // A white item gets a grey edge so it shows on the white panel.
  const unsigned rgb = AttachLookColor(id);
  const Color c = rgb == 0xffffff ? ui::hex(0xeeeeee) : ui::hex(rgb);
  // Tinted parts of the hidden shapes are coloured too, while the band, pompom, jewel and knot
  // keep their own colours.
  for (auto& t : tinted_)
    if (engine::Image* img = t.get()) img->color = c;
}

}  // namespace petloom
