#pragma once
// Fits a virtual camera's lens to the screen's shape once, at start, the same way
// as CameraAutoScaler (no inverse mode): orthographic lenses scale their size,
// others their field of view. The aspect is the main camera's (else the screen's).
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class VirtualCamera;
}

namespace petloom {

class VirtualCameraAutoScaler : public engine::Component {
 public:
  float defaultCameraFOV = 60.0f;
  float defaultCameraSize = 5.0f;
  float referenceAspect = 0.5625f;
  engine::Ref<engine::VirtualCamera> virtualCamera;  // none: the one on this object

  void start() override { Apply(); }
  void Apply();
};

}  // namespace petloom
