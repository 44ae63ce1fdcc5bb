#pragma once
// The road paths of one module slot: one spline path object per road shape, of
// which exactly the current one is active.
#include <array>

#include "engine/path/spline_path.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/runner/level_so.h"

namespace petloom {

class PlaneController : public engine::Component {
 public:
  // Map from road shape to its path object (index = PlaneType value).
  std::array<engine::Ref<engine::SplinePath>, EnumCount<PlaneType>()> planeDirection{};
  PlaneType currentPathType = PlaneType::Straight;

  // The path of the current shape; none when the template lacks it.
  engine::SplinePath* CurrentPath() const;
  // Stores the shape, deactivates every path object and activates the one for it.
  void SetupPath(PlaneType type);
};

}  // namespace petloom
