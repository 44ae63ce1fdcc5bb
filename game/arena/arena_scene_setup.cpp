/*
 * Builds the arena's objects from primitives and UI nodes under one root placed far from the main
 * level. Small helpers make the views, scenery, buttons and panels, and BuildArenaScene calls them
 * and wires the results together. The order matters: the root is placed before the views aim at
 * world points, and the HUD is wired after both panels exist, because it takes references to their
 * buttons. The views, confetti, horn, panels and egg start switched off and wait for the flow to
 * switch them on. The board comes last, so its start press can reach the finished HUD.
 */
#include "game/arena/arena_scene_setup.h"

#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/arena/arena_scene_director.h"
#include "game/arena/arena_scene_entry.h"
#include "game/arena/auto_arena_hud_controller.h"
#include "game/arena/battle_camera_shaker.h"
#include "game/audio/audio_scene_setup.h"
#include "game/audio/dynamic_audio_auto_arena_effect.h"
#include "game/data/game_configs_so.h"
#include "game/endgame/complete_panel.h"
#include "game/endgame/land_settings.h"
#include "game/meta/desktop_keys.h"
#include "game/meta/key_focus_build.h"
#include "game/meta/key_target.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::vec3;
using engine::World;

// Far from the main level and the battle, so nothing of them shows behind the arena.
const vec3 kArenaOrigin{0.0f, 0.0f, 2000.0f};
constexpr int kHudSortingOrder = 40;

// The position is local to the parent, but the aim is a world point, so the target is given
// relative to the arena and kArenaOrigin is added. This holds as long as the parent already sits
// under the placed root. The view is returned inactive, since whichever view is active is the one
// the render camera follows; AutoArenaController switches between the two.
engine::VirtualCamera& view(World& w, GameObject& parent, const char* name, vec3 pos, vec3 target, float fov) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  o.transform().lookAt(kArenaOrigin + target);
  auto& v = o.addComponent<engine::VirtualCamera>();
  v.lens.fov = fov;
  v.noise.profile.amplitude = 0.08f;
  v.noise.profile.angleAmplitude = 0.5f;
  v.noise.profile.frequency = 7.0f;
  o.setActive(false);
  return v;
}

// A field in two halves (the player's near the camera in blue, the enemy's in red)
// on a sand ring, with a grass meadow, stands and trees around it.
void scenery(World& w, GameObject& arena) {
  // The flat layers sit at slightly different heights, from the meadow at -0.25 up to the middle
  // line at 0.03, so that overlapping surfaces do not flicker against each other. Keep them apart
  // when moving one.
  engine::spawnPrimitive(w, &arena, "Meadow", "plane", vec3(0, -0.25f, 0), vec3(120, 1, 120), ui::hex(0x74c05a));
  engine::spawnPrimitive(w, &arena, "SandRing", "cylinder", vec3(0, -0.15f, 0), vec3(19, 0.2f, 19),
                         ui::hex(0xe8d3a2));
  auto& field = engine::spawnPrimitive(w, &arena, "Field", "roundedbox", vec3(0, -0.05f, 0), vec3(12, 0.1f, 16),
                                       ui::hex(0x9ad07a));
  if (auto* r = field.getComponent<engine::ModelRenderer>()) r->castShadow = false;
  // Each half is centred 3.9 from the middle and is 7.4 deep, so it covers 0.2 to 7.6. That leaves
  // a strip of 0.4 between the halves, where the middle line (0.18 wide) lies. Negative z is the
  // player's side.
  engine::spawnPrimitive(w, &arena, "PlayerHalf", "box", vec3(0, 0.01f, -3.9f), vec3(11.2f, 0.02f, 7.4f),
                         ui::hex(0x6fb7ff, 0.55f));
  engine::spawnPrimitive(w, &arena, "EnemyHalf", "box", vec3(0, 0.01f, 3.9f), vec3(11.2f, 0.02f, 7.4f),
                         ui::hex(0xff7d88, 0.55f));
  engine::spawnPrimitive(w, &arena, "MidLine", "box", vec3(0, 0.03f, 0), vec3(11.6f, 0.03f, 0.18f),
                         ui::hex(0xffffff, 0.9f));
  engine::spawnPrimitive(w, &arena, "MidCircle", "cylinder", vec3(0, 0.025f, 0), vec3(2.4f, 0.02f, 2.4f),
                         ui::hex(0xffffff, 0.45f));
  // Corner posts with flags in the teams' colours.
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks the side and i < 2 picks the player's end: i = 0 gives (-6.3, -8.3)
    // and i = 3 gives (6.3, 8.3). The field is 12 by 16, so the posts stand 0.3 outside its
    // corners.
    const float x = (i % 2 ? 1.0f : -1.0f) * 6.3f, z = (i < 2 ? -1.0f : 1.0f) * 8.3f;
    engine::spawnPrimitive(w, &arena, "Post", "cylinder", vec3(x, 0.9f, z), vec3(0.22f, 1.8f, 0.22f),
                           ui::hex(0xfdf6e3));
    engine::spawnPrimitive(w, &arena, "Flag", "box", vec3(x + 0.35f, 1.55f, z), vec3(0.6f, 0.4f, 0.05f),
                           ui::hex(z < 0 ? 0x3d8bfd : 0xf25767));
  }
  // Stands and trees around the ring.
  for (int i = 0; i < 20; ++i) {
    // Twenty places, 18 degrees apart, on a circle of radius 13.5, starting at the enemy's end (a
    // = 0 is +z).
    const float a = 6.2831853f * static_cast<float>(i) / 20.0f;
    const vec3 at(std::sin(a) * 13.5f, 0, std::cos(a) * 13.5f);
    // Every fourth place is a tree, which makes 5 trees and 15 stands. The factor 7 and i % 3 only
    // vary the trees: i = 4 is at 72 degrees, gets an angle of 504 (the same as 144) and a scale
    // of 1.4. A stand is turned by its own angle instead, which keeps its long side along the
    // circle.
    if (i % 4 == 0)
      engine::spawnModel(w, &arena, "Tree", "tree", at, glm::degrees(a) * 7.0f, 1.3f + 0.1f * static_cast<float>(i % 3));
    else
      engine::spawnPrimitive(w, &arena, "Stand", "roundedbox", at + vec3(0, 0.6f, 0), vec3(2.6f, 1.2f, 1.3f),
                             ui::hex(i % 2 ? 0xf4d35e : 0xee964b), vec3(0, glm::degrees(a), 0), true);
  }
}

// The label is shown as given; a caption key, when there is one, is applied to the same text
// through ui::captioned. A caller whose text is set later passes labelOut to get hold of the Text,
// as the multiplied claim does.
engine::Button& button(World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                       unsigned rgb, std::string_view label, const char* caption = nullptr,
                       engine::Text** labelOut = nullptr, float textSize = 64.0f) {
  auto& o = ui::node(w, parent, name, anchor, pos, size);
  ui::image(o, ui::hex(rgb), size.y * 0.45f, true);
  auto& t = ui::text(ui::fill(w, o, "Label"), label, textSize, ui::hex(0xffffff), 5, ui::hex(0x2b2140));
  if (caption) ui::captioned(t, caption);
  if (labelOut) *labelOut = &t;
  return o.addComponent<engine::Button>();
}

// Returns the text, not the band behind it; a caller that needs the band takes the text object's
// parent.
engine::Text& title(World& w, GameObject& panel, const char* caption, unsigned rgb) {
  auto& band = ui::node(w, panel, "Title", {0.5f, 1.0f}, {0, -250}, {840, 190});
  ui::image(band, ui::hex(rgb), 70);
  return ui::captioned(ui::text(ui::fill(w, band, "Text"), "", 84, ui::hex(0xffffff), 6, ui::hex(0x3b1d5a)),
                       caption);
}

// Carries the parts of the win panel that the HUD has to be wired to. BuildArenaScene dereferences
// panel, claim and claimX3, so winPanel must fill them; the egg is passed on as a pointer.
struct WinPanel {
  CompletePanel* panel = nullptr;
  engine::Button* claim = nullptr;
  engine::Button* claimX3 = nullptr;
  GameObject* egg = nullptr;
};

// The land's complete panel, dressed for the arena: the title, the multiplier wheel,
// the multiplied claim over the plain one, and the egg of the win.
WinPanel winPanel(World& w, GameObject& canvas) {
  WinPanel out;
  auto& root = ui::fill(w, canvas, "WinPanel");
  ui::image(root, ui::hex(0x1b1035, 0.6f), 0, true);
  auto& titleText = title(w, root, "battle_you_win", 0xffb347);
  // The text fills a child node of the band, so its parent is the band. CompletePanel is linked to
  // the band, so that the backing and the words are handled as one.
  GameObject& titleBand = *titleText.gameObject().parent();

  const LandSettings wheelLook;  // the land's wheel: the same bands and swing
  auto& wheel = ui::node(w, root, "Wheel", {0.5f, 0.58f}, {0, 0}, {680, 680});
  const Color bands[5] = {ui::hex(0x66bb6a), ui::hex(0x42a5f5), ui::hex(0xef5350), ui::hex(0x42a5f5),
                          ui::hex(0x66bb6a)};
  // One wedge and one value label for each entry of wheelInfos. The colours repeat after five
  // entries, so a longer list still gets a colour for each band.
  for (std::size_t i = 0; i < wheelLook.wheelInfos.size(); ++i) {
    const WheelInfo& band = wheelLook.wheelInfos[i];
    auto& wedge = ui::fill(w, wheel, "Band");
    wedge.transform().setLocalEulerAngles(vec3(0, 0, band.lowerAngle - 90.0f));
    auto& img = ui::image(wedge, bands[i % 5], 340);
    img.fill = engine::FillMethod::Radial;
    // lowerAngle is the larger of the two angles; swapped, the fill would be negative. For
    // example, a band from 180 down to 150 is turned by 90, fills 30 / 360 = 0.083 of the circle,
    // and has its label at the middle angle, 165.
    img.fillAmount = (band.lowerAngle - band.upperAngle) / 360.0f;
    const float mid = glm::radians((band.lowerAngle + band.upperAngle) * 0.5f);
    // The label lies 235 from the hub along the middle angle, inside the wheel's radius of 340. At
    // 165 degrees that is about (-227, 61).
    auto& label = ui::node(w, wheel, "BandValue", {0.5f, 0.5f}, {std::cos(mid) * 235.0f, std::sin(mid) * 235.0f},
                           {140, 90});
    ui::text(label, "x" + std::to_string(band.wheelValue), 62, ui::hex(0xffffff), 5, ui::hex(0x3b2a5c));
  }
  ui::image(ui::node(w, wheel, "Hub", {0.5f, 0.5f}, {0, 0}, {120, 120}), ui::hex(0xffffff), 60);
  auto& pointer = ui::node(w, wheel, "WheelPointer", {0.5f, 0.5f}, {0, 0}, {34, 310});
  // With the pivot at the bottom centre, the pointer's foot stays on the hub and a rotation swings
  // its tip round the wheel. With a centred pivot it would spin about its own middle.
  pointer.getComponent<engine::RectNode>()->pivot = vec2(0.5f, 0.0f);
  ui::image(pointer, ui::hex(0x3b2a5c), 17);

  // The egg of the win, beside the wheel.
  auto& egg = ui::node(w, root, "Egg", {0.5f, 0.34f}, {0, 0}, {150, 190});
  ui::image(egg, ui::hex(0xfff3d6), 75);
  ui::image(ui::node(w, egg, "Spot", {0.35f, 0.62f}, {0, 0}, {40, 40}), ui::hex(0x8bd17c), 20);
  ui::image(ui::node(w, egg, "Spot", {0.66f, 0.4f}, {0, 0}, {52, 52}), ui::hex(0x7cb9ff), 26);
  ui::captioned(ui::text(ui::node(w, egg, "Caption", {0.5f, 0.0f}, {0, -40}, {400, 70}), "", 44,
                         ui::hex(0xffe082), 5, ui::hex(0x5d3a00)),
                "chest_new_pet");
  // Hidden until a win: the HUD shows it only when that win drew an egg. Spots and caption are its
  // children and hide with it.
  egg.setActive(false);
  out.egg = &egg;

  auto& claim = ui::node(w, root, "Claim", {0.5f, 0.16f}, {0, 0}, {1000, 420});
  engine::Text* x3Label = nullptr;
  // Created without words; its Text goes to the panel as textClaim below.
  out.claimX3 = &button(w, claim, "ButtonX3Claim", {0.5f, 0.72f}, {0, 0}, {620, 190}, 0x4caf50, "", nullptr, &x3Label,
                        70);
  auto& money = ui::text(ui::node(w, claim, "MoneyText", {0.5f, 1.0f}, {0, 40}, {600, 110}), "", 80,
                         ui::hex(0xffe082), 6, ui::hex(0x5d3a00));
  out.claim = &button(w, claim, "ButtonClaim", {0.5f, 0.2f}, {0, 0}, {380, 130}, 0x9e9e9e, "", "claim", nullptr, 56);
  // Escape takes the plain claim, as the land's finish does; Enter the multiplied one.
  MarkBackKey(out.claim->gameObject());
  out.claimX3->gameObject().addComponent<KeyTarget>().role = KeyTarget::Role::Primary;

  auto& panel = root.addComponent<CompletePanel>();
  CompletePanel::Links links;
  links.title = &titleBand;
  links.claim = &claim;
  links.textClaim = x3Label;
  links.moneyText = &money;
  links.wheelPointerTransform = &pointer;
  // The panel gets the same bands and swing the wedges were drawn from, so the value it reads off
  // the pointer agrees with the band the player sees. Change both together by way of wheelLook.
  links.wheelInfos = wheelLook.wheelInfos;
  links.swingFromAngle = wheelLook.swingFromAngle;
  links.swingToAngle = wheelLook.swingToAngle;
  links.swingTime = wheelLook.swingTime;
  panel.Connect(std::move(links));
  // The panel stays hidden until the HUD shows it, some time after the win.
  root.setActive(false);
  out.panel = &panel;
  return out;
}

// Returns the panel's root and hands its button back through retry, which the caller must pass on
// to the HUD: the button has no click action of its own yet.
GameObject& losePanel(World& w, GameObject& canvas, engine::Button*& retry) {
  auto& root = ui::fill(w, canvas, "LosePanel");
  ui::image(root, ui::hex(0x10142b, 0.62f), 0, true);
  title(w, root, "battle_you_lose", 0x7e8aa6);
  auto& face = ui::node(w, root, "Face", {0.5f, 0.55f}, {0, 0}, {360, 360});
  ui::image(face, ui::hex(0xb8c4dd), 180);
  ui::image(ui::node(w, face, "Eye", {0.33f, 0.6f}, {0, 0}, {46, 46}), ui::hex(0x2b2140), 23);
  ui::image(ui::node(w, face, "Eye", {0.67f, 0.6f}, {0, 0}, {46, 46}), ui::hex(0x2b2140), 23);
  ui::image(ui::node(w, face, "Mouth", {0.5f, 0.3f}, {0, 0}, {150, 26}), ui::hex(0x2b2140), 13);
  retry = &button(w, root, "ButtonRetry", {0.5f, 0.22f}, {0, 0}, {520, 170}, 0x42a5f5, "", "battle_replay");
  // The lose panel's one way on: Escape and Enter both set the arena up again.
  MarkBackKey(retry->gameObject());
  retry->gameObject().addComponent<KeyTarget>().role = KeyTarget::Role::Primary;
  root.setActive(false);
  return root;
}

// The sound object is returned switched off, with its source already routed through the arena's
// audio effect. Whoever receives it decides when it is switched on; the start horn goes to
// ArenaSceneDirector.
GameObject& soundObject(World& w, GameObject& parent, const char* name, const char* clip) {
  auto& o = w.create(name, &parent);
  auto& source = o.addComponent<engine::AudioSource>();
  source.setClip(clip);
  o.addComponent<DynamicAudioAutoArenaEffect>(source);
  o.setActive(false);
  return o;
}

}  // namespace

ArenaScene BuildArenaScene(World& w, const ArenaSceneOptions& options) {
  ArenaScene out;
  auto& root = w.create("AutoArena");
  // Must come before the views are made: they aim at world points around kArenaOrigin from
  // positions local to this root.
  root.transform().setLocalPosition(kArenaOrigin);
  out.root = &root;
  auto& arena = w.create("Arena", &root);
  scenery(w, arena);

  // The render camera follows the live view; portrait, looking down the board from
  // the player's side.
  auto& camObj = w.create("Arena Camera", &root);
  // Same position and field of view as the default view, which is the first one to go live.
  camObj.transform().setLocalPosition(vec3(0, 16.0f, -15.5f));
  auto& camera = camObj.addComponent<engine::Camera>();
  camera.isMain = true;
  camera.fov = 55.0f;
  // Going from one view to the other takes 0.6 s, which fits inside the 1 s between the start
  // press and the fighters walking.
  camObj.addComponent<engine::CameraBrain>().blendTime = 0.6f;
  auto& views = w.create("Views", &root);
  engine::VirtualCamera& defaultView =
      view(w, views, "DefaultCamera", vec3(0, 16.0f, -15.5f), vec3(0, 0, -1.2f), 55.0f);
  engine::VirtualCamera& fightView = view(w, views, "FightCamera", vec3(0, 12.5f, -13.0f), vec3(0, 0.6f, 0.6f), 52.0f);
  // The shaker sits on the fight view's own object, so it is inactive along with that view while
  // the line-up is arranged.
  auto& shaker = fightView.gameObject().addComponent<BattleCameraShaker>();
  shaker.Wire(BattleCameraShaker::Parts{fightView});
  out.defaultCamera = &defaultView;
  out.fightCamera = &fightView;
  out.shaker = &shaker;

  // The confetti of a win, over the enemy's half, with its cheer.
  auto& confetti = w.create("Confetti", &arena);
  confetti.transform().setLocalPosition(vec3(0, 1.0f, 2.0f));
  // Playing is tied to the object being enabled, so switching the confetti on is all a win has to
  // do. It must be switched off again before the next win, or there is no new enable to start it;
  // both Init methods do that.
  confetti.addComponent<engine::ParticleEffect>("confetti").setPlayOnEnable(true);
  auto& cheer = confetti.addComponent<engine::AudioSource>();
  cheer.setClip("pop");
  confetti.addComponent<DynamicAudioAutoArenaEffect>(cheer);
  confetti.setActive(false);
  out.confetti = &confetti;
  GameObject& horn = soundObject(w, root, "StartHorn", "whoosh");

  BuildAudioAutoArenaController(w, &root);

  // The screen.
  auto& canvas = ui::canvas(w, "AutoArenaHUD", kHudSortingOrder, &root);
  engine::Button& back = button(w, canvas, "ButtonBack", {0.0f, 1.0f}, {110, -150}, {150, 130}, 0x8b949e, "<");
  // The entry is looked up at each press instead of being captured, because it belongs to the main
  // scene. With no entry the press does nothing, for instance when the arena was built on its own.
  back.onClick.add([] {
    if (ArenaSceneEntry* entry = ArenaSceneEntry::Current()) entry->Close();
  });
  MarkBackKey(back.gameObject());
  out.backButton = &back.gameObject();
  // The main scene's keys sleep with the gameplay it hides, so the arena reads its own.
  w.create("DesktopKeys", &root).addComponent<DesktopKeys>().Connect({nullptr, &BuildKeyFocus(w, &root)});
  const WinPanel win = winPanel(w, canvas);
  engine::Button* retry = nullptr;
  GameObject& lose = losePanel(w, canvas, retry);
  out.winPanel = win.panel;
  out.losePanel = &lose;

  auto& hud = canvas.addComponent<AutoArenaHUDController>();
  // The references here are made by dereferencing what winPanel and losePanel filled in, so both
  // must have run. The HUD adds its click listeners to the three buttons in this call.
  hud.Wire(AutoArenaHUDController::Parts{*win.panel, lose, *win.claim, *win.claimX3, *retry,
                                         GameConfigsSO::Instance(), win.egg, &confetti});
  out.hud = &hud;

  root.addComponent<ArenaSceneDirector>().Wire(ArenaSceneDirector::Parts{defaultView, fightView, back.gameObject(), &horn});

  // ---- The board is built here (fighters, slots, palette, its start button). ----
  if (options.buildBoard) {
    auto& board = w.create("Board", &root);
    // The callback is kept by the board's code, so it holds a checked reference: once the HUD is
    // gone, a press does nothing.
    engine::Ref<AutoArenaHUDController> hudRef(&hud);
    // This is a local that is gone when BuildArenaScene returns, so buildBoard has to copy
    // whatever it wants to keep, onStartPressed included.
    ArenaBoardPlace place;
    place.mainCamera = &camera;
    place.uiParent = &canvas;
    place.onStartPressed = [hudRef] {
      if (auto* h = hudRef.get()) h->OnButtonStart();
    };
    place.autoplay = options.autoplay;
    place.defaultCamera = &defaultView;
    place.fightCamera = &fightView;
    options.buildBoard(w, board, place);
    out.hasBoard = true;
  }
  // The pointers in the result refer to objects the world holds; they say nothing about lifetime
  // and must not be used after the arena is unloaded.
  return out;
}

}  // namespace petloom
