/*
 * Builds the objects of the runner track in code from primitives and models, and registers the
 * builders as named templates. A module slot holds a road for each PlaneType, the fixed objects of
 * the left half, the right half and the whole road, a jump pad, and holders for items and
 * monsters. Everything optional is built once and switched off, with a Ref to it stored in the
 * controllers, so showing a module is a matter of switching parts on. Each fixed object and jump
 * pad passes through decorate, where outside code can add behaviour. Pickups and monsters get
 * templates of their own, one for each enum value.
 */
#include "game/runner/module_templates.h"

#include <cmath>
#include <string>

#include "engine/math/mathf.h"
#include "engine/path/path_asset.h"
#include "engine/path/spline_path.h"
#include "engine/physics/volume.h"
#include "engine/render/color_parse.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/runner/module_controller.h"

namespace petloom {
namespace {

using engine::Color;
using engine::GameObject;
using engine::quat;
using engine::vec3;
using engine::World;

// The one decorator shared by every slot. Being a static inside a function, it is created on first
// use and so is ready however early it is set.
FixedObjectDecorator& decorator() {
  static FixedObjectDecorator d;
  return d;
}

Color hex(unsigned rgb, float a = 1.0f) { return engine::hexColor(rgb, a); }

GameObject& node(World& w, GameObject* parent, const std::string& name, vec3 pos = vec3(0.0f)) {
  auto& o = w.create(name, parent);
  o.transform().setLocalPosition(pos);
  return o;
}

GameObject& block(World& w, GameObject* parent, const char* name, const char* mesh, vec3 pos, vec3 size, Color color,
                  vec3 euler = vec3(0.0f), bool shadow = true) {
  return engine::spawnPrimitive(w, parent, name, mesh, pos, size, color, euler, shadow);
}

GameObject& model(World& w, GameObject* parent, const char* name, const char* modelName, vec3 pos, float scale = 1.0f,
                  float yaw = 0.0f) {
  return engine::spawnModel(w, parent, name, modelName, pos, yaw, scale);
}

// The volume goes on the object passed, so it follows that object's movement. Which node receives
// it decides whether the contact area moves with an animated part or stays put.
engine::Volume& triggerBox(GameObject& o, vec3 size, vec3 center) {
  return o.addComponent<engine::Volume>().asBox(size, center).setTrigger(true);
}

// Looks only: a steady turn about one local axis.
struct TemplateSpin : engine::Component {
  vec3 axis{0, 1, 0};
  float degreesPerSecond = 120.0f;
  void update() override {
    // Scaled by frame time, so the speed does not depend on the frame rate: 120 degrees per second
    // is a full turn in 3 seconds. The turn is multiplied on the right, which keeps the axis
    // local.
    const float a = glm::radians(degreesPerSecond * engine::Time::deltaTime());
    transform().setLocalRotation(transform().localRotation() * glm::angleAxis(a, axis));
  }
};

// Looks only: a back-and-forth swing or slide.
struct TemplateSwing : engine::Component {
  vec3 axis{0, 0, 1};
  float amplitude = 60.0f;  // degrees, or units when sliding
  float period = 2.0f;
  bool slide = false;
  float phase = 0.0f;
  vec3 base{0.0f};
  // The slide is centred on the position held when start runs. Later changes to the local position
  // are overwritten by update.
  void start() override { base = transform().localPosition(); }
  void update() override {
    phase += engine::Time::deltaTime();
    // phase counts seconds and period is the time of one full cycle, so it must not be 0. With the
    // defaults the angle is 60 degrees at 0.5 s, 0 at 1 s and -60 at 1.5 s.
    const float s = std::sin(phase * 6.2831853f / period) * amplitude;
    // Swinging replaces the whole local rotation, so a swinging node cannot hold a tilt of its
    // own; that belongs on a parent or child.
    if (slide) transform().setLocalPosition(base + axis * s);
    else transform().setLocalRotation(glm::angleAxis(glm::radians(s), axis));
  }
};

// The tag is set before the decorator runs, so the decorator can already see it. Without a
// decorator the object keeps its tag and trigger only.
void decorate(std::string_view role, std::string_view group, GameObject& o) {
  o.setTag(std::string(role));
  if (auto& d = decorator()) d(role, group, o);
}

// --- road ---

// Surface, edges and ground laid along one path shape, in the path's local space.
void buildRoad(World& w, GameObject& pathObj, const engine::PathCurve& curve, bool straight) {
  // One box is enough for a straight road; other shapes are approximated by 15 short flat pieces.
  const int pieces = straight ? 1 : 15;
  const float len = curve.length();
  const float step = len / static_cast<float>(pieces);
  for (int i = 0; i < pieces; ++i) {
    // Samples the middle of each piece. On a curve 45 long the step is 3, so the centres lie at
    // 1.5, 4.5 and so on up to 43.5.
    const float d = step * (static_cast<float>(i) + 0.5f);
    const vec3 fwd = glm::normalize(curve.tangentAt(d));
    const vec3 right = glm::normalize(glm::cross(curve.up(), fwd));
    auto& seg = w.create("RoadPiece", &pathObj);
    seg.transform().setLocalPosition(curve.pointAt(d));
    seg.transform().setLocalRotation(engine::mathf::lookRotation(fwd, glm::cross(fwd, right)));
    // Pieces of a bent road are 0.35 longer than their step so that neighbours overlap; at exact
    // length, wedge-shaped gaps would open on the outer side of the bend.
    const float pieceLen = step + (straight ? 0.0f : 0.35f);
    // The heights stack without overlap: the ground's top is at -0.1, where the surface begins,
    // and the surface's top is at 0, the height of the path itself.
    block(w, &seg, "Ground", "box", vec3(0, -0.35f, 0), vec3(34, 0.5f, pieceLen), hex(i % 2 ? 0x86d45f : 0x7cc957),
          vec3(0.0f), false);
    block(w, &seg, "Surface", "box", vec3(0, -0.05f, 0), vec3(kRoadWidth, 0.1f, pieceLen),
          hex(i % 2 ? 0xf7e2b5 : 0xf3d9a4), vec3(0.0f), false);
    // Offset by half its own width of 0.5, so its inner face lines up with the border of the
    // surface and takes nothing from the road.
    block(w, &seg, "EdgeLeft", "rounded_box", vec3(-kRoadWidth * 0.5f - 0.25f, 0.2f, 0), vec3(0.5f, 0.5f, pieceLen),
          hex(0xff8fb1), vec3(0.0f), false);
    block(w, &seg, "EdgeRight", "rounded_box", vec3(kRoadWidth * 0.5f + 0.25f, 0.2f, 0),
          vec3(0.5f, 0.5f, pieceLen), hex(0xff8fb1), vec3(0.0f), false);
  }
  // Dashes down the middle of straight roads read speed.
  if (straight)
    for (int k = 0; k < 9; ++k)
      block(w, &pathObj, "Dash", "box", vec3(0, 0.01f, 2.5f + k * 5.0f), vec3(0.25f, 0.02f, 2.0f), hex(0xe9b97a),
            vec3(0.0f), false);
}

// --- fixed objects ---

GameObject& gatePanel(World& w, GameObject* parent, const char* name, float width, unsigned color,
                      const char* icon) {
  // The root of the gate holds the trigger and the icon has its own node, so the icon can turn
  // without moving the contact box.
  auto& g = node(w, parent, name);
  block(w, &g, "PostLeft", "cylinder", vec3(-width * 0.5f, 1.2f, 0), vec3(0.22f, 2.4f, 0.22f), hex(0xffffff));
  block(w, &g, "PostRight", "cylinder", vec3(width * 0.5f, 1.2f, 0), vec3(0.22f, 2.4f, 0.22f), hex(0xffffff));
  block(w, &g, "Top", "rounded_box", vec3(0, 2.45f, 0), vec3(width + 0.4f, 0.3f, 0.3f), hex(color));
  auto& wall = block(w, &g, "Wall", "box", vec3(0, 1.2f, 0), vec3(width, 2.3f, 0.08f), hex(color, 0.45f),
                     vec3(0.0f), false);
  wall.setName("WallEffect");
  auto& iconNode = node(w, &g, "Icon", vec3(0, 1.3f, -0.1f));
  iconNode.addComponent<TemplateSpin>().degreesPerSecond = 90.0f;
  // Only "meat" and "sword" are told apart; any other name, such as the "heart" passed below,
  // draws the heart.
  if (std::string_view(icon) == "meat") {
    model(w, &iconNode, "Meat", "meat", vec3(0, -0.3f, 0), 1.3f);
  } else if (std::string_view(icon) == "sword") {
    block(w, &iconNode, "Blade", "box", vec3(0, 0.25f, 0), vec3(0.2f, 1.1f, 0.08f), hex(0xe8eef5));
    block(w, &iconNode, "Guard", "rounded_box", vec3(0, -0.35f, 0), vec3(0.7f, 0.15f, 0.15f), hex(0xffc933));
    block(w, &iconNode, "Grip", "cylinder", vec3(0, -0.6f, 0), vec3(0.14f, 0.4f, 0.14f), hex(0x8a4b2a));
  } else {
    block(w, &iconNode, "LobeL", "sphere", vec3(-0.22f, 0.15f, 0), vec3(0.5f), hex(0xff4d6d));
    block(w, &iconNode, "LobeR", "sphere", vec3(0.22f, 0.15f, 0), vec3(0.5f), hex(0xff4d6d));
    // Turned by 180 degrees about x so that the cone's point faces down and closes the heart below
    // the two lobes.
    block(w, &iconNode, "Tip", "cone", vec3(0, -0.22f, 0), vec3(0.62f, 0.55f, 0.3f), hex(0xff4d6d), vec3(180, 0, 0));
  }
  triggerBox(g, vec3(width, 2.4f, 0.6f), vec3(0, 1.2f, 0));
  return g;
}

// One half (4 wide) of the road's fixed objects, centred on the half.
void buildHalfGroup(World& w, GameObject& half, StaticObjectGroup& g, std::string_view group) {
  // Finishes one object: it is decorated while still active, then hidden, then linked into the
  // group. Each one starts hidden, so a half shows nothing until one is switched on.
  auto prep = [&](GameObject& o, std::string_view role, engine::Ref<GameObject>& slot) {
    decorate(role, group, o);
    o.setActive(false);
    slot.reset(&o);
  };
  {
    auto& o = model(w, &half, "Barrier", "barrier", vec3(0), 1.3f);
    triggerBox(o, vec3(2.8f, 1.2f, 0.5f), vec3(0, 0.6f, 0));
    prep(o, "Barrier", g.barrier);
  }
  {
    auto& o = node(w, &half, "SpinBarrier");
    block(w, &o, "Pole", "cylinder", vec3(0, 0.6f, 0), vec3(0.3f, 1.2f, 0.3f), hex(0xffffff));
    auto& arm = node(w, &o, "Arm", vec3(0, 0.9f, 0));
    // Only the arm turns. The trigger below is on the root, so the contact area stays 3.2 wide and
    // 0.6 deep at every angle of the bar.
    arm.addComponent<TemplateSpin>();
    block(w, &arm, "Bar", "rounded_box", vec3(0), vec3(3.2f, 0.3f, 0.3f), hex(0xff7a45));
    triggerBox(o, vec3(3.2f, 1.2f, 0.6f), vec3(0, 0.6f, 0));
    prep(o, "SpinBarrier", g.spinBarrier);
  }
  {
    auto& o = node(w, &half, "Pillar");
    block(w, &o, "Column", "cylinder", vec3(0, 1.5f, 0), vec3(1.2f, 3.0f, 1.2f), hex(0xb39ddb));
    block(w, &o, "Cap", "rounded_box", vec3(0, 3.1f, 0), vec3(1.6f, 0.3f, 1.6f), hex(0x9575cd));
    triggerBox(o, vec3(1.2f, 3.0f, 1.2f), vec3(0, 1.5f, 0));
    prep(o, "Pillar", g.pillar);
  }
  {
    auto& o = node(w, &half, "Barrier2");
    block(w, &o, "Wall", "rounded_box", vec3(0, 0.45f, 0), vec3(3.2f, 0.9f, 0.6f), hex(0x4fc3f7));
    block(w, &o, "Stripe", "box", vec3(0, 0.45f, -0.31f), vec3(3.0f, 0.2f, 0.02f), hex(0xffffff), vec3(0.0f), false);
    triggerBox(o, vec3(3.2f, 0.9f, 0.6f), vec3(0, 0.45f, 0));
    prep(o, "Barrier2", g.barrier2);
  }
  {
    auto& o = node(w, &half, "Hammer");
    block(w, &o, "Frame", "box", vec3(0, 3.2f, 0), vec3(0.3f, 0.3f, 0.3f), hex(0x8d6e63));
    // The pivot is at the top of the frame, so the head hangs 2.6 below it. At rest the head's
    // centre is 0.6 above the road; at the full 60 degrees it is 1.9 high and about 2.25 to the
    // side.
    auto& swing = node(w, &o, "Swing", vec3(0, 3.2f, 0));
    swing.addComponent<TemplateSwing>();
    block(w, &swing, "Handle", "cylinder", vec3(0, -1.3f, 0), vec3(0.18f, 2.4f, 0.18f), hex(0x8d6e63));
    block(w, &swing, "Head", "rounded_box", vec3(0, -2.6f, 0), vec3(1.4f, 0.8f, 0.8f), hex(0xff5252));
    // The contact box rides on the swinging head, so the hammer only hits where it is.
    auto& hit = node(w, &swing, "HeadHit", vec3(0, -2.6f, 0));
    triggerBox(hit, vec3(1.5f, 0.9f, 0.9f), vec3(0));
    prep(o, "Hammer", g.hammer);
  }
  {
    auto& o = node(w, &half, "PunchGlove");
    auto& slide = node(w, &o, "Punch", vec3(0, 0.9f, 0));
    // Slides along x by 1 unit to each side, with a full cycle in 1.2 seconds, so the glove is
    // furthest out 0.3 seconds after starting.
    auto& sw = slide.addComponent<TemplateSwing>();
    sw.slide = true;
    sw.axis = vec3(1, 0, 0);
    sw.amplitude = 1.0f;
    sw.period = 1.2f;
    block(w, &slide, "Glove", "sphere", vec3(0), vec3(0.9f), hex(0xe53935));
    block(w, &slide, "Cuff", "cylinder", vec3(0.55f, 0, 0), vec3(0.5f, 0.3f, 0.5f), hex(0xffffff), vec3(0, 0, 90));
    // The contact box slides with the glove.
    triggerBox(slide, vec3(1.3f, 1.0f, 0.9f), vec3(0.15f, 0, 0));
    prep(o, "PunchGlove", g.punchGlove);
  }
  // At 3.8 wide in a half of 4, the trigger boxes of a left and a right gate stay 0.2 apart.
  prep(gatePanel(w, &half, "GateFood", 3.8f, 0x66bb6a, "meat"), "GateFood", g.gateFood);
  prep(gatePanel(w, &half, "GateDamage", 3.8f, 0xef5350, "sword"), "GateDamage", g.gateDamage);
  prep(gatePanel(w, &half, "GateHealth", 3.8f, 0x42a5f5, "heart"), "GateHealth", g.gateHealth);
}

// Same scheme as the half groups, but for objects spanning the whole road, and the decorator gets
// "AllRoad" as the group.
void buildAllRoadGroup(World& w, GameObject& all, StaticObjectGroupAllRoad& g) {
  auto prep = [&](GameObject& o, std::string_view role, engine::Ref<GameObject>& slot) {
    decorate(role, "AllRoad", o);
    o.setActive(false);
    slot.reset(&o);
  };
  {
    auto& holder = node(w, &all, "SawHolder");
    block(w, &holder, "Rail", "box", vec3(0, 0.05f, 0), vec3(kRoadWidth, 0.1f, 0.4f), hex(0x78909c), vec3(0.0f),
          false);
    // Sliding and spinning are split over two nodes: the saw slides and carries the trigger, while
    // the disc inside it spins. With both on one node the contact box would turn along with the
    // blade.
    auto& saw = node(w, &holder, "Saw", vec3(0, 0.9f, 0));
    auto& slide = saw.addComponent<TemplateSwing>();
    slide.slide = true;
    slide.axis = vec3(1, 0, 0);
    // The centre moves 3 units to each side and the blade has a radius of 0.9, so it reaches 3.9
    // from the middle, not counting the teeth.
    slide.amplitude = 3.0f;
    slide.period = 2.0f;
    auto& disc = node(w, &saw, "Disc");
    auto& spin = disc.addComponent<TemplateSpin>();
    spin.axis = vec3(0, 0, 1);
    spin.degreesPerSecond = 540.0f;
    block(w, &disc, "Blade", "cylinder", vec3(0), vec3(1.8f, 0.12f, 1.8f), hex(0xcfd8dc), vec3(90, 0, 0));
    // Eight teeth, one every 45 degrees (0.785 radians), each turned to point outwards. For k = 0
    // the tooth is at (0.95, 0) and turned by -90 degrees, from up to +x; for k = 2 it is at the
    // top with no turn.
    for (int k = 0; k < 8; ++k)
      block(w, &disc, "Tooth", "cone", vec3(std::cos(k * 0.785f) * 0.95f, std::sin(k * 0.785f) * 0.95f, 0),
            vec3(0.25f, 0.35f, 0.1f), hex(0xeceff1), vec3(0, 0, k * 45.0f - 90.0f));
    triggerBox(saw, vec3(1.8f, 1.8f, 0.4f), vec3(0));
    // The saw is decorated as well as its holder, because the trigger is on the saw while the
    // holder is the node switched on and off. A decorator therefore gets two calls for this
    // obstacle.
    decorate("Saw", "AllRoad", saw);
    g.saw.reset(&saw);
    prep(holder, "SawHolder", g.sawHolder);
  }
  {
    auto& o = node(w, &all, "BarrierChop");
    block(w, &o, "PostLeft", "cylinder", vec3(-4.2f, 1.4f, 0), vec3(0.3f, 2.8f, 0.3f), hex(0xffffff));
    block(w, &o, "PostRight", "cylinder", vec3(4.2f, 1.4f, 0), vec3(0.3f, 2.8f, 0.3f), hex(0xffffff));
    auto& swing = node(w, &o, "Blade", vec3(0, 2.8f, 0));
    auto& s = swing.addComponent<TemplateSwing>();
    // Turning about x swings the bar along the road, not across it. It hangs 1.6 below the pivot,
    // so its centre rises from 1.2 to about 1.77 at 50 degrees.
    s.axis = vec3(1, 0, 0);
    s.amplitude = 50.0f;
    s.period = 1.6f;
    block(w, &swing, "Bar", "rounded_box", vec3(0, -1.6f, 0), vec3(kRoadWidth, 0.6f, 0.3f), hex(0xffb300));
    // Sits on the root and so does not swing: the contact area spans the road between heights 0.2
    // and 1.4 wherever the bar is.
    triggerBox(o, vec3(kRoadWidth, 1.2f, 0.8f), vec3(0, 0.8f, 0));
    prep(o, "BarrierChop", g.barrierChop);
  }
  {
    auto& o = node(w, &all, "BarrierSpin");
    block(w, &o, "Hub", "cylinder", vec3(0, 0.6f, 0), vec3(0.6f, 1.2f, 0.6f), hex(0xffffff));
    auto& arm = node(w, &o, "Arm", vec3(0, 0.8f, 0));
    // A slower turn than the half-road version, 4 seconds for a full circle, and again only the
    // arm moves while the trigger stays still.
    arm.addComponent<TemplateSpin>().degreesPerSecond = 90.0f;
    block(w, &arm, "Bar", "rounded_box", vec3(0), vec3(kRoadWidth - 0.4f, 0.35f, 0.35f), hex(0xab47bc));
    triggerBox(o, vec3(kRoadWidth, 1.2f, 1.0f), vec3(0, 0.6f, 0));
    prep(o, "BarrierSpin", g.barrierSpin);
  }
  prep(gatePanel(w, &all, "GateFood", kRoadWidth, 0x66bb6a, "meat"), "GateFood", g.gateFood);
  // The role here is "GateWeapon", while the matching half-road gate uses "GateDamage". A
  // decorator that treats them alike has to know both names.
  prep(gatePanel(w, &all, "GateWeapon", kRoadWidth, 0xef5350, "sword"), "GateWeapon", g.gateWeapon);
  prep(gatePanel(w, &all, "GateHealth", kRoadWidth, 0x42a5f5, "heart"), "GateHealth", g.gateHealth);
}

// Builds a complete slot and wires its parts to the ModuleController on the root. The result
// matches what ResetModule leaves behind: a straight road, with the fixed objects and the jump pad
// hidden.
GameObject& buildModuleSlot(World& w, GameObject* parent) {
  auto& root = w.create("ModuleSlot", parent);
  auto& slot = root.addComponent<ModuleController>();

  auto& paths = node(w, &root, "Paths");
  auto& planes = paths.addComponent<PlaneController>();
  // The roads of all shapes are built up front. The enum value is also the index into
  // planeDirection, so the enum has to stay contiguous from 0.
  for (std::size_t t = 0; t < EnumCount<PlaneType>(); ++t) {
    const auto type = static_cast<PlaneType>(t);
    const std::string_view asset = type == PlaneType::None ? "Straight" : EnumToString(type);
    auto& p = node(w, &paths, std::string("Path") + std::string(EnumToString(type)));
    // The path component comes before the road, since buildRoad lays its pieces along the curve
    // that this component provides.
    auto& path = p.addComponent<engine::SplinePath>(asset);
    buildRoad(w, p, path.curve(), type == PlaneType::Straight || type == PlaneType::None);
    planes.planeDirection[t].reset(&path);
    // Exactly one road starts active. currentPathType is set below to the same shape, and the two
    // must agree.
    p.setActive(type == PlaneType::Straight);
  }
  planes.currentPathType = PlaneType::Straight;
  slot.pathController.reset(&planes);

  auto& partObj = node(w, &root, "StaticObjectPart1");
  auto& part = partObj.addComponent<StaticObjectPart>();
  // A quarter of the road width from the middle is the centre of a half, so objects in a group can
  // be built around x = 0.
  auto& left = node(w, &partObj, "Left", vec3(-kRoadWidth * 0.25f, 0, 0));
  auto& right = node(w, &partObj, "Right", vec3(kRoadWidth * 0.25f, 0, 0));
  auto& all = node(w, &partObj, "AllRoad");
  buildHalfGroup(w, left, part.staticGroupLeft, "Left");
  buildHalfGroup(w, right, part.staticGroupRight, "Right");
  buildAllRoadGroup(w, all, part.staticGroupAllRoad);
  part.groupLeftNode.reset(&left);
  part.groupRightNode.reset(&right);
  part.groupAllRoadNode.reset(&all);
  // Hides the whole part on top of the hiding of each object; ModuleController::Init switches it
  // on before calling Setup.
  partObj.setActive(false);
  slot.staticObjectPart1.reset(&part);

  auto& pad = node(w, &root, "JumpPad");
  block(w, &pad, "Ramp", "box", vec3(0, 0.35f, 0), vec3(3.2f, 0.15f, 2.6f), hex(0xffd54f), vec3(-15, 0, 0));
  block(w, &pad, "Arrow", "cone", vec3(0, 0.55f, 0.2f), vec3(0.9f, 0.9f, 0.2f), hex(0xff6f00), vec3(75, 0, 0));
  triggerBox(pad, vec3(3.2f, 1.0f, 2.6f), vec3(0, 0.5f, 0));
  // The jump pad belongs to no side, so its group is empty. As with the fixed objects, it is
  // decorated before it is hidden.
  decorate("JumpPad", "", pad);
  pad.setActive(false);
  slot.jumpPad.reset(&pad);

  auto& items = node(w, &root, "Items");
  auto& dyn = items.addComponent<DynamicObjectsController>();
  // The controller's own node doubles as the holder for the placed items; the monsters below are
  // arranged in the same way.
  dyn.dynamicObjectHolder.reset(&items);
  slot.dynamicObjectsController.reset(&dyn);

  auto& monsters = node(w, &root, "Monsters");
  auto& mon = monsters.addComponent<MonsterOnRoadController>();
  mon.dynamicObjectHolder.reset(&monsters);
  slot.monsterOnRoadController.reset(&mon);
  return root;
}

// --- placeholder pool items ---

struct PickupLook {
  DynamicObjectType key;
  const char* model;   // nullptr: built from primitives below
  float radius;
  bool spin;
};

// The look for both upgrade pieces: an orange gem with a spike for attack, a blue gem with a white
// bar for health. The bar sits at z = 0.36, just outside the gem's radius of 0.35, as it would
// otherwise be hidden inside.
void buildPieceLook(World& w, GameObject& o, bool attack) {
  auto& look = node(w, &o, "Look", vec3(0, 0.7f, 0));
  look.addComponent<TemplateSpin>();
  block(w, &look, "Gem", "sphere", vec3(0), vec3(0.7f), hex(attack ? 0xff7043 : 0x29b6f6));
  if (attack) block(w, &look, "Spike", "cone", vec3(0, 0.45f, 0), vec3(0.35f, 0.5f, 0.35f), hex(0xffccbc));
  else block(w, &look, "Cross", "box", vec3(0, 0, 0.36f), vec3(0.4f, 0.12f, 0.05f), hex(0xffffff), vec3(0.0f), false);
}

// The root carries the RoadPlaceholder and the trigger, and the visible part is a child. The spin
// is added to that child, so the root keeps the rotation it is given on the road.
GameObject& buildPickup(World& w, GameObject* parent, DynamicObjectType key) {
  auto& o = w.create(std::string(EnumToString(key)), parent);
  auto& item = o.addComponent<RoadPlaceholder>();
  float radius = 0.6f;
  // A key without a case would still get a working trigger, but nothing to see.
  switch (key) {
    case DynamicObjectType::Meat: model(w, &o, "Look", "meat", vec3(0, 0.2f, 0)).addComponent<TemplateSpin>(); break;
    case DynamicObjectType::Fish: model(w, &o, "Look", "fish", vec3(0, 0.2f, 0)).addComponent<TemplateSpin>(); break;
    case DynamicObjectType::Pig: model(w, &o, "Look", "pig", vec3(0, 0.1f, 0)).addComponent<TemplateSpin>(); break;
    case DynamicObjectType::Money: model(w, &o, "Look", "coin", vec3(0, 0.2f, 0)).addComponent<TemplateSpin>(); break;
    case DynamicObjectType::Key: model(w, &o, "Look", "key", vec3(0, 0.3f, 0)).addComponent<TemplateSpin>(); break;
    case DynamicObjectType::AttackPiece: buildPieceLook(w, o, true); break;
    case DynamicObjectType::HealthPiece: buildPieceLook(w, o, false); break;
    case DynamicObjectType::Magnet: {
      auto& look = node(w, &o, "Look", vec3(0, 0.7f, 0));
      look.addComponent<TemplateSpin>();
      block(w, &look, "Arc", "torus", vec3(0), vec3(0.8f), hex(0xe53935), vec3(90, 0, 0));
      block(w, &look, "TipL", "box", vec3(-0.35f, -0.3f, 0), vec3(0.2f, 0.25f, 0.2f), hex(0xeceff1));
      block(w, &look, "TipR", "box", vec3(0.35f, -0.3f, 0), vec3(0.2f, 0.25f, 0.2f), hex(0xeceff1));
      break;
    }
    case DynamicObjectType::Attach_0: {
      auto& look = node(w, &o, "Look", vec3(0, 0.8f, 0));
      look.addComponent<TemplateSpin>();
      block(w, &look, "Crown", "cylinder", vec3(0), vec3(0.7f, 0.35f, 0.7f), hex(0xffd54f));
      block(w, &look, "Jewel", "sphere", vec3(0, 0, 0.36f), vec3(0.18f), hex(0xec407a));
      break;
    }
    case DynamicObjectType::Pillar:
      block(w, &o, "Column", "cylinder", vec3(0, 1.25f, 0), vec3(1.0f, 2.5f, 1.0f), hex(0xb39ddb));
      radius = 0.6f;
      break;
    case DynamicObjectType::Barrier:
    case DynamicObjectType::BarrierSpin:
    case DynamicObjectType::Barrier2: {
      auto& look = model(w, &o, "Look", "barrier", vec3(0));
      if (key == DynamicObjectType::BarrierSpin) look.addComponent<TemplateSpin>().degreesPerSecond = 90.0f;
      // Relies on the ModelRenderer being on the very object that model() returns; the pointer is
      // used without a check, here and in buildMonster.
      if (key == DynamicObjectType::Barrier2) look.getComponent<engine::ModelRenderer>()->tint = hex(0x4fc3f7);
      radius = 1.0f;
      break;
    }
  }
  // The sphere's centre is at 0.6 for each key, so the usual radius of 0.6 just touches the road
  // and the 1.0 of the barriers reaches below it.
  item.trigger.reset(&o.addComponent<engine::Volume>().asSphere(radius, vec3(0, 0.6f, 0)).setTrigger(true));
  return o;
}

GameObject& buildMonster(World& w, GameObject* parent, MonsterOnRoadType key) {
  // Nine tints in three hues, each hue going from light to dark.
  static constexpr unsigned colours[] = {0x7e57c2, 0x5e35b1, 0x311b92, 0x9ccc65, 0x689f38, 0x33691e,
                                         0x616161, 0x424242, 0x212121};
  const auto k = static_cast<std::size_t>(key);
  auto& o = w.create(std::string(EnumToString(key)), parent);
  auto& item = o.addComponent<RoadPlaceholder>();
  // Size repeats in steps of three, 1.0, 1.15 and 1.3, and the tint follows the key's index. Key 4
  // gets scale 1.15 and the fifth tint, 0x689f38; from key 9 on the tints start again.
  auto& look = model(w, &o, "Look", "monster", vec3(0), 1.0f + 0.15f * static_cast<float>(k % 3));
  look.getComponent<engine::ModelRenderer>()->tint = hex(colours[k % 9]);
  // Fixed at 0.8 on the root, so the contact area is the same for small and large looks.
  item.trigger.reset(&o.addComponent<engine::Volume>().asSphere(0.8f, vec3(0, 0.8f, 0)).setTrigger(true));
  return o;
}

}  // namespace

// Turns contact back on when a pooled copy is put on the road again, in case it was switched off
// during its last use. The float is ignored.
void RoadPlaceholder::ArmOnRoad(float) {
  if (auto* v = trigger.get()) v->setEnabled(true);
}

// Replaces the previous decorator. It is consulted only while a slot is being built, so it must be
// set before the slots are created; existing ones do not change.
void SetFixedObjectDecorator(FixedObjectDecorator d) { decorator() = std::move(d); }

// Only registers builders; no object is created until a template is asked for. The result reports
// on the module slot template alone, not on the item and monster templates.
bool RegisterModuleTemplates() {
  const bool ok = World::registerTemplate(
      std::string(kModuleSlotTemplate),
      [](World& w, GameObject* parent) -> GameObject& { return buildModuleSlot(w, parent); }, "level modules");
  for (std::size_t i = 0; i < EnumCount<DynamicObjectType>(); ++i) {
    const auto key = static_cast<DynamicObjectType>(i);
    // The name is a prefix plus the enum name, for example "DynamicObject/Meat", so renaming an
    // enum entry also renames its template.
    const std::string name = "DynamicObject/" + std::string(EnumToString(key));
    // key is captured by value because the builder runs long after this loop has ended.
    World::registerStandInTemplate(name, [key](World& w, GameObject* parent) -> GameObject& {
      return buildPickup(w, parent, key);
    });
  }
  for (std::size_t i = 0; i < EnumCount<MonsterOnRoadType>(); ++i) {
    const auto key = static_cast<MonsterOnRoadType>(i);
    const std::string name = "MonsterOnRoad/" + std::string(EnumToString(key));
    World::registerStandInTemplate(name, [key](World& w, GameObject* parent) -> GameObject& {
      return buildMonster(w, parent, key);
    });
  }
  return ok;
}

}  // namespace petloom
