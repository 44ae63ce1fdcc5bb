#pragma once
// The ground arrow: a flat striped strip from the runner to a target whose stripes
// scroll toward the target. Every frame while active, with d = target - runner:
//   n = d / |d| (zero when |d| <= 0.00001);
//   position = the midpoint; forward = n x (the target's up), so local x lies along
//   the line; local scale x = |d| (y and z kept);
//   the material's texture: tiling (|d|, 1), offset (_offsetValue, 0);
//   _offsetValue -= fixed step x offsetTillingSpeed, back to 0 once below -200.
// Without either end it hides its mesh and waits. Nothing is allocated per frame.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
class ModelRenderer;
class World;
}  // namespace engine

namespace petloom {

class TutIndicator : public engine::Component {
 public:
  static constexpr float OFFSET_RESTART_BELOW = -200.0f;

  engine::Ref<engine::GameObject> playerTransform;
  engine::Ref<engine::GameObject> tutTransform;  // the target end
  engine::Ref<engine::ModelRenderer> meshRenderer;
  float offsetTillingSpeed = 1.5f;

  float OffsetValue() const { return _offsetValue; }
  // One frame of the arrow (update calls it).
  void Step();

  void update() override { Step(); }

 private:
  float _offsetValue = 0.0f;
};

// A striped texture for the arrow: chevrons pointing along +u, made once per renderer
// (none without one: the strip then draws in its plain colour).
engine::ModelRenderer& BuildTutArrow(engine::World& w, engine::GameObject& parent, TutIndicator*& out);

}  // namespace petloom
