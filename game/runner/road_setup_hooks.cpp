/*
 * Each Arm function hands its object to the hook set for that kind; while that hook is an empty
 * std::function, it calls ArmOnRoad on the RoadArmable components that getComponents finds for the
 * object.
 */
#include "game/runner/road_setup_hooks.h"

#include "engine/scene/game_object.h"
#include "game/core/pool_item.h"

namespace petloom {
namespace {

void armAny(engine::GameObject& obj, float value) {
  std::vector<RoadArmable*> found;
  obj.getComponents<RoadArmable>(found);
  for (auto* a : found) a->ArmOnRoad(value);
}

}  // namespace

RoadSetupHooks& roadSetupHooks() {
  static RoadSetupHooks hooks;
  return hooks;
}

void ArmCartItem(PoolItem& item) {
  if (auto& h = roadSetupHooks().initCartItemOnRoad) h(item);
  else armAny(item.gameObject(), 0.0f);
}

void ArmMonster(PoolItem& monster) {
  if (auto& h = roadSetupHooks().initMonsterOnRoad) h(monster);
  else armAny(monster.gameObject(), 0.0f);
}

void ArmSaw(engine::GameObject& saw) {
  if (auto& h = roadSetupHooks().initSaw) h(saw);
  else armAny(saw, 0.0f);
}

void ArmJumpPad(engine::GameObject& pad, float moduleJump) {
  // The jump distance goes down both paths; the other three functions pass 0 to the components.
  if (auto& h = roadSetupHooks().initJumpPad) h(pad, moduleJump);
  else armAny(pad, moduleJump);
}

}  // namespace petloom
