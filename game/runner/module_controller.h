#pragma once
// One module slot of the track, made from the module template: its road paths,
// fixed objects, jump pad, and the pooled items and monsters placed on it.
#include <cstdint>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/runner/dynamic_objects_controller.h"
#include "game/runner/level_so.h"
#include "game/runner/monster_on_road_controller.h"
#include "game/runner/plane_controller.h"
#include "game/runner/static_object_part.h"

namespace petloom {

class ModuleController : public engine::Component {
 public:
  std::int32_t planeID = 0;
  std::shared_ptr<const ModuleSO> moduleSO;
  engine::Ref<PlaneController> pathController;
  engine::Ref<StaticObjectPart> staticObjectPart1;
  engine::Ref<engine::GameObject> jumpPad;
  engine::Ref<DynamicObjectsController> dynamicObjectsController;
  engine::Ref<MonsterOnRoadController> monsterOnRoadController;

  // Shows level module `moduleSO` (index `id` of the level) on this slot.
  void Init(std::int32_t id, std::shared_ptr<const ModuleSO> module);
  // Back to an empty straight slot: no module, fixed objects and jump pad hidden,
  // items and monsters given back. Position and activation are left as they are.
  void ResetModule();
  // Recycling: gives back the items and monsters of the module passed.
  void ClearPlaced();

  engine::SplinePath* CurrentPath() const;
  // World pose at the end of the current path (the slot's own pose without one).
  engine::vec3 EndPosition() const;
  engine::quat EndRotation() const;
  bool HasMonsters() const;
};

}  // namespace petloom
