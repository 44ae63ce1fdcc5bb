#pragma once
// A virtual camera: a candidate pose and lens for the render camera. The camera brain
// picks the live one: highest priority among active and enabled virtual cameras, ties
// going to the most recently activated.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

namespace engine {

class World;

struct Lens {
  float fov = 60.0f;  // vertical, degrees
  float orthoSize = 5.0f;
  bool orthographic = false;
};

// The shape of the shake: amplitude in world units (position) and degrees (rotation),
// frequency in cycles per second of the underlying noise.
struct NoiseProfile {
  float amplitude = 0.3f;
  float angleAmplitude = 1.0f;
  float frequency = 1.0f;
};

// offset = amplitudeGain x profile amplitude x noise(t x frequencyGain x profile frequency).
// An amplitude gain of 0 keeps the camera perfectly still.
struct CameraNoise {
  float amplitudeGain = 0.0f;
  float frequencyGain = 1.0f;
  NoiseProfile profile;
};

// The pose a virtual camera asks for this frame.
struct CameraPose {
  vec3 position{0.0f};
  quat rotation{1, 0, 0, 0};
  Lens lens;
};

class VirtualCamera : public Component {
 public:
  enum class Binding {
    World,        // followOffset is added in world space
    TargetLocal,  // followOffset is rotated by the follow target's rotation
  };

  int priority = 0;
  Ref<GameObject> follow;
  vec3 followOffset{0.0f};
  Binding binding = Binding::World;
  Ref<GameObject> lookAt;
  Lens lens;
  CameraNoise noise;

  void onEnable() override;
  void onDisable() override;
  ~VirtualCamera() override;

  // Order of the last activation (larger = more recent); 0 before the first.
  std::uint64_t activationOrder() const { return activation_; }
  bool isLive() const;

  // Pose from follow / look-at targets (else this object's own pose); also moves this
  // object to it so other code can read the virtual camera's transform.
  CameraPose updatePose();
  // Position and rotation shake at scaled game time t; zero when amplitudeGain is 0.
  void noiseOffset(float t, vec3& positionLocal, vec3& eulerDegrees) const;

  // The live virtual camera now, or none; only cameras of `world` count when given.
  static VirtualCamera* selectLive(const World* world = nullptr);
  static const std::vector<VirtualCamera*>& enabledCameras();

 private:
  std::uint64_t activation_ = 0;
  bool registered_ = false;
  std::uint32_t seed_ = 0;
};

}  // namespace engine
