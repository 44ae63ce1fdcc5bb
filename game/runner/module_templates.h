#pragma once
// Engine templates of the runner track, built from primitives:
//   "tpl.module_slot"          one module slot: a road (surface, side edges, ground)
//                              and a path for every road shape, the fixed-object
//                              groups at the middle, the jump pad, the item and
//                              monster holders;
//   "DynamicObject/<Key>"      stand-in road pickups and obstacles;
//   "MonsterOnRoad/<Key>"      stand-in road monsters;
// the stand-ins take a name only while nobody holds it and give way to the real road
// items, cart items and monsters whichever registers first.
#include <functional>
#include <string_view>

#include "game/core/pool_item.h"
#include "game/runner/road_setup_hooks.h"

namespace engine {
class GameObject;
class Volume;
}  // namespace engine

namespace petloom {

inline constexpr std::string_view kModuleSlotTemplate = "tpl.module_slot";
inline constexpr float kRoadWidth = 8.0f;

// Called for every prepared object of the slot while the template is built, with
// its role ("Barrier", "GateFood", "GateWeapon", "Saw", "JumpPad", ...) and, for the
// halves, "Left"/"Right"/"AllRoad" as its group, so the road's behaviour
// components can be added to them.
using FixedObjectDecorator = std::function<void(std::string_view role, std::string_view group, engine::GameObject&)>;
void SetFixedObjectDecorator(FixedObjectDecorator decorator);

// Registers the templates above (idempotent). The module slot is this file's own; the
// "DynamicObject/..." and "MonsterOnRoad/..." looks are stand-ins that the road items, the
// cart and the monsters replace with their real ones. False if another owner holds the slot.
bool RegisterModuleTemplates();

// A stand-in for a road pickup, obstacle or monster: a look and a trigger volume;
// re-armed on placing (volume on, shown).
class RoadPlaceholder : public PoolItem, public RoadArmable {
 public:
  engine::Ref<engine::Volume> trigger;
  void ArmOnRoad(float) override;
};

}  // namespace petloom
