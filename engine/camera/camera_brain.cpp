/*
 * Moves a render camera to the pose of the live virtual camera. Enabling registers step with the
 * engine's camera phase; step selects the live camera, asks it for a pose, blends if the choice
 * changed, and writes the result to the Camera. Shake is added only on that final write, so last_,
 * from which the next blend starts, stays free of noise. A blend's start is frozen in from_, while
 * its end follows the live camera's new pose at each step.
 */
#include "engine/camera/camera_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "engine/time/time.h"

namespace engine {

namespace {
CameraBrain*& currentBrain() {
  static CameraBrain* b = nullptr;
  return b;
}

// Slope is zero at both ends, so a blend starts and stops gently: 0.25 maps to about 0.156, 0.5 to
// 0.5.
float easeInOut(float k) { return k * k * (3.0f - 2.0f * k); }

CameraPose mix(const CameraPose& a, const CameraPose& b, float k) {
  CameraPose p;
  p.position = glm::mix(a.position, b.position, k);
  p.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, k));
  p.lens.fov = mathf::lerpUnclamped(a.lens.fov, b.lens.fov, k);
  p.lens.orthoSize = mathf::lerpUnclamped(a.lens.orthoSize, b.lens.orthoSize, k);
  // A projection mode has no in-between, so it flips at the halfway point.
  p.lens.orthographic = k < 0.5f ? a.lens.orthographic : b.lens.orthographic;
  return p;
}
}  // namespace

CameraBrain* CameraBrain::current() { return currentBrain(); }

void CameraBrain::onEnable() {
  currentBrain() = this;
  engine_ = Engine::current();
  if (!engine_) {
    Log::warnf("CameraBrain on '{}': no engine is running; the camera will not be driven", gameObject().name());
    return;
  }
  // The callback captures this, so it must be removed before the brain is destroyed.
  system_ = engine_->addSystem(Phase::Camera, [this] { step(Time::unscaledDeltaTime()); });
}

void CameraBrain::onDisable() {
  // A brain enabled later may have taken the slot, which must then be left alone.
  if (currentBrain() == this) currentBrain() = nullptr;
  if (engine_ && system_) engine_->removeSystem(system_);
  engine_ = nullptr;
  system_ = 0;
}

CameraBrain::~CameraBrain() {
  if (currentBrain() == this) currentBrain() = nullptr;
  if (engine_ && system_ && Engine::current() == engine_) engine_->removeSystem(system_);
}

float CameraBrain::blendProgress() const {
  if (!blending_ || blendTime <= 0) return 1.0f;
  return std::clamp(blendElapsed_ / blendTime, 0.0f, 1.0f);
}

Camera* CameraBrain::target() const {
  if (Camera* c = camera.get()) return c;
  return gameObject().getComponent<Camera>();
}

void CameraBrain::step(float unscaledDt) {
  VirtualCamera* vc = VirtualCamera::selectLive(&gameObject().world());
  live_.reset(vc);
  if (!vc) return;
  Camera* cam = target();
  if (!cam) {
    if (!warnedNoCamera_) {
      warnedNoCamera_ = true;
      Log::warnf("CameraBrain on '{}': no Camera to drive", gameObject().name());
    }
    return;
  }

  const CameraPose want = vc->updatePose();
  // liveRaw_ is only compared, never dereferenced. It also survives steps with no live camera, so
  // the same one returning does not start a blend.
  if (vc != liveRaw_) {
    liveRaw_ = vc;
    const bool canBlend = hasOutput_ && !cutNext_ && std::isfinite(blendTime) && blendTime > 0;
    blending_ = canBlend;
    blendElapsed_ = 0.0f;
    // last_ may itself be a half-finished blend, so a switch midway carries on from the pose last
    // output instead of jumping.
    if (canBlend) from_ = last_;
  }
  // Reached only with a live camera and a Camera to drive; until then a requested cut stays
  // pending.
  if (cutNext_) {
    blending_ = false;
    cutNext_ = false;
  }

  CameraPose out = want;
  if (blending_) {
    blendElapsed_ += std::max(0.0f, unscaledDt);
    const float k = std::clamp(blendElapsed_ / blendTime, 0.0f, 1.0f);
    if (k >= 1.0f) {
      blending_ = false;
    } else {
      out = mix(from_, want, easeInOut(k));
    }
  }
  last_ = out;
  hasOutput_ = true;

  vec3 shakePos, shakeEuler;
  vc->noiseOffset(static_cast<float>(Time::time()), shakePos, shakeEuler);
  Transform& ct = cam->transform();
  // The shake offset is in the camera's own axes, so the output rotation turns it into world space
  // first.
  ct.setPosition(out.position + out.rotation * shakePos);
  ct.setRotation(out.rotation * eulerZXY(shakeEuler));
  cam->fov = out.lens.fov;
  cam->orthoSize = out.lens.orthoSize;
  cam->orthographic = out.lens.orthographic;
}

}  // namespace engine
