/*
 * Builds the whole land in code: five islands in a row joined by bridges, a separate safari land,
 * the screen controls with their popups, the cameras, the hints and, on request, the autoplay bot.
 * BuildEndgameLand makes the screen first because the shops, nests and portals are handed its
 * popups, then goes island by island and gathers pointers in Links structs. The EndgameController
 * is connected near the end, since its links are collected all along the way. The list of
 * interaction areas and the set of placed pets are shared by the build steps that add to them.
 */
#include "game/endgame/land_scene_setup.h"

#include <set>
#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/device/language.h"
#include "engine/fx/particle_effect.h"
#include "engine/log/log.h"
#include "engine/physics/body.h"
#include "engine/physics/volume.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_node.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"
#include "game/endgame/base_interaction.h"
#include "game/endgame/complete_panel.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/endgame_hud_controller.h"
#include "game/endgame/endgame_land.h"
#include "game/endgame/endgame_mobs_controller.h"
#include "game/endgame/endgame_player_movement.h"
#include "game/endgame/endgame_popups.h"
#include "game/endgame/endgame_shops.h"
#include "game/endgame/endgame_time_counter.h"
#include "game/endgame/feed_interactions.h"
#include "game/endgame/land_autoplay.h"
#include "game/endgame/land_pets_setup.h"
#include "game/endgame/land_triggers.h"
#include "game/endgame/land_tutorial_setup.h"
#include "game/endgame/nest_popups_setup.h"
#include "game/endgame/nest_scene_setup.h"
#include "game/endgame/pet_follow_nest_controller.h"
#include "game/endgame/pet_nest_controller.h"
#include "game/endgame/safari_portals.h"
#include "game/endgame/egg_unlock_popup.h"
#include "game/endgame/pet_unlock_popup.h"
#include "game/endgame/teleport_safari_popup.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/meta/chest_popups_setup.h"
#include "game/meta/key_target.h"
#include "game/runner/player_animation.h"
#include "game/runner/player_controller.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::vec3;
using engine::World;

// The land's palette: soft meadow greens, warm wood, cream paths.
const Color kGrass[5] = {ui::hex(0x8fd16a), ui::hex(0x7cc9a0), ui::hex(0xa6d86b), ui::hex(0x86c4d8), ui::hex(0xc7d66a)};
const Color kCliff = ui::hex(0xb58a5a);
const Color kPath = ui::hex(0xf3e2b8);
const Color kWood = ui::hex(0x9a6a3e);
const Color kGold = ui::hex(0xffc94a);
const Color kSand = ui::hex(0xf0d58c);
const Color kPortalGlow = ui::hex(0xb39ddb);
const Color kSafariGlow = ui::hex(0x80cbc4);

// Sets only the height of the drawn rails, at 0.9 and 0.42; the solid box in wall() has a fixed
// height of its own.
constexpr float kFenceHeight = 1.2f;
// The edge walls are centred on the island's edge, so half of this reaches inward and takes 0.5 of
// walkable floor on each side.
constexpr float kWallThickness = 1.0f;


// A wall the cart cannot pass, drawn as a low wooden rail.
GameObject& wall(World& w, GameObject& parent, const char* name, vec3 centre, vec3 size, bool visible = true) {
  // size.y is ignored: the solid box is 4 high around y = 1.5, so it spans -0.5 to 3.5 whatever
  // the caller passes. With `visible` false the box still blocks but no rail is drawn, as for the
  // gates between islands.
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(centre);
  o.addComponent<engine::Volume>().asBox(vec3(size.x, 4.0f, size.z), vec3(0, 1.5f, 0));
  if (visible) {
    engine::spawnPrimitive(w, &o, "Rail", "box", vec3(0, kFenceHeight * 0.75f, 0),
                           vec3(size.x, 0.25f, size.z), kWood);
    engine::spawnPrimitive(w, &o, "Rail2", "box", vec3(0, kFenceHeight * 0.35f, 0), vec3(size.x, 0.2f, size.z), kWood);
  }
  return o;
}

// The edges of a square island with openings of the bridge width in the front (toward
// the track) and back (toward the next island) sides.
void fenceIsland(World& w, GameObject& island, bool frontGap, bool backGap) {
  // `side` is the length of fence left on each side of an opening and `off` the middle of that
  // piece. With an island of 24 and a bridge of 4, for example, side is 10 and off is 2 + 5 = 7,
  // so the right piece runs from 2 to 12 and ends exactly at the corner.
  const float h = kIslandSize * 0.5f;
  const float side = (kIslandSize - kBridgeWidth) * 0.5f;
  const float off = kBridgeWidth * 0.5f + side * 0.5f;
  wall(w, island, "EdgeLeft", vec3(-h, 0, 0), vec3(kWallThickness, 1, kIslandSize));
  wall(w, island, "EdgeRight", vec3(h, 0, 0), vec3(kWallThickness, 1, kIslandSize));
  for (int back = 0; back < 2; ++back) {
    const float z = back ? h : -h;
    const bool gap = back ? backGap : frontGap;
    // A side without an opening gets one wall over its full width; the two short pieces below
    // would leave a hole as wide as the bridge.
    if (!gap) {
      wall(w, island, back ? "EdgeBack" : "EdgeFront", vec3(0, 0, z), vec3(kIslandSize, 1, kWallThickness));
      continue;
    }
    wall(w, island, "EdgeL", vec3(-off, 0, z), vec3(side, 1, kWallThickness));
    wall(w, island, "EdgeR", vec3(off, 0, z), vec3(side, 1, kWallThickness));
  }
}

GameObject& islandFloor(World& w, GameObject& island, Color grass) {
  // The floor is 1 thick around y = -0.5, which puts its top at 0, the level that paths, pads and
  // walls are placed against. The cliff spans -4.2 to -1, so it meets the floor's underside, and
  // it is 0.5 narrower on each side so that the floor overhangs it.
  engine::spawnPrimitive(w, &island, "Floor", "rounded_box", vec3(0, -0.5f, 0), vec3(kIslandSize, 1.0f, kIslandSize),
                         grass);
  engine::spawnPrimitive(w, &island, "Cliff", "box", vec3(0, -2.6f, 0),
                         vec3(kIslandSize - 1.0f, 3.2f, kIslandSize - 1.0f), kCliff);
  return island;
}

void trees(World& w, GameObject& island, int seed) {
  const float h = kIslandSize * 0.5f - 2.0f;
  const vec3 spots[6] = {{-h, 0, -h}, {h, 0, -h}, {-h, 0, h}, {h, 0, h}, {-h, 0, 0.5f}, {h, 0, -0.5f}};
  // Turn and size come from the seed and the index, not from a random source, so each build gives
  // the same trees. With seed 1 the first tree is turned 53 degrees and scaled 1.25, the second
  // 150 degrees and 1.4.
  for (int i = 0; i < 6; ++i)
    engine::spawnModel(w, &island, "Tree", "tree", spots[i], static_cast<float>((seed * 53 + i * 97) % 360),
                       1.1f + 0.15f * static_cast<float>((seed + i) % 3));
}

// A flat world-space panel lying on the ground, with a ring image whose fill shows progress.
engine::Image& groundRing(World& w, GameObject& parent, vec3 pos, float diameter, Color color) {
  // The panel is 200 canvas units wide and scaled by diameter / 200, so a diameter of 2.9 gives
  // 0.0145 per unit. The small lift keeps it out of the floor's plane, where the two surfaces
  // would flicker through each other, and the quarter turn about x lays it flat.
  auto& o = ui::worldPanel(w, parent, "Ring", {200.0f, 200.0f}, diameter / 200.0f, 0);
  o.transform().setLocalPosition(pos + vec3(0, 0.06f, 0));
  o.transform().setLocalEulerAngles(vec3(90, 0, 0));
  auto& back = ui::fill(w, o, "Track", 0);
  ui::image(back, Color(1, 1, 1, 0.35f), 100);
  auto& fillNode = ui::fill(w, o, "Fill", 0);
  auto& ring = ui::image(fillNode, color, 100);
  ring.fill = engine::FillMethod::Radial;
  // Starts empty, so at first only the pale track shows; the returned image is the one an
  // interaction is given as its ring.
  ring.fillAmount = 0.0f;
  return ring;
}

// One area: a coloured pad with its ring and a trigger volume the cart stands in.
BaseInteraction& area(World& w, GameObject& parent, const char* name, vec3 pos, Color color, float time,
                      std::vector<BaseInteraction*>& all) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  engine::spawnPrimitive(w, &o, "Pad", "cylinder", vec3(0, 0.04f, 0), vec3(2.2f, 0.08f, 2.2f), color);
  engine::Image& ring = groundRing(w, o, vec3(0.0f), 2.9f, color);
  // The trigger is as wide as the pad, 2.2, and runs from y = 0 to 3. The ring's 2.9 shows 0.35
  // past the pad all round, so its edge marks slightly more than the part that reacts.
  o.addComponent<engine::Volume>().asBox(vec3(2.2f, 3.0f, 2.2f), vec3(0, 1.5f, 0)).setTrigger(true);
  auto& a = o.addComponent<BaseInteraction>();
  a.Connect({&ring, time});
  // Appended in build order, and BuildEndgameLand depends on that order when it picks the first
  // area for the bot.
  all.push_back(&a);
  return a;
}

void stand(World& w, GameObject& parent, vec3 pos, Color awning, float yaw) {
  // No volume is added here, unlike in wall() and portalWithArea(), so the stand is decoration and
  // its pads do the work. `yaw` turns the whole group, which lets one layout serve both side
  // fences and the far end.
  auto& s = w.create("Stand", &parent);
  s.transform().setLocalPosition(pos);
  s.transform().setLocalEulerAngles(vec3(0, yaw, 0));
  engine::spawnPrimitive(w, &s, "Counter", "rounded_box", vec3(0, 0.6f, 0), vec3(3.0f, 1.2f, 1.4f), kWood);
  engine::spawnPrimitive(w, &s, "PostL", "cylinder", vec3(-1.3f, 1.6f, 0.5f), vec3(0.2f, 3.2f, 0.2f), kWood);
  engine::spawnPrimitive(w, &s, "PostR", "cylinder", vec3(1.3f, 1.6f, 0.5f), vec3(0.2f, 3.2f, 0.2f), kWood);
  engine::spawnPrimitive(w, &s, "Awning", "box", vec3(0, 3.3f, 0.2f), vec3(3.4f, 0.35f, 2.0f), awning, vec3(-12, 0, 0));
}

void portal(World& w, GameObject& parent, vec3 pos, Color glow) {
  // The plain portal: a ring, a glow and a base with neither an area nor a volume, so it carries
  // nobody. It is used on island 3 when the settings give that island no safari portal.
  auto& p = w.create("PortalFrame", &parent);
  p.transform().setLocalPosition(pos);
  engine::spawnPrimitive(w, &p, "Frame", "torus", vec3(0, 2.2f, 0), vec3(3.6f, 3.6f, 1.2f), ui::hex(0x8e7cc3),
                         vec3(90, 0, 0));
  engine::spawnPrimitive(w, &p, "Glow", "cylinder", vec3(0, 2.2f, 0), vec3(2.6f, 0.1f, 2.6f), glow, vec3(90, 0, 0));
  engine::spawnPrimitive(w, &p, "Base", "rounded_box", vec3(0, 0.2f, 0), vec3(4.2f, 0.4f, 1.4f), kCliff);
}

// A portal that carries the cart: the frame (solid, the cart walks around it) and
// its area pad in front of the ring, on the frame's local +z side. The usable look
// (a bright swirl and the pad) and, when `lockable`, the locked look (a dull ring
// under a padlock) are separate groups the portal shows and hides.
struct PortalParts {
  GameObject* root = nullptr;
  // Stays null for a portal built with `lockable` false.
  GameObject* lockCanvas = nullptr;
  GameObject* interacableCanvas = nullptr;
  BaseInteraction* area = nullptr;
  engine::ParticleEffect* effect = nullptr;     // the swirl while the trip starts
  engine::ParticleEffect* effectEnd = nullptr;  // the flash as the cart leaves
};

PortalParts portalWithArea(World& w, GameObject& parent, const char* name, vec3 pos, float yaw, Color glow,
                           bool lockable, float areaTime, std::vector<BaseInteraction*>& all) {
  PortalParts out;
  // Everything below is placed in the portal's own axes, so `yaw` also decides where the pad
  // lands. For a portal at z = 8.5 turned by 180 degrees, the pad at local z = 2.4 ends up at 6.1.
  auto& p = w.create(name, &parent);
  p.transform().setLocalPosition(pos);
  p.transform().setLocalEulerAngles(vec3(0, yaw, 0));
  out.root = &p;
  engine::spawnPrimitive(w, &p, "Frame", "torus", vec3(0, 2.2f, 0), vec3(3.6f, 3.6f, 1.2f), ui::hex(0x8e7cc3),
                         vec3(90, 0, 0));
  engine::spawnPrimitive(w, &p, "Base", "rounded_box", vec3(0, 0.2f, 0), vec3(4.2f, 0.4f, 1.4f), kCliff);
  for (int side = -1; side <= 1; side += 2)
    engine::spawnPrimitive(w, &p, "Stone", "sphere", vec3(1.9f * static_cast<float>(side), 0.5f, 0), vec3(0.7f),
                           ui::hex(0x8e7cc3));
  // The solid box reaches 0.7 forward and the pad's trigger begins at 2.4 - 1.1 = 1.3, which
  // leaves 0.6 between them.
  p.addComponent<engine::Volume>().asBox(vec3(4.2f, 4.0f, 1.4f), vec3(0, 1.5f, 0));

  // The pad belongs to this group, so hiding the usable look also takes the pad's trigger and ring
  // away.
  auto& usable = w.create("Usable", &p);
  engine::spawnPrimitive(w, &usable, "Glow", "cylinder", vec3(0, 2.2f, 0), vec3(2.6f, 0.1f, 2.6f), glow,
                         vec3(90, 0, 0));
  engine::spawnPrimitive(w, &usable, "Core", "cylinder", vec3(0, 2.2f, 0.02f), vec3(1.4f, 0.12f, 1.4f),
                         ui::hex(0xffffff, 0.9f), vec3(90, 0, 0));
  out.area = &area(w, usable, "PortalArea", vec3(0, 0, 2.4f), glow, areaTime, all);
  // Both effects hang from the portal and not from the usable group, so hiding that group does not
  // cut them off.
  auto& fxObj = w.create("TeleportEffect", &p);
  fxObj.transform().setLocalPosition(vec3(0, 1.0f, 2.4f));
  out.effect = &fxObj.addComponent<engine::ParticleEffect>(std::string("power_up"));
  out.effect->setTint(glow);
  auto& flashObj = w.create("TeleportFlash", &p);
  flashObj.transform().setLocalPosition(vec3(0, 0.3f, 2.4f));
  out.effectEnd = &flashObj.addComponent<engine::ParticleEffect>(std::string("shockwave"));
  out.effectEnd->setTint(glow);
  out.interacableCanvas = &usable;

  // Both looks are left active by this build; the portal component that receives them through
  // Connect has to choose between them.
  if (lockable) {
    auto& lock = w.create("Locked", &p);
    engine::spawnPrimitive(w, &lock, "Dull", "cylinder", vec3(0, 2.2f, 0), vec3(2.6f, 0.1f, 2.6f),
                           ui::hex(0x6d6a75), vec3(90, 0, 0));
    engine::spawnPrimitive(w, &lock, "LockBody", "rounded_box", vec3(0, 2.0f, 0.25f), vec3(1.3f, 1.1f, 0.5f), kGold);
    engine::spawnPrimitive(w, &lock, "Shackle", "torus", vec3(0, 2.6f, 0.25f), vec3(0.9f, 0.9f, 0.3f),
                           ui::hex(0xb0bec5), vec3(90, 0, 0));
    engine::spawnPrimitive(w, &lock, "Keyhole", "cylinder", vec3(0, 1.95f, 0.52f), vec3(0.25f, 0.05f, 0.25f),
                           ui::hex(0x3b2a5c), vec3(90, 0, 0));
    out.lockCanvas = &lock;
  }
  return out;
}

// Where a trip puts the cart, facing `yaw`.
GameObject& arrival(World& w, GameObject& parent, const char* name, vec3 pos, float yaw) {
  // Only a place and a heading, with nothing drawn. Keep it away from the portals' pads: a cart
  // set down on one would stand in its trigger at once.
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalEulerAngles(vec3(0, yaw, 0));
  return o;
}

// The safari land's own look: a dry plain with a waterhole, rocks, tall grass and
// flat-topped trees around an open middle where the wild pets roam.
void safariScenery(World& w, GameObject& ground) {
  const float h = kIslandSize * 0.5f;
  // The shore is 0.6 wider than the water on every side and its top lies at 0.02 against the
  // water's 0.04, so the sand shows as a rim around the water and does not cover it.
  engine::spawnPrimitive(w, &ground, "Waterhole", "cylinder", vec3(6.5f, 0.02f, 5.5f), vec3(6.0f, 0.04f, 4.2f),
                         ui::hex(0x4fb3d9));
  engine::spawnPrimitive(w, &ground, "Shore", "cylinder", vec3(6.5f, 0.01f, 5.5f), vec3(7.2f, 0.02f, 5.4f),
                         ui::hex(0xd9b872));
  engine::spawnPrimitive(w, &ground, "Trail", "box", vec3(0, 0.01f, -2.0f), vec3(3.0f, 0.02f, 16.0f),
                         ui::hex(0xe3c07a));
  const vec3 rocks[] = {{-8.5f, 0, 6.0f}, {-9.5f, 0, -2.0f}, {9.0f, 0, -6.5f}, {-4.0f, 0, 9.5f}};
  for (std::size_t i = 0; i < std::size(rocks); ++i)
    engine::spawnPrimitive(w, &ground, "Rock", "rounded_box", rocks[i] + vec3(0, 0.5f, 0),
                           vec3(1.8f + 0.4f * static_cast<float>(i % 2), 1.1f, 1.4f), ui::hex(0x9e8f7a),
                           vec3(0, 25.0f * static_cast<float>(i), 0));
  // The tufts are spread by arithmetic, so they stand the same in each build: x advances by 7.3
  // and wraps within the island, even ones go along the front edge and odd ones along the back.
  // Tuft 1, for example, gets z = h - 2.5 - 1.35. The depth varies by less than 2, which keeps the
  // middle free, and the height of 0.45 is half the cone's, so it rests on the ground.
  for (int i = 0; i < 14; ++i) {
    const float a = static_cast<float>(i) * 0.45f;
    const vec3 at(-h + 2.0f + std::fmod(static_cast<float>(i) * 7.3f, kIslandSize - 4.0f), 0.45f,
                  (i % 2 ? 1.0f : -1.0f) * (h - 2.5f - std::fmod(a * 3.0f, 2.0f)));
    engine::spawnPrimitive(w, &ground, "Grass", "cone", at, vec3(0.5f, 0.9f, 0.5f), ui::hex(0xb5a642));
  }
  const vec3 canopy[] = {{-9.0f, 0, 10.0f}, {10.0f, 0, 10.5f}, {-10.5f, 0, -9.5f}, {10.0f, 0, -10.0f},
                         {-2.0f, 0, 10.5f}, {-10.5f, 0, 2.5f}};
  for (std::size_t i = 0; i < std::size(canopy); ++i) {
    auto& tree = w.create("FlatTree", &ground);
    tree.transform().setLocalPosition(canopy[i]);
    engine::spawnPrimitive(w, &tree, "Trunk", "cylinder", vec3(0, 1.6f, 0), vec3(0.45f, 3.2f, 0.45f), kWood);
    engine::spawnPrimitive(w, &tree, "Crown", "cylinder", vec3(0, 3.4f, 0), vec3(4.2f, 0.7f, 3.6f),
                           ui::hex(0x7a9a3a));
  }
}

engine::VirtualCamera& landCamera(World& w, GameObject& parent, const char* name, vec3 pos, vec3 target,
                                  int priority) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  // `target` is an offset from the parent's world position, while `pos` is local to the parent.
  // The two agree as long as the parent is neither turned nor scaled. The position must be set
  // first, because the heading is worked out from it.
  o.transform().lookAt(parent.transform().position() + target);
  auto& v = o.addComponent<engine::VirtualCamera>();
  v.lens.fov = 55.0f;
  // The stick's camera has priority 10, the single-island views 20 and the view over all islands
  // 30, so a view that plays ranks above the walking camera.
  v.priority = priority;
  o.setActive(false);  // shown only while its view plays
  return v;
}

GameObject& confetti(World& w, GameObject& parent, const char* name, vec3 pos) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  auto& fx = o.addComponent<engine::ParticleEffect>("confetti");
  // Playing is tied to enabling, so switching the object on is what fires the burst. That is why
  // it is left inactive below.
  fx.setPlayOnEnable(true);
  o.setActive(false);
  return o;
}

// ------------------------------------------------------------ screen controls

engine::Button& button(World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size, Color color,
                       std::string_view label, float textSize = 60.0f, engine::Text** labelOut = nullptr) {
  // `labelOut` hands the text back, so a caller can caption it or pass it to a component that
  // writes it. The corner radius follows the height: 160 high gives 72.
  auto& o = ui::node(w, parent, name, anchor, pos, size);
  ui::image(o, color, size.y * 0.45f, true);
  auto& text = ui::text(ui::fill(w, o, "Label"), label, textSize, ui::hex(0xffffff), 5, ui::hex(0x3b2a5c));
  if (labelOut) *labelOut = &text;
  return o.addComponent<engine::Button>();
}

// A button whose label is a caption.
engine::Button& captionedButton(World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                                Color color, std::string_view caption, float textSize = 60.0f) {
  // The button is built with an empty label because the words come from the caption; button()
  // fills in `label` before it is used.
  engine::Text* label = nullptr;
  engine::Button& b = button(w, parent, name, anchor, pos, size, color, "", textSize, &label);
  ui::captioned(*label, caption);
  return b;
}

// A popup in the house style: dimmed backdrop, white rounded panel, a ribbon title.
template <class Popup>
Popup& popupShell(World& w, GameObject& canvas, const char* name, std::string_view titleCaption,
                  GameObject*& panelOut) {
  // Leaves the popup active and unconnected: the caller adds the content, connects it and hides
  // the root. `Popup` can be any component with the members background, popupPanel and blockPanel.
  auto& root = ui::fill(w, canvas, name);
  auto& popup = root.addComponent<Popup>();
  popup.background.reset(&ui::image(ui::fill(w, root, "Background"), ui::hex(0x000000, 0.0f), 0, true));
  auto& panel = ui::node(w, root, "Panel", {0.5f, 0.55f}, {0, 0}, {820, 760});
  ui::image(panel, ui::hex(0xffffff, 0.97f), 60);
  auto& ribbon = ui::node(w, panel, "Ribbon", {0.5f, 1.0f}, {0, -20}, {540, 150});  // clear of the close button
  ui::image(ribbon, ui::hex(0x7e57c2), 60);
  ui::captioned(ui::text(ui::fill(w, ribbon, "Title"), "", 68, ui::hex(0xffffff), 5, ui::hex(0x3b2a5c)), titleCaption);
  popup.popupPanel.reset(&panel);
  auto& block = ui::fill(w, root, "BlockPanel");
  ui::image(block, ui::hex(0x000000, 0.0f), 0, true);
  popup.blockPanel.reset(&block);
  // Transparent but as large as the popup, so it would lie across the panel's buttons if it
  // started active.
  block.setActive(false);
  panelOut = &panel;
  return popup;
}

// `claimCaption` empty: the claim button's labels are the caller's.
template <class Popup>
Popup& confirmPopup(World& w, GameObject& canvas, const char* name, std::string_view titleCaption,
                    std::string_view claimCaption, GameObject*& panel, engine::Button*& claimButton) {
  // `panel` and `claimButton` are outputs that each call overwrites. A caller that reuses its
  // variables, as buildHud does, must take what it needs before making the next popup.
  Popup& popup = popupShell<Popup>(w, canvas, name, titleCaption, panel);
  const vec2 claimAt{0.5f, 0.18f}, claimSize{480, 160};
  claimButton = claimCaption.empty()
                    ? &button(w, *panel, "ClaimButton", claimAt, {0, 0}, claimSize, ui::hex(0x4caf50), "", 66)
                    : &captionedButton(w, *panel, "ClaimButton", claimAt, {0, 0}, claimSize, ui::hex(0x4caf50),
                                       claimCaption, 66);
  auto& close = button(w, *panel, "CloseButton", {1.0f, 1.0f}, {-30, -30}, {110, 110}, ui::hex(0xe85d75), "X", 60);
  MarkBackKey(close.gameObject());
  // The two common buttons are linked here, so callers connect only what is special to their
  // popup. The root is hidden right after, and what they add later lands on a hidden panel.
  popup.ConnectButtons({claimButton, &close});
  popup.gameObject().setActive(false);
  return popup;
}

// Sits left of the panel's middle while numberText sits right of it at the same height, so the two
// read as one line: a picture and then an amount.
engine::Image& itemIcon(World& w, GameObject& panel) {
  auto& icon = ui::node(w, panel, "ItemImage", {0.5f, 0.6f}, {-110, 0}, {200, 200});
  return ui::image(icon, ui::hex(0xffffff), 100);
}

engine::Text& numberText(World& w, GameObject& panel) {
  return ui::text(ui::node(w, panel, "Number", {0.5f, 0.6f}, {130, 0}, {300, 160}), "+ 10", 96, ui::hex(0x5a3d8a));
}

// What buildHud makes and BuildEndgameLand links elsewhere. These are plain pointers that own
// nothing; the objects live under `root`.
struct Hud {
  EndgameHUDController* controller = nullptr;
  engine::Joystick* stick = nullptr;
  CompletePanel* panel = nullptr;
  BuyItemPopup* buy = nullptr;
  ExchangeFoodPopup* exchange = nullptr;
  SpeedX3Popup* speed = nullptr;
  FoodX2Popup* doubling = nullptr;
  TeleportSafariPopup* teleport = nullptr;
  engine::Button* buyClaim = nullptr;
  NestPopups nestPopups;
  ChestRewardPopup* chests = nullptr;
  SkinCollectedPopup* collected = nullptr;
  GameObject* root = nullptr;
};

Hud buildHud(World& w, GameObject* parent, PlayerController& runner, const LandSetupOptions& opt) {
  Hud out;
  auto& canvas = ui::canvas(w, "EndgameHUD", opt.hudSortingOrder, parent);
  out.root = &canvas;
  // The controller is added first but connected at the very end, because its links point at nodes
  // built in between.
  auto& hud = canvas.addComponent<EndgameHUDController>();
  out.controller = &hud;

  // The stick: a fixed ring low on the screen; the knob follows the finger.
  auto& stickNode = ui::node(w, canvas, "PlayerJoyStick", {0.5f, 0.15f}, {0, 0}, {420, 420});
  ui::image(stickNode, ui::hex(0xffffff, 0.28f), 210, true);
  auto& knob = ui::node(w, stickNode, "Knob", {0.5f, 0.5f}, {0, 0}, {170, 170});
  ui::image(knob, ui::hex(0xffffff, 0.85f), 85);
  auto& stick = stickNode.addComponent<engine::Joystick>();
  stick.floating = false;
  stick.radius = 150.0f;
  stick.knob.reset(knob.getComponent<engine::RectNode>());
  out.stick = &stick;

  // Under the money and key counters on the right.
  auto& mapButton =
      captionedButton(w, canvas, "MapButton", {1.0f, 0.8f}, {-120, -200}, {180, 180}, ui::hex(0x42a5f5), "land_map", 44);
  auto& completeButton = captionedButton(w, canvas, "ComepleteButton", {1.0f, 0.8f}, {-120, -410}, {180, 180},
                                         ui::hex(0xffa726), "land_go", 56);

  // The complete panel.
  auto& panelRoot = ui::fill(w, canvas, "CompletePanel");
  ui::image(panelRoot, ui::hex(0x1b1035, 0.55f), 0, true);
  auto& title = ui::node(w, panelRoot, "Title", {0.5f, 1.0f}, {0, -250}, {840, 190});
  ui::image(title, ui::hex(0xffb347), 70);
  ui::captioned(ui::text(ui::fill(w, title, "Text"), "", 80, ui::hex(0xffffff), 6, ui::hex(0x8a3b12)),
            "land_level_complete");

  auto& wheel = ui::node(w, panelRoot, "Wheel", {0.5f, 0.56f}, {0, 0}, {720, 720});
  const Color bands[5] = {ui::hex(0x66bb6a), ui::hex(0x42a5f5), ui::hex(0xef5350), ui::hex(0x42a5f5),
                          ui::hex(0x66bb6a)};
  // Angles run anticlockwise from the right, and lowerAngle has to be the larger of the pair or
  // the fill would be negative. A band from 180 to 144 turns its node by 90 degrees, fills 36 /
  // 360 = 0.1 of the circle and puts its label at 162 degrees, about (-238, 77). The colours
  // repeat after five bands.
  for (std::size_t i = 0; i < opt.settings.wheelInfos.size(); ++i) {
    const WheelInfo& band = opt.settings.wheelInfos[i];
    // A radial fill runs clockwise from the node's top; turn the node so it starts at the band's larger angle.
    auto& wedge = ui::fill(w, wheel, "Band");
    wedge.transform().setLocalEulerAngles(vec3(0, 0, band.lowerAngle - 90.0f));
    auto& img = ui::image(wedge, bands[i % 5], 360);
    img.fill = engine::FillMethod::Radial;
    img.fillAmount = (band.lowerAngle - band.upperAngle) / 360.0f;
    const float mid = glm::radians((band.lowerAngle + band.upperAngle) * 0.5f);
    auto& label = ui::node(w, wheel, "BandValue", {0.5f, 0.5f}, {std::cos(mid) * 250.0f, std::sin(mid) * 250.0f},
                           {140, 90});
    ui::text(label, "x" + std::to_string(band.wheelValue), 64, ui::hex(0xffffff), 5, ui::hex(0x3b2a5c));
  }
  auto& hub = ui::node(w, wheel, "Hub", {0.5f, 0.5f}, {0, 0}, {120, 120});
  ui::image(hub, ui::hex(0xffffff), 60);
  auto& pointer = ui::node(w, wheel, "WheelPointer", {0.5f, 0.5f}, {0, 0}, {34, 330});
  // With the pivot at the bottom middle the pointer swings around the wheel's centre like a clock
  // hand; the centre pivot would make it spin about its own middle.
  pointer.getComponent<engine::RectNode>()->pivot = vec2(0.5f, 0.0f);
  ui::image(pointer, ui::hex(0x3b2a5c), 17);

  auto& claim = ui::node(w, panelRoot, "Claim", {0.5f, 0.2f}, {0, 0}, {1000, 420});
  // The first label is passed on empty as textClaim for the panel to write, while the plain button
  // gets a fixed caption here.
  engine::Text* x3Label = nullptr;
  engine::Text* plainLabel = nullptr;
  auto& x3 = button(w, claim, "ButtonX3Claim", {0.5f, 0.72f}, {0, 0}, {620, 190}, ui::hex(0x4caf50), "", 70, &x3Label);
  auto& money = ui::text(ui::node(w, claim, "MoneyText", {0.5f, 1.0f}, {0, 40}, {600, 110}), "", 80, ui::hex(0xffe082),
                         6, ui::hex(0x5d3a00));
  auto& plain = button(w, claim, "ButtonClaim", {0.5f, 0.2f}, {0, 0}, {380, 130}, ui::hex(0x9e9e9e), "", 56, &plainLabel);
  ui::captioned(*plainLabel, "claim");

  auto& offer = ui::node(w, panelRoot, "ItemObj", {0.85f, 0.42f}, {0, 0}, {260, 330});
  ui::image(offer, ui::hex(0xffffff, 0.95f), 40);
  auto& offerIcon = ui::image(ui::node(w, offer, "IconItem", {0.5f, 0.64f}, {0, 0}, {170, 170}), kGold, 85);
  auto& getItem =
      captionedButton(w, offer, "GetItem", {0.5f, 0.14f}, {0, 0}, {220, 90}, ui::hex(0x7e57c2), "land_get", 44);
  auto& closeGift = button(w, offer, "CloseGift", {1.0f, 1.0f}, {-10, -10}, {70, 70}, ui::hex(0xe85d75), "X", 40);

  auto& panel = panelRoot.addComponent<CompletePanel>();
  CompletePanel::Links pl;
  pl.title = &title;
  pl.claim = &claim;
  pl.iconItem = &offerIcon;
  pl.itemObj = &offer;
  pl.getItemButton = &getItem;
  pl.closeGiftButton = &closeGift;
  pl.textClaim = x3Label;
  pl.moneyText = &money;
  pl.wheelPointerTransform = &pointer;
  // These must be the same bands as the ones drawn above, or the pointer could stop over one
  // multiplier while the panel works with another. The swing angles come from the same settings.
  pl.wheelInfos = opt.settings.wheelInfos;
  pl.swingFromAngle = opt.settings.swingFromAngle;
  pl.swingToAngle = opt.settings.swingToAngle;
  pl.swingTime = opt.settings.swingTime;
  pl.runner = &runner;
  panel.Connect(std::move(pl));
  out.panel = &panel;

  // Belongs to the screen as a whole: it is linked to the HUD controller, not to a popup, and
  // unlike the popups' block panels it is left active by this build.
  auto& block = ui::fill(w, canvas, "BlockPanel");
  ui::image(block, ui::hex(0x000000, 0.0f), 0, true);

  // The map of the islands.
  GameObject* mapPanel = nullptr;
  auto& map = popupShell<MapPopup>(w, canvas, "MapPopup", "land_map", mapPanel);
  MapPopup::Links ml;
  // Rows go from the bottom up at 0.10, 0.26, 0.42, 0.58 and 0.74 of the panel's height, so island
  // 1 is the lowest. The marker array mixes two kinds: slot 0 is a golden dot on the first island,
  // slots 1 to 4 are dark covers over the others.
  for (int i = 0; i < 5; ++i) {
    auto& island = ui::node(w, *mapPanel, "Island", {0.5f, 0.1f + 0.16f * static_cast<float>(i)}, {0, 0}, {300, 100});
    ui::image(island, kGrass[i], 40);
    if (i == 0) {
      ml.markers[0] = &ui::node(w, island, "Marker", {0.5f, 0.5f}, {0, 0}, {60, 60});
      ui::image(*ml.markers[0], kGold, 30);
    } else {
      ml.markers[static_cast<std::size_t>(i)] = &ui::node(w, island, "Lock", {0.5f, 0.5f}, {0, 0}, {300, 100});
      ui::image(*ml.markers[static_cast<std::size_t>(i)], ui::hex(0x37474f, 0.75f), 40);
    }
  }
  ml.closeButton = &button(w, *mapPanel, "CloseButton", {1.0f, 1.0f}, {-30, -30}, {110, 110}, ui::hex(0xe85d75), "X");
  MarkBackKey(ml.closeButton->gameObject());
  map.Connect(ml);
  map.gameObject().setActive(false);

  // The shops' confirmations.
  GameObject* p = nullptr;
  engine::Button* claimButton = nullptr;
  // The claim caption is empty because this button carries two labels on the same spot, a price
  // and a free-by-ad text. Both go to the popup through Connect; the 500 is just the text it
  // starts with.
  auto& buy = confirmPopup<BuyItemPopup>(w, canvas, "BuyItemPopup", "land_shop", "", p, claimButton);
  auto& moneyClaim = ui::node(w, claimButton->gameObject(), "BuyItemMoney", {0.5f, 0.5f}, {0, 0}, {480, 160});
  ui::text(moneyClaim, "500", 66, ui::hex(0xffffff), 5, ui::hex(0x1b5e20));
  auto& adsClaim = ui::node(w, claimButton->gameObject(), "BuyItemAds", {0.5f, 0.5f}, {0, 0}, {480, 160});
  ui::captioned(ui::text(adsClaim, "", 60, ui::hex(0xffffff), 5, ui::hex(0x1b5e20)), "land_free_ad");
  buy.Connect({&itemIcon(w, *p), &numberText(w, *p), &moneyClaim, &adsClaim});
  out.buy = &buy;
  // Taken now, since the next confirmPopup call writes another button into claimButton.
  out.buyClaim = claimButton;
  auto& exchange = confirmPopup<ExchangeFoodPopup>(w, canvas, "ExchangeFoodPopup", "land_exchange", "land_ok", p,
                                                  claimButton);
  exchange.Connect({&itemIcon(w, *p), &numberText(w, *p)});
  out.exchange = &exchange;
  auto& speed = confirmPopup<SpeedX3Popup>(w, canvas, "SpeedX3Popup", "land_speed_x3", "land_free_ad", p, claimButton);
  ui::text(ui::node(w, *p, "Hint", {0.5f, 0.6f}, {0, 0}, {700, 200}), ">>>", 120, ui::hex(0x42a5f5));
  out.speed = &speed;
  auto& doubling = confirmPopup<FoodX2Popup>(w, canvas, "FoodX2Popup", "land_food_x2", "land_free_ad", p, claimButton);
  ui::text(ui::node(w, *p, "Hint", {0.5f, 0.6f}, {0, 0}, {700, 200}), "x2", 140, ui::hex(0xef5350));
  out.doubling = &doubling;
  out.nestPopups = BuildNestPopups(w, canvas);

  // The trip to the safari: one of its three buttons shows, on the same spot.
  GameObject* tp = nullptr;
  auto& teleport = popupShell<TeleportSafariPopup>(w, canvas, "TeleportSafariPopup", "land_safari", tp);
  auto& picture = ui::node(w, *tp, "Portal", {0.5f, 0.58f}, {0, 0}, {280, 280});
  ui::image(picture, ui::hex(0x8e7cc3), 140);
  ui::image(ui::node(w, picture, "Swirl", {0.5f, 0.5f}, {0, 0}, {190, 190}), ui::hex(0x80cbc4), 95);
  ui::image(ui::node(w, picture, "Core", {0.5f, 0.5f}, {0, 0}, {90, 90}), ui::hex(0xffffff, 0.9f), 45);
  const vec2 payAt{0.5f, 0.18f}, paySize{480, 160};
  auto& free = captionedButton(w, *tp, "TeleportFree", payAt, {0, 0}, paySize, ui::hex(0x4caf50),
                               "land_teleport_free", 66);
  // The label is made from the popup's own constant, so the price shown here follows a change of
  // TELEPORT_PRICE.
  auto& payMoney = button(w, *tp, "TeleportWithMoney", payAt, {0, 0}, paySize, ui::hex(0xffb300),
                       std::to_string(TeleportSafariPopup::TELEPORT_PRICE), 72);
  auto& ads = captionedButton(w, *tp, "TeleportWithAds", payAt, {0, 0}, paySize, ui::hex(0x4caf50), "land_free_ad", 60);
  auto& tpClose = button(w, *tp, "CloseButton", {1.0f, 1.0f}, {-30, -30}, {110, 110}, ui::hex(0xe85d75), "X", 60);
  MarkBackKey(tpClose.gameObject());
  teleport.Connect({&ads, &payMoney, &free, &tpClose});
  teleport.gameObject().setActive(false);
  out.teleport = &teleport;

  // The chests after the finish and the offer of an attach item picked up on the road.
  const ChestPopups chestPopups = BuildChestPopups(w, canvas, ShippedChestSettings());
  out.chests = chestPopups.chests;
  out.collected = chestPopups.collected;

  // The braces fill the first eight links by position. Several of them are buttons, so swapping
  // two members of that struct would cross-wire them and still compile.
  EndgameHUDController::Links hl{&stickNode, &panel, &block, &map, &mapButton, &completeButton, &x3, &plain};
  hl.rewardpopup = chestPopups.chests;
  hl.skinCollectedPopup = chestPopups.collected;
  hl.runner = &runner;
  hud.Connect(hl);
  return out;
}


// The nests of one island on their places, in catalogue order. On the first island
// they stand beside the middle path, their areas on it; on the others on the nest
// places, their areas toward the path. The last nest with a trainer on islands 1..4
// raises the next island when its trainer is beaten.
std::vector<PetNestController*> buildNests(World& w, GameObject& ground, int island, const LandSettings& set,
                                           EndgameController& controller) {
  std::vector<PetNestController*> out;
  // Null catalogue entries are dropped here, so the loops below need no test for them. The place
  // in this list also picks the spot: the first nest of an island gets the first spot.
  std::vector<std::shared_ptr<NestSO>> here;
  for (const auto& nest : GameConfigsSO::Instance().nestDatas)
    if (nest && nest->land == island) here.push_back(nest);
  struct Spot {
    vec3 position;
    float facing;
  };
  const Spot firstIsland[] = {{vec3(-4.2f, 0, -4.6f), 90.0f}, {vec3(4.2f, 0, 2.9f), -90.0f}};
  const Spot others[] = {{vec3(-6.5f, 0, -3.0f), 90.0f}, {vec3(6.5f, 0, -3.0f), -90.0f}, {vec3(0, 0, 6.5f), 180.0f}};
  // Island 3 uses just the first two of `others` and leaves the far middle place empty; islands 2,
  // 4 and 5 use all three. The count must not exceed the arrays above, because k < spots is the
  // only bound on the index.
  const std::size_t spots = island == 1 ? 2 : (island == 3 ? 2 : 3);
  // Index of the nest whose trainer raises the next island, or -1 for none. Only nests that get a
  // spot are considered: with trainers at 0, 2 and 3 and three spots the answer is 2, since nest 3
  // is not built and its trainer could not be beaten. Island 5 has no next island.
  int raiser = -1;
  if (island <= 4)
    for (std::size_t k = 0; k < here.size() && k < spots; ++k)
      if (here[k]->trainerSO) raiser = static_cast<int>(k);
  for (std::size_t k = 0; k < here.size(); ++k) {
    if (k >= spots) {
      engine::Log::warnf("EndgameLand: island {} has room for {} nests; nest \"{}\" is not built", island, spots,
                         here[k]->id);
      continue;
    }
    NestPlacement place;
    place.nest = here[k];
    const Spot& spot = island == 1 ? firstIsland[k] : others[k];
    place.position = spot.position;
    place.facing = spot.facing;
    place.areaTime = set.areaTime;
    place.hasUnlockIsland = static_cast<int>(k) == raiser;
    if (place.hasUnlockIsland) {
      // The callback holds a Ref instead of a pointer and tests it when the fight is won, so it
      // does nothing if the controller is gone by then. The island number is captured by value:
      // the raiser on island 2 calls UnlockLand(3).
      engine::Ref<EndgameController> ctrl(&controller);
      const int next = island + 1;
      place.onPlayerWinFighting = [ctrl, next] {
        if (auto* c = ctrl.get()) c->UnlockLand(next);
      };
    }
    out.push_back(&BuildPetNest(w, ground, place));
  }
  return out;
}

}  // namespace

// The front edge of island 1 lies at z = 0, and each further island is one island plus one bridge
// along. With an island of 24 and a bridge of 8, for example, the centres would be at 12, 44, 76,
// 108 and 140.
engine::vec3 IslandCentre(int island) {
  return vec3(0.0f, 0.0f, kIslandSize * 0.5f + static_cast<float>(island - 1) * (kIslandSize + kBridgeLength));
}

// The order inside matters: pet progress loads before any nest is built, the screen comes before
// the islands that link its popups, and the controller is connected after the islands, the safari
// and the hints. The runner gains a movement component and a child collider, so a second call with
// the same runner would add both again.
LandSetup BuildEndgameLand(World& w, GameObject* parent, PlayerController& runner, const LandSetupOptions& opt) {
  LandSetup out;
  // The pets' progress, once per build of the main scene; the nests read and save it.
  if (opt.loadPets) GameConfigsSO::Instance().LoadAllDragonDatas();
  auto& root = w.create("EndgameLand", parent);
  out.root = &root;
  root.addComponent<EndgameTimeCounter>();
  auto& controller = root.addComponent<EndgameController>();

  // The runner's walk, on the object that carries its body, and a solid collider that
  // the fences stop (on only while walking).
  GameObject& walker = runner.gameObject();
  auto& movement = walker.addComponent<EndgamePlayerMovement>();
  auto& solid = w.create("WalkCollider", &walker);
  // Radius 1 at height 1, so the sphere touches the ground. As a child of the walker it moves
  // along with it.
  solid.addComponent<engine::Volume>().asSphere(1.0f, vec3(0, 1.0f, -0.6f));
  // Under the main scene's root, so a battle loaded over it hides the land's controls too.
  Hud hud = buildHud(w, parent, runner, opt);
  out.hud = hud.controller;
  out.stick = hud.stick;
  out.hudRoot = hud.root;
  out.buyPopup = hud.buy;
  out.exchangePopup = hud.exchange;
  out.speedPopup = hud.speed;
  out.doublingPopup = hud.doubling;
  EndgamePlayerMovement::Links ml;
  ml.joystick = hud.stick;
  ml.playerAnimation = &runner.Parts().playerAnimation;
  ml.playerRigidBody = &runner.Parts().cartRigidBody;
  ml.bodyCollider = solid.getComponent<engine::Volume>();
  const LandSettings& set = opt.settings;
  ml.movementStep = set.movementStep;
  ml.buffMovementStep = set.buffMovementStep;
  ml.rotationStep = set.rotationStep;
  out.movement = &movement;
  runner.SetEndgameMovement(movement);

  auto& cameras = w.create("LandCameras", &root);
  auto& endgameCamera = cameras.addComponent<engine::VirtualCamera>();
  endgameCamera.lens.fov = 50.0f;
  endgameCamera.priority = 10;
  cameras.setActive(false);
  // The settings name the stick's camera, and the match is made against this object's name, so
  // renaming the object breaks it. Without a match gameCamera is left unset and the land is still
  // built.
  if (set.stickCamera == cameras.name()) ml.gameCamera = &cameras;
  else engine::Log::warnf("EndgameLand: no camera \"{}\" for the stick; it steers in the land's own axes",
                          set.stickCamera);
  movement.Connect(ml);
  // Off after the build: it has to be enabled before the stick can move the cart.
  movement.setEnabled(false);

  // An alias for out.areas. It also records the pads of shops that end up hidden and those of both
  // portals.
  std::vector<BaseInteraction*>& areas = out.areas;
  // The caller may supply its own places through opt.pets; otherwise the settings shared by the
  // whole process are used.
  const LandPetsSettings& petPlaces = opt.pets ? *opt.pets : ShippedLandPetsSettings();
  out.petUnlockPopup = &BuildPetUnlockPopup(w, *hud.root);
  std::set<int> roaming;  // pets placed so far
  // Filled piece by piece down this function and handed over once by controller.Connect(cl), so a
  // new link has to be set before that call.
  EndgameController::Links cl;
  cl.endgameCamera = &endgameCamera;
  cl.endgameHUD = hud.controller;
  cl.movement = &movement;
  cl.transactionTime = set.transactionTime;
  cl.instantUpgradePopup = hud.nestPopups.instantUpgradePopup;
  cl.eggUnlockPopup = hud.nestPopups.eggUnlockPopup;

  // These carry parts out of the island loop: the finish ring from island 1, the portal and its
  // return point from island 3. They are connected after it, when the safari land and its arrival
  // point exist.
  engine::Image* finishRingOut = nullptr;
  PortalParts toParts;
  TeleToSafariPortal* toPortal = nullptr;
  GameObject* islandReturn = nullptr;
  for (int n = 1; n <= 5; ++n) {
    const vec3 centre = IslandCentre(n);
    // While this island is down, the gap toward it in the previous island's fence is closed.
    GameObject* gate = nullptr;
    // The gate hangs from the land's root and not from island n, so it can stay solid while that
    // island is hidden. It fills the bridge-wide gap in the back fence of island n - 1, without a
    // drawn rail, and goes to the EndgameLand of island n.
    if (n > 1)
      gate = &wall(w, root, "Gate", IslandCentre(n - 1) + vec3(0, 0, kIslandSize * 0.5f),
                   vec3(kBridgeWidth, 1, kWallThickness), false);
    auto& island = w.create("Land" + std::to_string(n), &root);
    island.transform().setLocalPosition(centre);
    auto& ground = w.create("Ground", &island);
    islandFloor(w, ground, kGrass[n - 1]);
    // Island 1 has no opening toward the track and island 5 none at its back; each fence between
    // two islands has one.
    fenceIsland(w, ground, n > 1, n < 5);
    trees(w, ground, n);
    // The path through the island's middle, and the bridge from the previous one.
    engine::spawnPrimitive(w, &ground, "Path", "box", vec3(0, 0.01f, 0), vec3(4.0f, 0.02f, kIslandSize - 2.0f), kPath);
    if (n > 1) {
      // The middle of the gap in front of this island. The bridge is 1 longer than the gap, so it
      // overlaps both islands by 0.5, and its top lies at y = 0, level with the floors. It belongs
      // to this island's ground and therefore comes and goes with it.
      const float z = -kIslandSize * 0.5f - kBridgeLength * 0.5f;
      engine::spawnPrimitive(w, &ground, "Bridge", "box", vec3(0, -0.3f, z),
                             vec3(kBridgeWidth, 0.6f, kBridgeLength + 1.0f), kWood);
      wall(w, ground, "BridgeLeft", vec3(-kBridgeWidth * 0.5f, 0, z), vec3(0.4f, 1, kBridgeLength + 1.0f));
      wall(w, ground, "BridgeRight", vec3(kBridgeWidth * 0.5f, 0, z), vec3(0.4f, 1, kBridgeLength + 1.0f));
    }
    auto& land = island.addComponent<EndgameLand>();
    EndgameLand::Links ll;
    ll.landsTransform = &island;
    ll.gateWhileDown = gate;
    auto& shops = island.addComponent<EndgameShopController>();
    EndgameShopController::Links sl;
    // A shop whose popup the screen lacks gets none, and stays hidden.
    sl.buyItemPopup = set.HasPopup("ShopBuyItem") ? hud.buy : nullptr;
    sl.exchangeFoodPopup = set.HasPopup("ShopExchangeItem") ? hud.exchange : nullptr;
    sl.speedX3Popup = set.HasPopup("ShopSpeed") ? hud.speed : nullptr;
    sl.foodX2Popup = set.HasPopup("Shopx2Fruit") ? hud.doubling : nullptr;
    sl.teleportSafariPopup = set.HasPopup("TeleportSafariPopup") ? hud.teleport : nullptr;

    if (n == 1) {
      // The buy shop along the left fence, the exchange shop along the right one,
      // speed and doubling near the finish pad at the far end. Island 1 is the only
      // one with room for them in this layout.
      const Color kinds[kShopKinds] = {ItemKindColor(kShopKindOrder[0]), ItemKindColor(kShopKindOrder[1]),
                                       ItemKindColor(kShopKindOrder[2]), ItemKindColor(kShopKindOrder[3]),
                                       ItemKindColor(kShopKindOrder[4])};
      auto& buyGroup = w.create("ShopBuyItem", &island);
      stand(w, buyGroup, vec3(-10.5f, 0, -3.0f), ui::hex(0xef5350), 90.0f);
      ShopBuyItem::Links bl;
      bl.interacableCanvas = &buyGroup;
      // The pad, its colour and kShopKindOrder share the index k, so all three must keep one
      // order. The first pad stands at z = -9 and each next one 3 further, which leaves 0.8
      // between pads 2.2 wide.
      for (int k = 0; k < kShopKinds; ++k)
        bl.areas[k] = &area(w, buyGroup, "BuyArea", vec3(-7.5f, 0, -9.0f + 3.0f * k), kinds[k], set.areaTime, areas);
      auto& buyAt = w.create("ShopPosition", &buyGroup);
      buyAt.transform().setLocalPosition(vec3(-10.5f, 1.4f, -3.0f));
      bl.shopPosition = &buyAt;
      auto& buy = buyGroup.addComponent<ShopBuyItem>();
      buy.Connect(bl);
      // A shop the settings leave out is still built, then hidden and kept out of the controller's
      // list. Its pointers in `out` and its pads in `areas` stay filled. The other three shops on
      // this island follow the same pattern.
      if (set.HasShop(1, "ShopBuyItem")) sl.shopBuyItems.push_back(&buy);
      else buyGroup.setActive(false);
      out.buyShop = &buy;

      auto& exGroup = w.create("ShopExchangeItem", &island);
      stand(w, exGroup, vec3(10.5f, 0, -3.0f), ui::hex(0x42a5f5), -90.0f);
      ShopExchangeItem::Links el;
      el.interacableCanvas = &exGroup;
      for (int k = 0; k < kShopKinds; ++k)
        el.areas[k] = &area(w, exGroup, "ExchangeArea", vec3(7.5f, 0, -9.0f + 3.0f * k), kinds[k], set.areaTime, areas);
      auto& exAt = w.create("ShopTransform", &exGroup);
      exAt.transform().setLocalPosition(vec3(10.5f, 1.4f, -3.0f));
      el.shopTransform = &exAt;
      auto& exchange = exGroup.addComponent<ShopExchangeItem>();
      exchange.Connect(el);
      if (set.HasShop(1, "ShopExchangeItem")) sl.shopExchangeItem.push_back(&exchange);
      else exGroup.setActive(false);
      out.exchangeShop = &exchange;
      for (int k = 0; k < kShopKinds; ++k) out.exchangeAreas[static_cast<std::size_t>(k)] = el.areas[k];

      auto& speedGroup = w.create("ShopSpeed", &island);
      stand(w, speedGroup, vec3(-7.0f, 0, 9.5f), ui::hex(0xffca28), 180.0f);
      auto& speed = speedGroup.addComponent<ShopSpeed>();
      speed.Connect({&speedGroup, &area(w, speedGroup, "SpeedArea", vec3(-7.0f, 0, 6.5f), ui::hex(0xffca28),
                                        set.areaTime, areas),
                     &movement});
      if (set.HasShop(1, "ShopSpeed")) sl.shopSpeeds.push_back(&speed);
      else speedGroup.setActive(false);
      out.speedShop = &speed;

      auto& dblGroup = w.create("Shopx2Fruit", &island);
      stand(w, dblGroup, vec3(7.0f, 0, 9.5f), ui::hex(0xab47bc), 180.0f);
      auto& dbl = dblGroup.addComponent<Shopx2Fruit>();
      // Kept in `out` as well, because the bot is linked to this same pad later.
      out.doublingArea = &area(w, dblGroup, "X2FruitArea", vec3(7.0f, 0, 6.5f), ui::hex(0xab47bc), set.areaTime, areas);
      dbl.Connect({&dblGroup, out.doublingArea});
      if (set.HasShop(1, "Shopx2Fruit")) sl.shopx2Fruits.push_back(&dbl);
      else dblGroup.setActive(false);
      out.doublingShop = &dbl;

      // The lucky wheel in the free front corner right of the path, facing the arrival.
      out.wheel = BuildLuckyWheelStation(w, island, *hud.root, vec3(4.6f, 0, -7.5f), 0.0f, opt.luckyWheel,
                                         set.areaTime, areas);
      sl.luckySpin = out.wheel.spin;
      sl.luckyWheelPopup = out.wheel.offerPopup;

      // The finish: a chequered pad under a golden arch at the far end.
      auto& finishObj = w.create("FinishArea", &island);
      finishObj.transform().setLocalPosition(vec3(0, 0, 9.0f));
      // Sixteen tiles of size 1 with centres from -1.5 to 1.5 cover -2 to 2 both ways, the same
      // square as the trigger below. The colour alternates with the parity of i + j.
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          engine::spawnPrimitive(w, &finishObj, "Tile", "box", vec3(-1.5f + i, 0.03f, -1.5f + j), vec3(1, 0.06f, 1),
                                 (i + j) % 2 ? ui::hex(0xffffff) : ui::hex(0x3b2a5c));
      engine::spawnPrimitive(w, &finishObj, "ArchL", "cylinder", vec3(-2.6f, 2.0f, 0), vec3(0.45f, 4.0f, 0.45f), kGold);
      engine::spawnPrimitive(w, &finishObj, "ArchR", "cylinder", vec3(2.6f, 2.0f, 0), vec3(0.45f, 4.0f, 0.45f), kGold);
      engine::spawnPrimitive(w, &finishObj, "ArchTop", "rounded_box", vec3(0, 4.1f, 0), vec3(6.0f, 0.7f, 0.7f), kGold);
      engine::Image& finishRing = groundRing(w, finishObj, vec3(0.0f), 5.6f, kGold);
      finishObj.addComponent<engine::Volume>().asBox(vec3(4.0f, 3.0f, 4.0f), vec3(0, 1.5f, 0)).setTrigger(true);
      // Connected after the loop, because the finish is hidden again when the settings name no
      // finish area at all.
      auto& finish = finishObj.addComponent<FinishLevelInteraction>();
      out.finish = &finish;
      ll.finishArea = &finish;

      auto& entry = w.create("EndgameEntryPoint", &island);
      // On the middle path, 3 inside the front edge, so the cart starts clear of the wall there.
      entry.transform().setLocalPosition(vec3(0, 0, -kIslandSize * 0.5f + 3.0f));
      cl.endgameEntryPoint = &entry;
      cl.confettiStartEndgameParticles1 = &confetti(w, island, "ConfettiStart1", vec3(-4, 0.5f, -8));
      cl.confettiStartEndgameParticles2 = &confetti(w, island, "ConfettiStart2", vec3(4, 0.5f, -8));
      cl.confettiParticles = &confetti(w, island, "ConfettiFinish", vec3(0, 0.5f, 9.0f));
      finishRingOut = &finishRing;
    } else {
      // The nests stand on their places (built below); island 3 has the portal to the
      // safari in its free corner, facing back along the island; the middle path stays
      // open to island 4.
      if (n == 3 && set.HasShop(3, "TeleToSafariPortal")) {
        // The only lockable portal of the land, so it gets both looks. Without this shop toPortal
        // stays null, and the code that connects the portal later is skipped.
        toParts = portalWithArea(w, ground, "TeleToSafariPortal", vec3(-7.5f, 0, 8.5f), 180.0f, kPortalGlow, true,
                                 set.areaTime, areas);
        toPortal = &toParts.root->addComponent<TeleToSafariPortal>();
        sl.safariPortal.push_back(toPortal);
        // Back from the safari: on the path, facing away from the portal's pad.
        islandReturn = &arrival(w, ground, "SafariReturnPoint", vec3(0, 0, 3.5f), 180.0f);
      } else if (n == 3) {
        portal(w, ground, vec3(0, 0, 8.0f), kPortalGlow);
      }
      // As far back as it is high, so the view looks down at 45 degrees. The index is n - 2
      // because island 1 has no camera of its own: island 2 fills slot 0 and island 5 slot 3.
      const vec3 camPos = centre + vec3(0, 24, -24);
      cl.landCameras[static_cast<std::size_t>(n - 2)] =
          &landCamera(w, root, ("Land" + std::to_string(n) + "Camera").c_str(), camPos, centre, 20);
    }
    shops.Connect(sl);
    ll.endgameShopController = &shops;
    auto& nests = island.addComponent<EndgamePetNestController>();
    EndgamePetNestController::Links nl;
    nl.dragonNests = buildNests(w, island, n, set, controller);
    nl.instantUpgradePopup = hud.nestPopups.instantUpgradePopup;
    nl.eggUnlockPopup = hud.nestPopups.eggUnlockPopup;
    // Gathered in island order for the hints and the bot. The follower nest is not in this list;
    // both users add it themselves.
    for (PetNestController* nest : nl.dragonNests) out.nests.push_back(nest);
    nests.Connect(nl);
    cl.nestControllers[static_cast<std::size_t>(n - 1)] = &nests;
    // A number outside 1..5 matches no pass of the loop, so no follower nest is built; the later
    // uses of out.followNest test for that.
    if (n == petPlaces.followNest.island) {
      out.followNest = &BuildFollowNest(w, island, petPlaces.followNest, set.areaTime, runner);
      cl.petFollowNestController = out.followNest;
    }
    // The set of placed pets is shared by these calls, which run from island 1 to 5 and then the
    // safari. A pet listed for both island 4 and island 2 therefore stands on island 2, whatever
    // the order in the file, and the safari comes last.
    ll.endgameMobsController = &BuildLandMobs(w, island, n, petPlaces, out.petUnlockPopup, roaming);
    out.mobs[static_cast<std::size_t>(n - 1)] = ll.endgameMobsController;
    for (auto& p : ll.endgameMobsController->Pets()) out.roamingPets.push_back(p.get());
    // Last in the pass, when the shops, the mobs and, on island 1, the finish are all in `ll`.
    land.Connect(ll);
    out.lands[static_cast<std::size_t>(n - 1)] = &land;
    cl.lands[static_cast<std::size_t>(n - 1)] = &land;

  }

  // The safari land, away to the side and fenced all round: only the portals lead
  // there and back.
  auto& safariRoot = w.create("SafariLand", &root);
  // Set 90 to the side of the row of islands and level with island 3, the one that holds the
  // portal to it.
  safariRoot.transform().setLocalPosition(vec3(90.0f, 0.0f, IslandCentre(3).z));
  auto& safariGround = w.create("Ground", &safariRoot);
  islandFloor(w, safariGround, kSand);
  fenceIsland(w, safariGround, false, false);
  safariScenery(w, safariGround);
  // Its pad lies at z = -9.5 + 2.4 = -7.1 and the arrival point at -1.5, so a trip ends 5.6 away
  // from the pad that leads back. It has no locked look.
  PortalParts backParts = portalWithArea(w, safariGround, "TeleBackSafariPortal", vec3(0, 0, -9.5f), 0.0f,
                                         kSafariGlow, false, set.areaTime, areas);
  // Into the safari: on its trail, facing into the land, clear of the portal's pad.
  GameObject& safariArrival = arrival(w, safariGround, "SafariArrivalPoint", vec3(0, 0, -1.5f), 0.0f);
  auto& back = backParts.root->addComponent<TeleBackSafariPortal>();
  // Placed on the land's root and not on safariRoot, so it can go on working while the safari's
  // own objects are inactive.
  auto& safari = root.addComponent<EndgameSafariLand>();
  out.safariMobs = &BuildLandMobs(w, safariRoot, 0, petPlaces, out.petUnlockPopup, roaming);
  for (auto& p : out.safariMobs->Pets()) out.roamingPets.push_back(p.get());
  // Both trip callbacks go through this Ref and test it first, so a trip that ends after the
  // component is gone calls nothing.
  engine::Ref<EndgameSafariLand> safariRef(&safari);
  // The portals are wired crosswise: each one's destination is the arrival point near the other,
  // while the effects are its own. This one leads to the path of island 3 and ends the safari; the
  // other leads to the safari trail and starts it.
  back.Connect({backParts.interacableCanvas, backParts.area,
                {islandReturn, backParts.effect, backParts.effectEnd, &movement, [safariRef] {
                   if (auto* l = safariRef.get()) l->EndSafari();
                 }}});
  if (toPortal)
    toPortal->Connect({toParts.lockCanvas, toParts.interacableCanvas, toParts.area,
                       {&safariArrival, toParts.effect, toParts.effectEnd, &movement, [safariRef] {
                          if (auto* l = safariRef.get()) l->StartSafari();
                        }}});
  safari.Connect({&safariRoot, out.safariMobs, &back});
  out.safari = &safari;
  out.safariPortal = toPortal;
  out.backPortal = &back;
  out.teleportPopup = hud.teleport;
  cl.safariLand = &safari;

  // The high-ground view over every island.
  cl.inspectLandCamera = &landCamera(w, root, "InspectLandCamera", vec3(0, 70, -40), IslandCentre(3), 30);

  // The hints for a new player, over the areas they teach.
  {
    LandTutorialTargets tt;
    // The follower nest goes first because a hint stands at the first of its targets that is
    // shown. While its feed pad shows, the feeding hint prefers it to the pads of the other nests.
    std::vector<PetNestController*> nests;
    if (out.followNest) nests.push_back(out.followNest);
    nests.insert(nests.end(), out.nests.begin(), out.nests.end());
    // A null area adds no target, so a nest lacking one of the pads needs no special case below.
    auto add = [](std::vector<GameObject*>& to, engine::Component* area) {
      if (area) to.push_back(&area->gameObject());
    };
    for (PetNestController* nest : nests) {
      add(tt.feed, nest->FoodArea());
      // The attack pad comes before the health pad of the same nest, so it is preferred when both
      // show.
      add(tt.upgrade, nest->AttackArea());
      add(tt.upgrade, nest->ArmorArea());
      add(tt.fight, nest->FightArea());
    }
    add(tt.finish, out.finish);
    if (engine::Button* complete = hud.controller->CompleteButton()) {
      // The button is a direct child of the canvas, so its parent is the canvas to draw the screen
      // hint on. Without a button both fields keep their defaults.
      tt.hudCanvas = complete->gameObject().parent();
      tt.completeButton = complete->gameObject().getComponent<engine::RectNode>();
    }
    tt.runner = &runner.gameObject();
    cl.endgameTutorials = BuildLandTutorials(w, root, tt).tutorials;
  }

  controller.Connect(cl);
  out.controller = &controller;
  // Clearing out.finish also keeps it from being connected below and from the bot. The hint
  // targets gathered above still hold the pad, but a target that is not shown is passed over.
  if (!set.AnyFinishArea() && out.finish) {
    engine::Log::warn("EndgameLand: no island has a finish area; the complete button ends the visit");
    out.finish->gameObject().setActive(false);
    out.finish = nullptr;
  }
  if (out.finish) {
    engine::Ref<EndgameController> ctrl(&controller);
    // The ring was made with the finish pad in the loop and is linked only here. The callback ends
    // the visit through the controller, if that still exists.
    out.finish->Connect({finishRingOut, set.finishTime, [ctrl] {
                           if (auto* c = ctrl.get()) c->FinishEndgameEvent();
                         }});
  }
  if (opt.autoplay) {
    auto& bot = root.addComponent<LandAutoplay>();
    LandAutoplay::Links bl;
    bl.controller = &controller;
    bl.movement = &movement;
    bl.buyShop = out.buyShop;
    // The buy shop is the first thing built that adds areas, and its pad for k = 0 is the first of
    // those, even when the shop itself is hidden. An area created before it would send the bot to
    // the wrong pad.
    bl.buyArea = out.buyShop ? areas.front() : nullptr;  // the meat area
    bl.buyPopup = hud.buy;
    bl.buyClaimButton = hud.buyClaim;
    bl.finish = out.finish;
    bl.nests = out.nests;
    // The follower nest is fed like the others: it is how the following pets level.
    if (out.followNest) bl.nests.push_back(out.followNest);
    bl.roamingPets = out.roamingPets;
    if (out.petUnlockPopup) bl.closeButtons.push_back(out.petUnlockPopup->CloseButton());
    if (hud.nestPopups.eggUnlockPopup) bl.closeButtons.push_back(hud.nestPopups.eggUnlockPopup->CloseButton());
    if (hud.teleport) bl.closeButtons.push_back(hud.teleport->CloseButton());
    bl.luckySpin = out.wheel.spin;
    bl.wheelOfferClaim = out.wheel.offerClaim;
    bl.wheelOfferClose = out.wheel.offerClose;
    bl.wheelPrizeClaim = out.wheel.prizeClaim;
    bl.chests = hud.chests;
    bl.collected = hud.collected;
    // A shop that is not on this land stays hidden: its areas never show, so the bot
    // never walks there.
    if (out.exchangeShop) {
      bl.exchangeAreas = out.exchangeAreas;
      bl.exchangePopup = hud.exchange;
      // The popup is tested before it is asked for its button; the pads are passed on either way.
      bl.exchangeClaim = hud.exchange ? hud.exchange->ClaimButton() : nullptr;
    }
    if (out.doublingShop) {
      bl.doublingArea = out.doublingArea;
      bl.doublingPopup = hud.doubling;
      bl.doublingClaim = hud.doubling ? hud.doubling->ClaimButton() : nullptr;
    }
    bot.Connect(bl);
    out.bot = &bot;
  }
  return out;
}

}  // namespace petloom
