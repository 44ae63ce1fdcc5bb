/*
 * Makes the objects the runner picks up and stacks, out of models and primitives.
 * RegisterRunnerTemplates gives World a factory per template name, and each factory builds a
 * complete object: a cart item, the attach item with all its looks, or a cart layer with its
 * slots. The look helpers are shared with BuildAttachLook and BuildCartItemLook, which put a bare
 * look under any parent, without pickup components. Attach ids outside the table fall back to 0 in
 * the public functions, while attachLookImpl expects a valid id.
 */
#include "game/runner/runner_templates.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/fx/particle_effect.h"
#include "engine/physics/volume.h"
#include "engine/render/color_parse.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/world.h"
#include "game/runner/attach_item.h"
#include "game/runner/cart_item.h"
#include "game/runner/cart_layer.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec3;
using engine::World;

Color rgb(unsigned v) { return engine::hexColor(v); }

// The mesh name doubles as the object's name, so several parts of one look can share a name.
GameObject& part(World& w, GameObject& parent, const char* mesh, vec3 pos, vec3 scale, Color color,
                 vec3 euler = vec3(0.0f)) {
  return engine::spawnPrimitive(w, &parent, mesh, mesh, pos, scale, color, euler, false);
}

// Returns the new object so that a caller can still place it, as the food on the road does.
GameObject& model(World& w, GameObject& parent, const char* name, const char* modelName, float scale) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalScale(vec3(scale));
  o.addComponent<engine::ModelRenderer>().setModel(modelName);
  return o;
}

// A heart: two lobes and a point, in a warm red.
void heartLook(World& w, GameObject& at, float s) {
  auto& root = w.create("heart", &at);
  // Scaling the root scales the offsets with the parts, so the shape holds at any size: at 1.3 the
  // lobes sit at 0.55 * 1.3 = 0.715.
  root.transform().setLocalScale(vec3(s));
  part(w, root, "sphere", vec3(-0.17f, 0.55f, 0), vec3(0.42f), rgb(0xff3b5c));
  part(w, root, "sphere", vec3(0.17f, 0.55f, 0), vec3(0.42f), rgb(0xff3b5c));
  part(w, root, "cone", vec3(0, 0.3f, 0), vec3(0.6f, 0.45f, 0.36f), rgb(0xff3b5c), vec3(180, 0, 0));
  part(w, root, "sphere", vec3(-0.16f, 0.63f, 0.16f), vec3(0.12f), rgb(0xffc2cc));
}

// A sword: blade, guard and grip.
void swordLook(World& w, GameObject& at, float s) {
  auto& root = w.create("sword", &at);
  root.transform().setLocalScale(vec3(s));
  // The parts are stacked upwards from y 0, so the tilt turns the sword around the end of its
  // grip.
  root.transform().setLocalEulerAngles(vec3(0, 0, 35));
  part(w, root, "box", vec3(0, 0.62f, 0), vec3(0.16f, 0.7f, 0.06f), rgb(0xcfe6ff));
  part(w, root, "cone", vec3(0, 1.02f, 0), vec3(0.16f, 0.14f, 0.06f), rgb(0xcfe6ff));
  part(w, root, "rounded_box", vec3(0, 0.26f, 0), vec3(0.46f, 0.08f, 0.12f), rgb(0xffc93d));
  part(w, root, "cylinder", vec3(0, 0.12f, 0), vec3(0.09f, 0.2f, 0.09f), rgb(0x6b3f2a));
}

// The item carries two looks, a larger one for the road and a smaller one for the cart. Both are
// built up front, so moving from road to cart means switching objects, not creating them.
GameObject& cartItem(World& w, GameObject* parent, const char* name, CartItemType type) {
  auto& root = w.create(name, parent);
  auto& item = root.addComponent<CartItem>();
  item._currentItemType = type;
  item.collideFood = AudioMainEvent(IsFood(type) ? AudioMainEventType::EatFruit : AudioMainEventType::EatItem, true);

  auto& road = w.create("OnRoad", &root);
  auto& cart = w.create("InCart", &root);
  // For the health and attack pieces this comes out as "fish", but the name is read in the IsFood
  // branch alone.
  const char* modelName = type == CartItemType::Meat ? "meat" : type == CartItemType::Pig ? "pig" : "fish";
  if (IsFood(type)) {
    model(w, road, "look", modelName, 1.2f).transform().setLocalPosition(vec3(0, 0.2f, 0));
    model(w, cart, "look", modelName, 0.9f);
  } else if (type == CartItemType::HealthPiece) {
    heartLook(w, road, 1.3f);
    heartLook(w, cart, 0.95f);
  } else {
    swordLook(w, road, 1.3f);
    swordLook(w, cart, 0.95f);
  }
  // A new item starts with its road look showing; CartItem is given both objects below.
  cart.setActive(false);

  // The trigger is on the item's root, not on a look, so it does not depend on which look is
  // active.
  auto& v = root.addComponent<engine::Volume>().asSphere(0.7f, vec3(0, 0.6f, 0)).setTrigger(true);
  auto& burstObj = w.create("EatBurst", &root);
  auto& burst = burstObj.addComponent<engine::ParticleEffect>(std::string("collect"));
  // Without this, enabling an item would set off its burst before it was eaten.
  burst.setPlayOnEnable(false);

  item.WireFruitCollider(v);
  item.foodOnRoadModel.reset(&road);
  item.foodInCartModel.reset(&cart);
  item.eatBurst.reset(&burst);
  return root;
}

// Indexed by attach id. If kAttachLookCount grows and no colour is added here, the new entry is 0,
// which is black.
constexpr std::array<unsigned, kAttachLookCount> kAttachColors = {
    0xff5f5f, 0x5fb8ff, 0x7be07b, 0xffd23d, 0xc77dff, 0xff9b3d, 0x3de0d0,
    0xff7ac8, 0xffffff, 0x8a8aff, 0xb5ff5f, 0xff3d8a, 0x3d3d3d};

// Hats and trinkets in the attach-item colours, one look per id (two top hats and
// two bows differ by colour).
void attachLookImpl(World& w, GameObject& looks, int id) {
  auto& look = w.create("look_" + std::to_string(id), &looks);
  const Color c = rgb(AttachLookColor(id));
  const Color white = rgb(0xffffff);
  switch (id) {
    case 0:   // top hats
    case 12:
      part(w, look, "cylinder", vec3(0, 0.05f, 0), vec3(0.6f, 0.06f, 0.6f), c);
      part(w, look, "cylinder", vec3(0, 0.28f, 0), vec3(0.38f, 0.42f, 0.38f), c);
      // The band contrasts with the hat: dark on the light red of id 0, red on the dark grey of id
      // 12.
      part(w, look, "cylinder", vec3(0, 0.12f, 0), vec3(0.39f, 0.07f, 0.39f), rgb(id == 0 ? 0x3d3d3d : 0xff3d3d));
      break;
    case 1:  // party cone
      part(w, look, "cone", vec3(0, 0.28f, 0), vec3(0.4f, 0.56f, 0.4f), c);
      part(w, look, "sphere", vec3(0, 0.6f, 0), vec3(0.14f), white);
      break;
    case 2:  // crown
      part(w, look, "cylinder", vec3(0, 0.1f, 0), vec3(0.46f, 0.2f, 0.46f), c);
      for (int k = 0; k < 4; ++k) {
        // 1.5708 is a quarter turn in radians, so the four points stand at 0, 90, 180 and 270
        // degrees on a circle of radius 0.18.
        const float a = k * 1.5708f;
        part(w, look, "cone", vec3(0.18f * std::cos(a), 0.3f, 0.18f * std::sin(a)), vec3(0.12f, 0.2f, 0.12f), c);
      }
      break;
    case 4:  // halo on a thin stalk
      part(w, look, "cylinder", vec3(0, 0.14f, -0.05f), vec3(0.03f, 0.28f, 0.03f), rgb(0xdddddd));
      part(w, look, "torus", vec3(0, 0.34f, 0), vec3(0.46f, 0.3f, 0.46f), c);
      break;
    case 5:  // propeller beanie
      part(w, look, "sphere", vec3(0, 0.04f, 0), vec3(0.56f, 0.3f, 0.56f), c);
      part(w, look, "cylinder", vec3(0, 0.24f, 0), vec3(0.05f, 0.14f, 0.05f), rgb(0x3d3d3d));
      part(w, look, "box", vec3(0, 0.31f, 0), vec3(0.62f, 0.03f, 0.1f), rgb(0xffd23d), vec3(0, 30, 0));
      // Turned 90 degrees from the blade above (120 - 30), so the two form a cross.
      part(w, look, "box", vec3(0, 0.31f, 0), vec3(0.62f, 0.03f, 0.1f), rgb(0xff5f5f), vec3(0, 120, 0));
      break;
    case 6:  // headphones
      // The halo's ring lies flat; a quarter turn about x stands this one upright as the headband.
      part(w, look, "torus", vec3(0, -0.02f, 0), vec3(0.6f, 0.6f, 0.2f), c, vec3(90, 0, 0));
      for (float side : {-1.0f, 1.0f})
        part(w, look, "cylinder", vec3(side * 0.3f, -0.16f, 0), vec3(0.2f, 0.1f, 0.2f), rgb(0x2a2a33), vec3(0, 0, 90));
      break;
    case 8:  // bunny ears
      for (float side : {-1.0f, 1.0f}) {
        part(w, look, "capsule", vec3(side * 0.12f, 0.3f, 0), vec3(0.12f, 0.3f, 0.07f), c, vec3(0, 0, -side * 10));
        part(w, look, "capsule", vec3(side * 0.12f, 0.3f, 0.03f), vec3(0.06f, 0.22f, 0.03f), rgb(0xffb6d9),
             vec3(0, 0, -side * 10));
      }
      break;
    case 9:  // little horns
      for (float side : {-1.0f, 1.0f})
        part(w, look, "cone", vec3(side * 0.16f, 0.14f, 0.04f), vec3(0.12f, 0.26f, 0.12f), c, vec3(0, 0, -side * 22));
      break;
    case 10:  // horned helmet
      part(w, look, "sphere", vec3(0, 0.02f, 0), vec3(0.6f, 0.36f, 0.6f), rgb(0xa7b1bf));
      part(w, look, "cylinder", vec3(0, -0.02f, 0), vec3(0.62f, 0.06f, 0.62f), c);
      for (float side : {-1.0f, 1.0f})
        part(w, look, "cone", vec3(side * 0.34f, 0.2f, 0), vec3(0.1f, 0.3f, 0.1f), rgb(0xf2ead8), vec3(0, 0, -side * 50));
      break;
    case 11:  // flower
      part(w, look, "cylinder", vec3(0, 0.1f, 0), vec3(0.03f, 0.2f, 0.03f), rgb(0x3d9b3d));
      for (int k = 0; k < 5; ++k) {
        // 1.2566 is a fifth of a full turn, 72 degrees. The angle runs in x and y, so the petals
        // form an upright ring around (0, 0.3) that faces along z, with the centre set slightly
        // forward.
        const float a = k * 1.2566f;
        part(w, look, "sphere", vec3(0.1f * std::cos(a), 0.3f + 0.1f * std::sin(a), 0), vec3(0.13f, 0.13f, 0.06f), c);
      }
      part(w, look, "sphere", vec3(0, 0.3f, 0.02f), vec3(0.1f, 0.1f, 0.07f), rgb(0xffd23d));
      break;
    // Reached by ids 3 and 7, and by any id later added to the range without a case of its own.
    default:  // bows
      part(w, look, "sphere", vec3(-0.16f, 0.12f, 0), vec3(0.26f, 0.2f, 0.12f), c);
      part(w, look, "sphere", vec3(0.16f, 0.12f, 0), vec3(0.26f, 0.2f, 0.12f), c);
      part(w, look, "sphere", vec3(0, 0.12f, 0), vec3(0.12f), white);
      break;
  }
}

GameObject& attachItem(World& w, GameObject* parent) {
  auto& root = w.create("Attach_0", parent);
  auto& looks = w.create("Looks", &root);  // the first child: spun on the road, scaled when worn
  auto& item = root.addComponent<AttachItem>();
  // One template holds every look. The look built in pass i is child i of `looks`, so items[i]
  // matches attach id i; any other child put under `looks` earlier would shift them all.
  for (int i = 0; i < kAttachLookCount; ++i) {
    attachLookImpl(w, looks, i);
    item.items.push_back(looks.child(static_cast<std::size_t>(i)));
  }
  auto& fxObj = w.create("Sparkle", &root);
  fxObj.transform().setLocalPosition(vec3(0, 0.4f, 0));
  auto& fx = fxObj.addComponent<engine::ParticleEffect>(std::string("sparks"));
  fx.setPlayOnEnable(false);
  item.fx.reset(&fx);
  auto& v = root.addComponent<engine::Volume>().asSphere(0.8f, vec3(0, 0.4f, 0)).setTrigger(true);
  item.pickupCollider.reset(&v);
  return root;
}

GameObject& cartLayer(World& w, GameObject* parent) {
  auto& root = w.create("CartLayer", parent);
  auto& layer = root.addComponent<CartLayer>();
  // Two by two, with the pair at positive z first. itemPositions keeps this order, so index 0 is
  // the slot at (-0.26, 0.32). The spacing is before the scale of whatever the layer hangs from.
  constexpr std::array<vec3, 4> slots = {vec3(-0.26f, 0, 0.32f), vec3(0.26f, 0, 0.32f), vec3(-0.26f, 0, -0.32f),
                                         vec3(0.26f, 0, -0.32f)};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    auto& s = w.create("slot_" + std::to_string(i), &root);
    s.transform().setLocalPosition(slots[i]);
    layer.itemPositions.push_back(&s);
  }
  return root;
}

constexpr std::string_view kOwner = "cart items";

}  // namespace

engine::GameObject& BuildAttachLook(World& w, GameObject& parent, int id) {
  // The fallback is applied before building, so the object's name carries the id really used: 20
  // gives "look_0".
  const int look = id >= 0 && id < kAttachLookCount ? id : 0;
  attachLookImpl(w, parent, look);
  // The look was just appended, so it is the last child even when the parent already had others.
  return *parent.child(parent.childCount() - 1);
}

void BuildCartItemLook(World& w, GameObject& parent, CartItemType type, float scale) {
  switch (type) {
    case CartItemType::HealthPiece:
      heartLook(w, parent, scale);
      break;
    case CartItemType::AttackPiece:
      swordLook(w, parent, scale);
      break;
    // Covers the three foods; a value that is neither Meat nor Pig gets the fish model.
    default:
      model(w, parent, "look", type == CartItemType::Meat ? "meat" : type == CartItemType::Pig ? "pig" : "fish", scale);
      break;
  }
}

unsigned AttachLookColor(int id) {
  return kAttachColors[static_cast<std::size_t>(id >= 0 && id < kAttachLookCount ? id : 0)];
}

// Groups the looks into four silhouettes: 0, 5, 10 and 12 give 0; 1 and 4 give 1; 2, 8 and 9 give
// 2; the remaining 3, 6, 7 and 11 give 3. An id out of range is treated as 0 and so gives 0.
int AttachLookShape(int id) {
  switch (id >= 0 && id < kAttachLookCount ? id : 0) {
    case 0:
    case 12:
    case 5:   // a beanie reads as a hat
    case 10:  // so does a helmet
      return 0;
    case 1:
    case 4:  // halo on a stalk: something pointed on the head
      return 1;
    case 2:
    case 9:  // horns: points
    case 8:  // ears: points
      return 2;
    default:  // bows, headphones, flower
      return 3;
  }
}

bool RegisterRunnerTemplates() {
  static bool done = false;
  static bool ok = true;
  if (done) return ok;
  // Set before registering, so a second call does not register the names again even if the first
  // one failed; it gets the stored result.
  done = true;
  struct Kind {
    const char* name;
    CartItemType type;
  };
  static constexpr Kind kinds[] = {{"DynamicObject/Meat", CartItemType::Meat},
                                   {"DynamicObject/Pig", CartItemType::Pig},
                                   {"DynamicObject/Fish", CartItemType::Fish},
                                   {"DynamicObject/HealthPiece", CartItemType::HealthPiece},
                                   {"DynamicObject/AttackPiece", CartItemType::AttackPiece}};
  for (const Kind& k : kinds) {
    const std::string name = k.name;
    const CartItemType type = k.type;
    // &= evaluates its right side every time, unlike &&, so one failed registration does not stop
    // the rest and `ok` ends false if any failed.
    ok &= World::registerTemplate(
        name,
        [name, type](World& w, GameObject* parent) -> GameObject& { return cartItem(w, parent, name.c_str() + 14, type); },
        kOwner);
  }
  ok &= World::registerTemplate(
      "DynamicObject/Attach_0", [](World& w, GameObject* parent) -> GameObject& { return attachItem(w, parent); }, kOwner);
  ok &= World::registerTemplate(
      "Cart/Layer", [](World& w, GameObject* parent) -> GameObject& { return cartLayer(w, parent); }, kOwner);
  return ok;
}

}  // namespace petloom
