#pragma once
// One badge of the badge screen, and the badge figure built from primitives.
//   TakeMaterial(): takes the renderers of its figure (`material`); the screen's builder
//   calls it once the figure is built, so showing the screen later builds nothing.
//   Refresh(): takes them first if that was not done; then tints every one white (its
//   own colours) when `unlocked`, black (a silhouette) otherwise. Also run when the
//   badge is activated.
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

  void TakeMaterial();
  void Refresh();
  void onEnable() override { Refresh(); }
};

// The figure of a badge facing -Z (a disc about 0.9 across), built under parent. No Badges component.
engine::GameObject& BuildBadgeFigure(engine::World& w, engine::GameObject& parent, const BadgeLook& look);

}  // namespace petloom
