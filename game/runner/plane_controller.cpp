/*
 * Switches a road module between its path objects: the stored shape is the index into
 * planeDirection, and selecting a shape leaves at most one path active.
 */
#include "game/runner/plane_controller.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"

namespace petloom {

engine::SplinePath* PlaneController::CurrentPath() const {
  if (!EnumInRange(currentPathType)) return nullptr;
  return planeDirection[static_cast<std::size_t>(currentPathType)].get();
}

void PlaneController::SetupPath(PlaneType type) {
  if (!EnumInRange(type)) {
    engine::Log::warnf("{}: road shape {} does not exist; using Straight", gameObject().name(),
                       static_cast<int>(type));
    type = PlaneType::Straight;
  }
  currentPathType = type;
  // All paths are switched off before the chosen one is switched on, so a shape without a path
  // leaves the module with none active.
  for (auto& path : planeDirection)
    if (auto* p = path.get()) p->gameObject().setActive(false);
  if (auto* p = CurrentPath()) p->gameObject().setActive(true);
  else engine::Log::warnf("{}: the module template has no path for {}", gameObject().name(), EnumToString(type));
}

}  // namespace petloom
