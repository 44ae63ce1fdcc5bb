#pragma once
// The tap reaction of a nest pet's figure. A press of the pointer that is not on the
// interface and whose ray from the main camera meets the figure's sphere (radius
// `radius` around the figure's centre, `height` above its feet, both in the units of
// the form the component is on) counts as a tap on
// it; among several figures on the ray the nearest takes it. A tap on a pet whose
// level is above 0 sets the figure to 1.1 x its resting scale and shrinks it back over
// 0.25 s, calls GameplayController::DragonClickAction with the pet and logs
// "CLICK TO DRAGON: " + petID. A tap on an egg (level 0) does nothing.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
struct Ray;
}  // namespace engine

namespace petloom {

class PetNestController;

class Clickable : public engine::Component {
 public:
  static constexpr float TAP_SCALE = 1.1f;
  static constexpr float TAP_TIME = 0.25f;

  struct Links {
    PetNestController* nest = nullptr;
    engine::GameObject* model = nullptr;  // the figure that scales
    float radius = 1.2f;
    float height = 1.0f;
  };
  void Connect(const Links& links);

  // Where the ray meets the figure's sphere, or a negative distance.
  float HitDistance(const engine::Ray& ray) const;
  // The tap itself (the pointer press that found this figure calls it).
  void OnClick();
  int Taps() const { return taps_; }

  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  engine::Ref<PetNestController> nest_;
  engine::Ref<engine::GameObject> model_;
  engine::vec3 _restingScale{1.0f};
  float radius_ = 1.2f, height_ = 1.0f;
  engine::Tween tween_;
  int taps_ = 0;
};

}  // namespace petloom
