/*
 * Keeps the registry of enabled virtual cameras, ranks them, and computes the pose and shake of a
 * chosen one. selectLive picks by priority, then by the activation stamp onEnable takes from a
 * shared counter. Pose and shake come from separate calls, so the brain can blend poses and add
 * the shake afterwards.
 */
#include "engine/camera/virtual_camera.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/noise.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& registry() {
  static std::vector<VirtualCamera*> list;
  return list;
}
std::uint64_t& activationCounter() {
  static std::uint64_t n = 0;
  return n;
}
std::uint32_t& seedCounter() {
  static std::uint32_t n = 0;
  return n;
}
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::enabledCameras() { return registry(); }

void VirtualCamera::onEnable() {
  // Stamped even if already registered, so enabling again moves a camera ahead of its equals in
  // priority.
  activation_ = ++activationCounter();
  // Assigned once and kept, so a camera shakes the same way after being re-enabled. Seeds start
  // 7919 apart, leaving room for the offsets 1 to 6 that noiseOffset adds.
  if (seed_ == 0) seed_ = ++seedCounter() * 7919u;
  if (!registered_) {
    registry().push_back(this);
    registered_ = true;
  }
}

void VirtualCamera::onDisable() {
  if (!registered_) return;
  auto& list = registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  registered_ = false;
}

VirtualCamera::~VirtualCamera() { onDisable(); }

VirtualCamera* VirtualCamera::selectLive(const World* world) {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : registry()) {
    if (!v->isActiveAndEnabled()) continue;
    if (world && &v->gameObject().world() != world) continue;
    // With priorities 10 and 10 and stamps 3 and 7, the camera stamped 7 wins.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activation_ > best->activation_))
      best = v;
  }
  return best;
}

bool VirtualCamera::isLive() const {
  CameraBrain* brain = CameraBrain::current();
  return brain && brain->live() == this;
}

CameraPose VirtualCamera::updatePose() {
  Transform& t = transform();
  CameraPose pose;
  pose.position = t.position();
  pose.rotation = t.rotation();
  if (GameObject* target = follow.get()) {
    const Transform& ft = target->transform();
    const vec3 offset = binding == Binding::World ? followOffset : ft.rotation() * followOffset;
    pose.position = ft.position() + offset;
  }
  if (GameObject* target = lookAt.get()) {
    // Measured from the position after following, so the camera aims from where it will stand this
    // frame.
    const vec3 dir = target->transform().position() - pose.position;
    // Closer than about 0.00001 units there is no usable direction, and the object's own rotation
    // is kept.
    if (glm::dot(dir, dir) > 1e-10f) pose.rotation = mathf::lookRotation(dir);
  }
  // Only what a target drives is written back; with no targets the object's transform is left as
  // placed.
  if (follow.get()) t.setPosition(pose.position);
  if (lookAt.get()) t.setRotation(pose.rotation);
  pose.lens = lens;
  return pose;
}

void VirtualCamera::noiseOffset(float t, vec3& positionLocal, vec3& eulerDegrees) const {
  positionLocal = vec3(0.0f);
  eulerDegrees = vec3(0.0f);
  const float gain = noise.amplitudeGain;
  if (gain == 0.0f) return;
  // t is absolute, so altering a frequency during a shake makes the noise jump: at t = 100, going
  // from 1 to 1.1 moves x from 100 to 110.
  const float x = t * noise.frequencyGain * noise.profile.frequency;
  vec3 n(smoothNoise(x, seed_ + 1), smoothNoise(x, seed_ + 2), smoothNoise(x, seed_ + 3));
  // A half-cell shift keeps the rotation from zeroing at the same instants as position.
  vec3 r(smoothNoise(x + 0.5f, seed_ + 4), smoothNoise(x + 0.5f, seed_ + 5), smoothNoise(x + 0.5f, seed_ + 6));
  positionLocal = gain * noise.profile.amplitude * n;
  eulerDegrees = gain * noise.profile.angleAmplitude * r;
}

}  // namespace engine
