#pragma once
// Shrinks an interface node (UIAutoScaler) or a scene object (SceneObjectAutoScaler)
// on screens narrower than the 9:16 the layouts are drawn for, once, at its start:
// with the aspect (width / height) of `cam`, or of the main camera when none is given,
// factor = 1 if aspect > referenceAspect, else aspect / referenceAspect; the local x and
// y scale are multiplied by it and z is kept. An unusable aspect leaves the scale.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Camera;
}

namespace petloom {

// The factor above, for an aspect and a reference aspect.
float NarrowScreenFactor(float aspect, float referenceAspect);

class UIAutoScaler : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;  // none: the main camera
  float currentAspect = 0.0f;       // the aspect read at start
  float referenceAspect = 0.5625f;

  void start() override;
};

// The same for an object in the world.
class SceneObjectAutoScaler : public UIAutoScaler {};

}  // namespace petloom
