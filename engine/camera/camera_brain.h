#pragma once
// Drives a render camera from the virtual cameras, once a frame in the camera phase
// (after late updates). The live virtual camera is chosen afresh every frame; a change
// blends from the last output pose over blendTime seconds of unscaled time (0 = cut).
// Nothing waits for a blend: the new live camera is reported at once.
#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {

class Engine;

class CameraBrain : public Component {
 public:
  float blendTime = 0.5f;
  // The camera to drive; none = the Camera on this object.
  Ref<Camera> camera;

  // The brain enabled most recently, or none.
  static CameraBrain* current();

  void onEnable() override;
  void onDisable() override;
  ~CameraBrain() override;

  VirtualCamera* live() const { return live_.get(); }
  bool isBlending() const { return blending_; }
  // 0..1 through the current blend; 1 when not blending.
  float blendProgress() const;
  // The next pose jumps straight to the live camera: a running blend stops, and a
  // change of live camera at the next step does not blend (after a teleport, say).
  void cut() { cutNext_ = true; }

  // One step of selection, blending and noise (the camera phase calls it each frame).
  void step(float unscaledDt);

 private:
  Camera* target() const;

  Ref<VirtualCamera> live_;
  VirtualCamera* liveRaw_ = nullptr;  // identity of the last live camera, even once destroyed
  CameraPose from_;
  CameraPose last_;  // output before noise
  bool hasOutput_ = false;
  bool blending_ = false;
  bool cutNext_ = false;
  float blendElapsed_ = 0.0f;
  bool warnedNoCamera_ = false;
  Engine* engine_ = nullptr;
  int system_ = 0;
};

}  // namespace engine
