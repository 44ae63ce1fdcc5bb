/*
 * Assembles a nest as a tree of world objects and wires it to one controller. BuildPetNest makes
 * the yard, an empty pet holder and the trainer figure, lays out five pads, gives each an
 * interaction component, and adds a close-up camera, a gain label and an opening burst. The
 * controller, plain or follower, is added last and gets pointers to those pieces through its
 * Links, so they have to exist before its Connect runs. The areas and the trainer are left
 * inactive at the end.
 */
#include "game/endgame/nest_scene_setup.h"

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/physics/volume.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"
#include "game/data/nest_so.h"
#include "game/data/trainer_so.h"
#include "game/endgame/attribute_effect.h"
#include "game/endgame/feed_interactions.h"
#include "game/endgame/pet_follow_nest_controller.h"
#include "game/endgame/pet_nest_controller.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::vec3;

// A world-space panel lying on the ground (or standing, when upright).
GameObject& panel(engine::World& w, GameObject& parent, const char* name, vec3 pos, float width, bool upright) {
  // The panel is 400 by 400 units scaled by width / 400: a board 1.6 metres wide gets 0.004 metres
  // per unit, so text of size 70 comes out about 0.28 metres high.
  auto& o = ui::worldPanel(w, parent, name, {400.0f, 400.0f}, width / 400.0f, 0);
  o.transform().setLocalPosition(pos);
  // A quarter turn about x lays the panel flat, as the pads' rings need; the boards keep zero
  // rotation and stand.
  o.transform().setLocalEulerAngles(upright ? vec3(0, 0, 0) : vec3(90, 0, 0));
  return o;
}

constexpr float kBoardWidth = 1.6f;   // metres across an area's board
// With the row of areas 4.2 in front of the nest, the boards stand at 4.2 - 2.2 = 2.0, just clear
// of the yard, whose radius is 1.8.
constexpr float kBoardOffset = 2.2f;  // from the pad's centre toward the nest
constexpr float kBoardHeight = 1.0f;  // the board's middle above the ground
constexpr float kPetScale = 1.3f;

// Borrowed pointers to the pieces of one area that are wired up later: ring goes to its
// interaction, volume to the feeding display, and canvas is the standing board that takes the
// counters and captions.
struct Pad {
  GameObject* root = nullptr;
  engine::Image* ring = nullptr;
  engine::Volume* volume = nullptr;
  GameObject* canvas = nullptr;
};

Pad pad(engine::World& w, GameObject& parent, const char* name, vec3 pos, Color color) {
  Pad p;
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  engine::spawnPrimitive(w, &o, "Pad", "cylinder", vec3(0, 0.04f, 0), vec3(2.2f, 0.08f, 2.2f), color);
  // The ring panel is 2.9 across against the pad's 2.2, so about 0.35 metres of it shows on each
  // side of the disc. Its images use radius 200 on a 400 unit panel, which makes them round.
  auto& c = panel(w, o, "Ring", vec3(0, 0.06f, 0), 2.9f, false);
  ui::image(ui::fill(w, c, "Track", 0), Color(1, 1, 1, 0.35f), 200);
  auto& ring = ui::image(ui::fill(w, c, "Fill", 0), color, 200);
  ring.fill = engine::FillMethod::Radial;
  ring.fillAmount = 0.0f;
  // The contact box is a little smaller than the pad, so a cart on one pad does not
  // also touch its neighbour.
  p.volume = &o.addComponent<engine::Volume>().asBox(vec3(1.7f, 3.0f, 1.7f), vec3(0, 1.5f, 0)).setTrigger(true);
  p.root = &o;
  p.ring = &ring;
  // The board stands low on the nest's side of the pad, beside the path the cart walks
  // rather than over it.
  p.canvas = &panel(w, o, "Board", vec3(0, kBoardHeight, -kBoardOffset), kBoardWidth, true);
  return p;
}

// The y is an anchor given as a fraction of the board's 400 units. The food rows at 0.8, 0.55 and
// 0.3 are therefore 100 units apart, enough for text of size 70 although the 110 high boxes
// overlap slightly.
engine::Text& counterText(engine::World& w, GameObject& board, const char* name, float y) {
  return ui::text(ui::node(w, board, name, {0.5f, y}, {0, 0}, {400, 110}), "", 70, ui::hex(0xffffff), 5,
                  ui::hex(0x3b2a5c));
}

// Takes the same y as its counter, so the mark lands at the right end of that row; it starts
// hidden.
GameObject& tick(engine::World& w, GameObject& board, float y) {
  auto& t = ui::node(w, board, "Tick", {0.9f, y}, {0, 0}, {60, 60});
  ui::image(t, ui::hex(0x66bb6a), 30);
  t.setActive(false);
  return t;
}

// Makes the part shared by the food, health and attack areas: a hidden "Complete" caption, the
// pad's trigger volume and a bar that fills sideways from 0. The egg and fight areas get none of
// this.
FeedDisplayInteraction::DisplayLinks display(engine::World& w, const Pad& p) {
  auto& done = ui::node(w, *p.canvas, "Complete", {0.5f, 0.5f}, {0, 0}, {300, 300});
  ui::captioned(ui::text(done, "", 120, ui::hex(0xffd54f), 6, ui::hex(0x3b2a5c)), "nest_max");
  done.setActive(false);
  auto& bar = ui::node(w, *p.canvas, "Progress", {0.5f, 0.05f}, {0, 0}, {360, 40});
  auto& fill = ui::image(bar, ui::hex(0x66bb6a), 20);
  fill.fill = engine::FillMethod::Horizontal;
  fill.fillAmount = 0.0f;
  return {&done, p.volume, &fill};
}

// A person from primitives in the trainer's colours.
GameObject& trainerFigure(engine::World& w, GameObject& parent, vec3 pos, const TrainerSO* trainer) {
  // Without a trainer the figure takes the colours of a default-made TrainerSO. That object lives
  // only until this function returns, so no reference to t may be kept beyond it.
  const TrainerSO fallback;
  const TrainerSO& t = trainer ? *trainer : fallback;
  auto& o = w.create("Trainer", &parent);
  o.transform().setLocalPosition(pos);
  // Parts are placed by their centres: legs 1.2 high at 0.6 reach the ground, the body spans 1.05
  // to 2.05 and so overlaps them by 0.15, and the head's lowest point meets the body's top at
  // 2.05.
  engine::spawnPrimitive(w, &o, "Legs", "capsule", vec3(0, 0.6f, 0), vec3(0.7f, 1.2f, 0.5f), t.clothColor2);
  engine::spawnPrimitive(w, &o, "Body", "rounded_box", vec3(0, 1.55f, 0), vec3(1.0f, 1.0f, 0.6f), t.clothColor1);
  engine::spawnPrimitive(w, &o, "Head", "sphere", vec3(0, 2.4f, 0), vec3(0.7f), ui::hex(0xf2c9a0));
  engine::spawnPrimitive(w, &o, "Hair", "sphere", vec3(0, 2.62f, -0.05f), vec3(0.74f, 0.45f, 0.74f), t.hairColor);
  engine::spawnPrimitive(w, &o, "Cap", "cylinder", vec3(0, 2.8f, 0.1f), vec3(0.8f, 0.15f, 0.9f), t.clothColor1);
  return o;
}

}  // namespace

PetNestController& BuildPetNest(engine::World& w, GameObject& island, const NestPlacement& place) {
  auto& root = w.create("PetNest", &island);
  // Everything below hangs under root in local coordinates, so the position and facing set here
  // move and turn the yard, areas, boards and camera together.
  root.transform().setLocalPosition(place.position);
  root.transform().setLocalEulerAngles(vec3(0, place.facing, 0));
  // The yard fits between the path and the shop pads along the fence on the first island.
  engine::spawnPrimitive(w, &root, "Ground", "cylinder", vec3(0, 0.05f, 0), vec3(3.6f, 0.1f, 3.6f), ui::hex(0xf0d58c));
  engine::spawnPrimitive(w, &root, "Habitat", "torus", vec3(0, 0.25f, 0), vec3(3.1f, 0.6f, 3.1f), ui::hex(0x9a6a3e));
  auto& holder = w.create("PetHolder", &root);
  // The pet stands a little larger than life in its yard, so that it reads beside its
  // trainer and the boards from the land's camera.
  holder.transform().setLocalScale(vec3(kPetScale));
  // A placement without a nest is tolerated here: the trainer stays null, the figure gets default
  // colours, and the controller is still linked with a null nestSO.
  const TrainerSO* trainer = place.nest ? place.nest->trainerSO.get() : nullptr;
  auto& figure = trainerFigure(w, root, vec3(0, 0, 0), trainer);

  auto& areas = w.create("Interactions", &root);
  const float row = 4.2f;  // the areas stand in a row in front of the pet
  // The side pads stand 2.5 metres from the middle, so contact boxes 1.7 wide leave a gap of 0.8.
  // The three middle pads have identical boxes: if two were active together, one cart would touch
  // both.
  const Pad food = pad(w, areas, "FeedArea", vec3(0, 0, row), ui::hex(0xff8a65));
  const Pad armor = pad(w, areas, "HealthArea", vec3(-2.5f, 0, row), ui::hex(0xe57373));
  const Pad attack = pad(w, areas, "AttackArea", vec3(2.5f, 0, row), ui::hex(0xffd54f));
  const Pad egg = pad(w, areas, "EggArea", vec3(0, 0, row), ui::hex(0xba68c8));
  const Pad fight = pad(w, areas, "FightArea", vec3(0, 0, row), ui::hex(0x5c6bc0));

  auto& feed = food.root->addComponent<FeedFoodInteraction>();
  // The order matters: three counters (meat, pig, fish), then three ticks in the same order, each
  // at its counter's height.
  feed.Connect({&counterText(w, *food.canvas, "Meat", 0.8f), &counterText(w, *food.canvas, "Pig", 0.55f),
                &counterText(w, *food.canvas, "Fish", 0.3f), &tick(w, *food.canvas, 0.8f),
                &tick(w, *food.canvas, 0.55f), &tick(w, *food.canvas, 0.3f)});
  feed.ConnectDisplay(display(w, food));
  auto& health = armor.root->addComponent<FeedArmorPieceInteraction>();
  health.Connect({&counterText(w, *armor.canvas, "Pieces", 0.6f)});
  health.ConnectDisplay(display(w, armor));
  auto& power = attack.root->addComponent<FeedAttackPieceInteraction>();
  power.Connect({&counterText(w, *attack.canvas, "Pieces", 0.6f)});
  power.ConnectDisplay(display(w, attack));
  auto& eggArea = egg.root->addComponent<UnlockEggInteraction>();
  // The countdown stands on the egg's board but is handed to the nest controller through Links,
  // not to the egg's interaction.
  engine::Text& timeLeft = counterText(w, *egg.canvas, "TimeLeft", 0.6f);
  timeLeft.fontSize = 60.0f;  // its words are longer than a count: every language fits at this size
  auto& fightArea = fight.root->addComponent<FightInteraction>();
  ui::captioned(ui::text(ui::node(w, *fight.canvas, "Label", {0.5f, 0.6f}, {0, 0}, {400, 140}), "", 100,
                     ui::hex(0xffffff), 6, ui::hex(0x283593)),
            "nest_fight");
  // Gives each area the ring of its own pad and the shared areaTime; the casts bring five
  // different types into one list. The fight ring is the final else, so a sixth area added to the
  // list without its own test would silently drive the fight pad's ring.
  for (BaseInteraction* a : {static_cast<BaseInteraction*>(&feed), static_cast<BaseInteraction*>(&health),
                             static_cast<BaseInteraction*>(&power), static_cast<BaseInteraction*>(&eggArea),
                             static_cast<BaseInteraction*>(&fightArea)})
    a->Connect({a == &feed ? food.ring : a == &health ? armor.ring : a == &power ? attack.ring
                : a == &eggArea ? egg.ring : fight.ring,
                place.areaTime});

  auto& camObj = w.create("NestCloseUp", &root);
  camObj.transform().setLocalPosition(vec3(0, 6.0f, 9.0f));
  // The target is a world position while the camera's place is local to root, so root must be
  // placed and turned, and the camera moved, before this line.
  camObj.transform().lookAt(root.transform().position() + vec3(0, 1.5f, 0));
  auto& cam = camObj.addComponent<engine::VirtualCamera>();
  cam.lens.fov = 45.0f;
  cam.priority = 40;
  camObj.setActive(false);
  auto& block = w.create("BlockCanvas", &root);
  block.setActive(false);
  auto& attribute = w.create("AttributeTransform", &root);
  attribute.transform().setLocalPosition(vec3(0, 3.5f, 0));
  // The nest's own gain label, kept idle under its node between celebrations.
  auto& labelNode = w.create("GainLabel", &root);
  auto& labelPanel = ui::worldPanel(w, labelNode, "AttributeBonus", {420.0f, 150.0f}, 1.8f / 420.0f, 2);
  auto& labelText = ui::text(ui::fill(w, labelPanel, "Text"), "", 120, ui::hex(0xffffff), 8, ui::hex(0x3b2a5c));
  auto& label = labelPanel.addComponent<AttributeEffect>();
  label.Connect({&labelText, nullptr, 1.2f});
  label.InitItemToPool(&labelNode, {}, {});
  // The burst when the egg opens.
  auto& unlockObj = w.create("UnlockEffect", &root);
  unlockObj.transform().setLocalPosition(vec3(0, 1.2f, 0));
  auto& unlock = unlockObj.addComponent<engine::ParticleEffect>(std::string("unlock"));
  // Without this the burst would play when the object is enabled instead of waiting to be started.
  unlock.setPlayOnEnable(false);

  // Both branches give a reference to the base class, so a follower nest's component is used in
  // place, not copied, and the wiring below is the same for both kinds.
  PetNestController& nest =
      place.followerNest ? root.addComponent<PetFollowNestController>() : root.addComponent<PetNestController>();
  PetNestController::Links l;
  l.nestSO = place.nest;
  l.trainerGO = &figure;
  l.CMVCam = &cam;
  l.petHolder = &holder;
  l.feedingDelayTime = place.feedingDelayTime;
  l.hasUnlockIsland = place.hasUnlockIsland;
  l.hasDelayInspect = place.hasDelayInspect;
  l.attributeTransform = &attribute;
  l.blockCanvas = &block;
  l.interacableCanvasHolder = &areas;
  l.unlockEggInteraction = &eggArea;
  l.feedInteraction = &feed;
  l.attackInteraction = &power;
  l.armorInteraction = &health;
  l.fightInteraction = &fightArea;
  l.timeLeftText = &timeLeft;
  l.onPlayerWinFighting = place.onPlayerWinFighting;
  l.unlockEffect = &unlock;
  l.attributeLabel = &label;
  // A food pass that ran out of items may offer the level-up.
  engine::Ref<PetNestController> self(&nest);
  // The callback is stored in the nest itself and holds a checked Ref instead of a plain
  // reference, so a call that comes after the nest is gone does nothing.
  l.onPlayerOutOfItem = [self] {
    if (auto* n = self.get()) n->StartInstantUpgrade();
  };
  nest.Connect(std::move(l));
  // Only the parent node is switched off; the five pads stay active beneath it, so showing this
  // node shows each pad that has not been hidden separately.
  areas.setActive(false);
  figure.setActive(false);
  return nest;
}

}  // namespace petloom
