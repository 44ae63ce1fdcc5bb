/*
 * Gives the fixed objects of a road module their gameplay behaviour and connects the module set-up
 * to it. InstallRoadObjects registers the pooled templates, hands over DecorateFixedRoadObject as
 * the decorator and fills the saw and jump pad hooks. The decorator picks components by role name
 * and sets their numbers, while the hooks draw a saw's duration or pass a jump distance to a pad.
 * A role that matches no branch leaves the object unchanged.
 */
#include "game/runner/road_objects_setup.h"

#include <vector>

#include "engine/fx/particle_effect.h"
#include "engine/physics/volume.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "game/core/pool_item.h"
#include "game/runner/module_templates.h"
#include "game/runner/road_items/gate_switch_item.h"
#include "game/runner/road_items/jump_pad.h"
#include "game/runner/road_items/looping_motion.h"
#include "game/runner/road_items/obstacles.h"
#include "game/runner/road_items/road_item_templates.h"
#include "game/runner/road_items/road_look.h"
#include "game/runner/road_setup_hooks.h"

namespace petloom {
namespace {

using engine::GameObject;
using engine::vec3;

// The module template gives its objects simple stand-in motions; the road's own
// motion components replace them, so anything that only moves the look is switched off.
void stopStandInMotion(GameObject& o) {
  for (const auto& c : o.components()) {
    engine::Component* p = c.get();
    // Drawing, volume, particle, touch, pool and road motion components are spared and anything
    // else is disabled, so a new kind of component that must keep running has to be added to this
    // test.
    if (!p || dynamic_cast<engine::ModelRenderer*>(p) || dynamic_cast<engine::Volume*>(p) ||
        dynamic_cast<engine::ParticleEffect*>(p) || dynamic_cast<LoopingMotion*>(p) ||
        dynamic_cast<IPlayerCartInteracable*>(p) || dynamic_cast<PoolItem*>(p))
      continue;
    p->setEnabled(false);
  }
}

// Finds the named child, or takes the root itself for an empty name, and adds a Motion to it. A
// missing child gives null, so callers test the result before setting numbers. It does not look
// for a Motion already there, so a second call on the same object would add a second one.
template <class Motion>
Motion* motionOn(GameObject& root, std::string_view childName) {
  GameObject* o = childName.empty() ? &root : root.findDeep(childName);
  if (!o) return nullptr;
  stopStandInMotion(*o);
  return &o->addComponent<Motion>();
}

// Fallback for objects without a Saw or JumpPad component: passes the value to the RoadArmable
// components found on the object.
void armAll(GameObject& obj, float value) {
  std::vector<RoadArmable*> found;
  obj.getComponents<RoadArmable>(found);
  for (auto* a : found) a->ArmOnRoad(value);
}

void gate(GameObject& o, DynamicObjectItemMode mode, std::string_view group) {
  auto& g = o.addComponent<GateSwitchItem>();
  // A gate on one half of the road owns that half up to the middle line (the node
  // holding both halves); a whole-road gate takes any contact.
  g.side = group == "Left" ? -1 : group == "Right" ? 1 : 0;
  if (g.side != 0 && o.parent()) g.roadMiddle.reset(o.parent()->parent());
  g.itemSwitch = mode;
  g.wallEffect.reset(o.findDeep("WallEffect"));
  if (auto* spin = motionOn<SpinY>(o, "Icon")) spin->rotateDuration = 3.0f;
}

}  // namespace

void DecorateFixedRoadObject(std::string_view role, std::string_view group, GameObject& o) {
  if (role == "Barrier" || role == "Barrier2") {
    o.addComponent<Barrier>();
  } else if (role == "SpinBarrier" || role == "BarrierSpin") {
    o.addComponent<Barrier>();
    if (auto* spin = motionOn<SpinY>(o, "Arm")) spin->rotateDuration = role == "SpinBarrier" ? 2.5f : 4.0f;
  } else if (role == "BarrierChop") {
    o.addComponent<Barrier>();
    if (auto* swing = motionOn<Pendulum>(o, "Blade")) {
      swing->rotateFrom = vec3(-55, 0, 0);
      swing->rotateTo = vec3(55, 0, 0);
      swing->timeRotate = 0.9f;
    }
  } else if (role == "Pillar") {
    o.addComponent<Pillar>();
  } else if (role == "Hammer") {
    // The hit belongs to the object whose volume is touched: the swinging head.
    GameObject* hit = o.findDeep("HeadHit");
    (hit ? *hit : o).addComponent<Hammer>();
    if (GameObject* head = o.findDeep("Head")) road_look::recolour(*head, "rounded_box", road_look::hex(0x9aa3ad));
    if (GameObject* handle = o.findDeep("Handle")) road_look::recolour(*handle, "cylinder", road_look::hex(0x5d6770));
    if (auto* swing = motionOn<HammerSwing>(o, "Swing")) {
      swing->fromRotateSwing = vec3(0, 0, -60);
      swing->targetRotateSwing = vec3(0, 0, 60);
      swing->swingDuration = 1.0f;
    }
  } else if (role == "PunchGlove") {
    GameObject* punch = o.findDeep("Punch");
    (punch ? *punch : o).addComponent<PunchGlove>();
    // The PunchGlove just added to this same child stays enabled through motionOn, because
    // stopStandInMotion spares touch components.
    if (auto* move = motionOn<MoveX>(o, "Punch")) {
      move->fromX = -1.0f;
      move->toX = 1.0f;
      move->moveDuration = 0.6f;
    }
  } else if (role == "Saw") {
    auto& saw = o.addComponent<Saw>();
    // The empty name puts the slide on the root, so the whole saw moves across the road while the
    // disc turns separately on its own child.
    if (auto* move = motionOn<MoveX>(o, "")) {
      move->fromX = -3.0f;
      move->toX = 3.0f;
      move->moveDuration = 2.0f;
      // Saw::Init writes its drawn duration through this handle; until then the 2 s set above
      // applies.
      saw.moveX.reset(move);
    }
    if (auto* spin = motionOn<SpinZ>(o, "Disc")) spin->rotateDuration = 0.4f;
  } else if (role == "GateFood" || role == "GateDamage" || role == "GateWeapon" || role == "GateHealth") {
    // GateDamage and GateWeapon both end in Attack; the last case relies on the outer test having
    // let in just these four roles.
    const auto mode = role == "GateFood"     ? DynamicObjectItemMode::Food
                      : role == "GateHealth" ? DynamicObjectItemMode::Health
                                             : DynamicObjectItemMode::Attack;
    gate(o, mode, group);
  } else if (role == "JumpPad") {
    auto& pad = o.addComponent<JumpPad>();
    pad.padModel.reset(o.findDeep("Ramp"));
  }
}

void InstallRoadObjects() {
  RegisterRoadItemTemplates();
  SetFixedObjectDecorator(&DecorateFixedRoadObject);
  RoadSetupHooks& hooks = roadSetupHooks();
  // Both hooks look the component up when called, so they hold no object between calls. A saw has
  // no jump distance to pass on, hence the 0 in its fallback.
  hooks.initSaw = [](GameObject& saw) {
    if (Saw* s = saw.getComponent<Saw>()) s->Init();
    else armAll(saw, 0.0f);
  };
  hooks.initJumpPad = [](GameObject& pad, float moduleJump) {
    if (JumpPad* p = pad.getComponent<JumpPad>()) p->Init(moduleJump);
    else armAll(pad, moduleJump);
  };
}

}  // namespace petloom
