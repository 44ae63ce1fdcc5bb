#pragma once
// One badge of the badge screen, and the badge figure built from primitives.
//   Refresh(): on the first call takes the renderers of its figure (`material`); then
//   tints every one white (its own colours) when `unlocked`, black (a silhouette)
//   otherwise. Also run when the badge is activated.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/world.h"
#include "game/meta/badge_list.h"

namespace engine {
class ModelRenderer;
}

namespace petloom {

class Badges : public engine::Component {
 public:
  bool unlocked = false;
  // The figure's renderers, taken at the first Refresh: their tint is the badge's colour rule.
  std::vector<engine::Ref<engine::ModelRenderer>> material;
  bool materialTaken = false;

  void Refresh();
  void onEnable() override { Refresh(); }
};

// The figure of a badge facing -Z (a disc about 0.9 across), built under parent. No Badges component.
engine::GameObject& BuildBadgeFigure(engine::World& w, engine::GameObject& parent, const BadgeLook& look);

}  // namespace petloom
