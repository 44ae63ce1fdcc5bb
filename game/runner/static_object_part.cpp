/*
 * Switches which prepared objects stand in the middle of a road module. Setup reads the module's
 * data and picks either the whole-road group or the two halves, and each chosen group then
 * activates the object that matches. Nothing is created or destroyed here, so the same part can be
 * set up again for another module.
 */
#include "game/runner/static_object_part.h"

#include "engine/scene/game_object.h"
#include "game/runner/road_setup_hooks.h"

namespace petloom {
namespace {

void show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->setActive(on);
}

}  // namespace

engine::GameObject* StaticObjectGroup::ObjectOf(StaticObject kind) const {
  switch (kind) {
    case StaticObject::Barrier: return barrier.get();
    case StaticObject::SpinBarrier: return spinBarrier.get();
    case StaticObject::Pillar: return pillar.get();
    case StaticObject::Barrier2: return barrier2.get();
    case StaticObject::Hammer: return hammer.get();
    case StaticObject::PunchGlove: return punchGlove.get();
    case StaticObject::GateFood: return gateFood.get();
    case StaticObject::GateDamage: return gateDamage.get();
    case StaticObject::GateHealth: return gateHealth.get();
    default: return nullptr;
  }
}

void StaticObjectGroup::HideAll() {
  for (auto* o : {&barrier, &spinBarrier, &pillar, &barrier2, &hammer, &punchGlove, &gateFood, &gateDamage,
                  &gateHealth})
    show(*o, false);
}

void StaticObjectGroup::SetStaticObject(StaticObject kind) {
  // Leaves before HideAll, so whatever the group showed earlier stays as it was.
  if (kind == StaticObject::Booster) return;
  HideAll();
  // None has no object, so the group stays hidden after HideAll.
  if (auto* o = ObjectOf(kind)) o->setActive(true);
}

engine::GameObject* StaticObjectGroupAllRoad::ObjectOf(StaticObjectFullRoad kind) const {
  switch (kind) {
    case StaticObjectFullRoad::Saw: return sawHolder.get();
    case StaticObjectFullRoad::BarrierChop: return barrierChop.get();
    case StaticObjectFullRoad::BarrierSpin: return barrierSpin.get();
    case StaticObjectFullRoad::GateFood: return gateFood.get();
    case StaticObjectFullRoad::GateDamage: return gateWeapon.get();
    case StaticObjectFullRoad::GateHealth: return gateHealth.get();
    default: return nullptr;
  }
}

void StaticObjectGroupAllRoad::HideAll() {
  for (auto* o : {&sawHolder, &barrierChop, &barrierSpin, &gateFood, &gateWeapon, &gateHealth}) show(*o, false);
}

void StaticObjectGroupAllRoad::SetStaticObject(StaticObjectFullRoad kind) {
  HideAll();
  if (auto* o = ObjectOf(kind)) o->setActive(true);
  // Selecting shows the holder; the saw inside it is armed anew each time, after the holder is
  // active.
  if (kind == StaticObjectFullRoad::Saw)
    if (auto* s = saw.get()) ArmSaw(*s);
}

void StaticObjectPart::Setup(const ModuleSO& module) {
  // A whole-road object wins over the side fields, which are then not read. The halves are hidden
  // through their nodes alone, so their objects keep their own active flags until a later call
  // selects again.
  if (module.staticFullRoad1 != StaticObjectFullRoad::None) {
    show(groupAllRoadNode, true);
    staticGroupAllRoad.SetStaticObject(module.staticFullRoad1);
    show(groupLeftNode, false);
    show(groupRightNode, false);
    return;
  }
  show(groupAllRoadNode, false);
  show(groupLeftNode, true);
  show(groupRightNode, true);
  staticGroupLeft.SetStaticObject(module.staticObjectLeft1);
  staticGroupRight.SetStaticObject(module.staticObjectRight1);
}

}  // namespace petloom
