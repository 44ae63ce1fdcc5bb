/*
 * Builds the pooled road objects in code and registers one builder per template name. Each builder
 * makes a root under the given parent and puts the behaviour and the trigger volume on it, while
 * the meshes and models sit on child objects. Turning or scaling a look therefore leaves the touch
 * volume alone. RegisterRoadItemTemplates wraps the builders for the World and reports whether all
 * of them were accepted.
 */
#include "game/runner/road_items/road_item_templates.h"

#include <string>

#include "engine/physics/volume.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/runner/money.h"
#include "game/runner/road_items/key.h"
#include "game/runner/road_items/looping_motion.h"
#include "game/runner/road_items/magnet.h"
#include "game/runner/road_items/obstacles.h"
#include "game/runner/road_items/road_look.h"

namespace petloom {
namespace {

using engine::GameObject;
using engine::vec3;
using engine::World;
using road_look::block;
using road_look::hex;

// Callers pass a centre height of half the box height, such as 0.6 for 1.2, so the box stands on
// the root's origin.
engine::Volume& trigger(GameObject& o, vec3 size, vec3 center) {
  return o.addComponent<engine::Volume>().asBox(size, center).setTrigger(true);
}

// The SpinY goes on a child, not the root, so the pickup's behaviour and trigger stay still while
// the look turns. Callers hang their meshes or model on the returned child.
GameObject& spinningLook(World& w, GameObject& root, vec3 pos, float seconds) {
  auto& look = w.create("Look", &root);
  look.transform().setLocalPosition(pos);
  look.addComponent<SpinY>().rotateDuration = seconds;
  return look;
}

GameObject& barrier(World& w, GameObject* parent) {
  auto& o = w.create("Barrier", parent);
  o.addComponent<Barrier>();
  auto& look = w.create("Look", &o);
  // Only the look is scaled; the root keeps its own scale, so the trigger size below is not
  // multiplied by 1.3.
  look.transform().setLocalScale(vec3(1.3f));
  look.addComponent<engine::ModelRenderer>().setModel("barrier");
  trigger(o, vec3(2.6f, 1.2f, 0.5f), vec3(0, 0.6f, 0));
  return o;
}

// A red and white bar turning on a white post.
GameObject& barrierSpin(World& w, GameObject* parent) {
  auto& o = w.create("BarrierSpin", parent);
  o.addComponent<Barrier>();
  block(w, &o, "Post", "cylinder", vec3(0, 0.55f, 0), vec3(0.32f, 1.1f, 0.32f), hex(0xf4f4f8));
  auto& arm = w.create("Arm", &o);
  arm.transform().setLocalPosition(vec3(0, 0.85f, 0));
  arm.addComponent<SpinY>().rotateDuration = 2.5f;
  block(w, &arm, "Bar", "rounded_box", vec3(0), vec3(3.0f, 0.28f, 0.28f), hex(0xff3b47));
  // The stripes are 0.3 thick against the bar's 0.28, so they stand 0.01 proud on each side and
  // their faces do not coincide with the bar's.
  for (float x : {-1.0f, 0.0f, 1.0f})
    block(w, &arm, "Stripe", "box", vec3(x, 0, 0), vec3(0.3f, 0.3f, 0.3f), hex(0xffffff));
  block(w, &o, "Lamp", "sphere", vec3(0, 1.15f, 0), vec3(0.22f), hex(0xffb02e));
  // The trigger is a fixed box on the root, so a touch does not depend on the angle the arm has
  // reached.
  trigger(o, vec3(3.0f, 1.2f, 0.8f), vec3(0, 0.6f, 0));
  return o;
}

// A wider, taller road block: two barrier boards stacked.
GameObject& barrier2(World& w, GameObject* parent) {
  auto& o = w.create("Barrier2", parent);
  o.addComponent<Barrier>();
  for (int k = 0; k < 2; ++k) {
    auto& look = w.create("Look", &o);
    look.transform().setLocalPosition(vec3(0, 0.62f * static_cast<float>(k), 0));
    look.transform().setLocalScale(vec3(1.5f, 1.2f, 1.3f));
    look.addComponent<engine::ModelRenderer>().setModel("barrier");
  }
  trigger(o, vec3(3.0f, 1.7f, 0.5f), vec3(0, 0.85f, 0));
  return o;
}

// A white column with red bands and a red cap.
GameObject& pillar(World& w, GameObject* parent) {
  auto& o = w.create("Pillar", parent);
  o.addComponent<Pillar>();
  block(w, &o, "Column", "cylinder", vec3(0, 1.3f, 0), vec3(1.0f, 2.6f, 1.0f), hex(0xf4f4f8));
  for (float y : {0.5f, 1.3f, 2.1f})
    block(w, &o, "Band", "cylinder", vec3(0, y, 0), vec3(1.06f, 0.35f, 1.06f), hex(0xff3b47));
  // The cap spans 2.575 to 2.825 and the column ends at 2.6, so they overlap slightly and leave no
  // gap.
  block(w, &o, "Cap", "rounded_box", vec3(0, 2.7f, 0), vec3(1.3f, 0.25f, 1.3f), hex(0xd32f2f));
  trigger(o, vec3(1.1f, 2.6f, 1.1f), vec3(0, 1.3f, 0));
  return o;
}

GameObject& magnet(World& w, GameObject* parent) {
  auto& o = w.create("Magnet", parent);
  o.addComponent<Magnet>();
  auto& look = spinningLook(w, o, vec3(0, 0.8f, 0), 1.5f);
  block(w, &look, "Arc", "torus", vec3(0, 0.1f, 0), vec3(0.8f), hex(0xe53935), vec3(90, 0, 0));
  block(w, &look, "TipL", "box", vec3(-0.34f, -0.3f, 0), vec3(0.22f, 0.26f, 0.22f), hex(0xeceff1));
  block(w, &look, "TipR", "box", vec3(0.34f, -0.3f, 0), vec3(0.22f, 0.26f, 0.22f), hex(0xeceff1));
  o.addComponent<engine::Volume>().asSphere(0.8f, vec3(0, 0.7f, 0)).setTrigger(true);
  return o;
}

GameObject& money(World& w, GameObject* parent) {
  auto& o = w.create("Money", parent);
  auto& m = o.addComponent<Money>();
  m.money = kMoneyValue;
  auto& look = spinningLook(w, o, vec3(0, 0.25f, 0), 1.2f);
  look.addComponent<engine::ModelRenderer>().setModel("coin");
  m.moneyModel.reset(&look);
  m.moneyCollider.reset(&o.addComponent<engine::Volume>().asSphere(0.7f, vec3(0, 0.7f, 0)).setTrigger(true));
  return o;
}

GameObject& key(World& w, GameObject* parent) {
  auto& o = w.create("Key", parent);
  auto& k = o.addComponent<Key>();
  auto& look = spinningLook(w, o, vec3(0, 0.3f, 0), 1.6f);
  look.addComponent<engine::ModelRenderer>().setModel("key");
  // Key reads this handle to place its pop, so the effect starts at the look, 0.3 above the root,
  // rather than at the root.
  k.keyModel.reset(&look);
  o.addComponent<engine::Volume>().asSphere(0.8f, vec3(0, 0.8f, 0)).setTrigger(true);
  return o;
}

}  // namespace

bool RegisterRoadItemTemplates() {
  struct Entry {
    const char* name;
    GameObject& (*build)(World&, GameObject*);
  };
  // All builders share one signature, so a new template needs a builder above and a row here.
  static constexpr Entry entries[] = {{"DynamicObject/Barrier", barrier}, {"DynamicObject/BarrierSpin", barrierSpin},
                                      {"DynamicObject/Barrier2", barrier2}, {"DynamicObject/Pillar", pillar},
                                      {"DynamicObject/Magnet", magnet},     {"DynamicObject/Money", money},
                                      {"DynamicObject/Key", key}};
  bool ok = true;
  for (const Entry& e : entries) {
    // The lambda captures this copy of the function pointer instead of the loop's reference, so it
    // stays usable after the loop.
    auto build = e.build;
    // The &= always evaluates its right side, so one refused name does not keep the later entries
    // from registering.
    ok &= World::registerTemplate(
        e.name, [build](World& w, GameObject* parent) -> GameObject& { return build(w, parent); }, "road items");
  }
  return ok;
}

}  // namespace petloom
