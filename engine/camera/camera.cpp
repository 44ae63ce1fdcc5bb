/*
 * Tracks the enabled cameras and converts between world space and pixels. The renderer's path is
 * params, which bundles viewMatrix and projectionMatrix; worldToScreenPoint, screenToWorldPoint
 * and screenPointToRay instead work straight from the transform and lens. A change to the
 * projection must therefore be made in both paths, or picking drifts from the picture. Both take
 * their proportions from aspect, and so from the render target's size when one is set.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/device/screen.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> list;
  return list;
}

float safeClip(float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }
}  // namespace

// Searches in enable order and tests the active state again for each entry; null when no camera
// qualifies.
Camera* Camera::main() {
  for (Camera* c : enabledCameras())
    if (c->isActiveAndEnabled() && (c->isMain || c->gameObject().tag() == "MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::enabled() { return enabledCameras(); }

void Camera::onEnable() {
  if (registered_) return;
  enabledCameras().push_back(this);
  registered_ = true;
}

void Camera::onDisable() {
  if (!registered_) return;
  auto& list = enabledCameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  registered_ = false;
}

// The list holds raw pointers, so a camera must leave it before it dies; after an earlier
// onDisable this does nothing.
Camera::~Camera() { onDisable(); }

bool Camera::rendersLayer(int layer) const {
  // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
  // count, is undefined. Layer 3 tests mask bit 0x8.
  return layer >= 0 && layer < 32 && (cullingMask & (1u << static_cast<unsigned>(layer))) != 0;
}

// Both target dimensions must be positive, otherwise width and height both fall back to the
// screen: a 256 x 0 target never mixes the two sources.
int Camera::pixelWidth() const { return targetSize.x > 0 && targetSize.y > 0 ? targetSize.x : Screen::width(); }
int Camera::pixelHeight() const { return targetSize.x > 0 && targetSize.y > 0 ? targetSize.y : Screen::height(); }

float Camera::aspect() const {
  const int w = pixelWidth(), h = pixelHeight();
  return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Only position and rotation enter the pose, so scaling the camera's object does not stretch the
  // view.
  mat4 world = glm::translate(mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // Our forward is +Z; GL views look down -Z, so flip z after the inverse pose.
  return glm::scale(mat4(1.0f), vec3(1, 1, -1)) * glm::inverse(world);
}

mat4 Camera::projectionMatrix() const {
  const float n = safeClip(nearClip, 0.3f);
  float f = safeClip(farClip, 1000.0f);
  // Keeps the depth range from being empty or reversed: near 5 with far 5 becomes 5 to 6.
  if (f <= n) f = n + 1.0f;
  const float a = aspect();
  if (orthographic) {
    const float s = orthoSize;
    return glm::ortho(-s * a, s * a, -s, s, n, f);
  }
  const float v = std::clamp(fov, 0.01f, 179.0f);
  return glm::perspective(glm::radians(v), a, n, f);
}

CameraParams Camera::params() const {
  CameraParams p;
  p.view = viewMatrix();
  p.proj = projectionMatrix();
  p.position = transform().position();
  p.cullingMask = cullingMask;
  return p;
}

vec3 Camera::worldToScreenPoint(vec3 world) const {
  const Transform& t = transform();
  const vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  const float a = aspect();
  vec2 ndc;
  if (orthographic) {
    const float s = orthoSize != 0 ? orthoSize : 1.0f;
    ndc = vec2(local.x / (s * a), local.y / s);
  } else {
    const float halfH = std::tan(glm::radians(std::clamp(fov, 0.01f, 179.0f)) * 0.5f);
    // Avoids dividing by zero in the camera's own plane. Points behind keep their negative z and
    // come out mirrored, so callers must check the returned z before using x and y.
    const float z = std::abs(local.z) > 1e-7f ? local.z : 1e-7f;
    // At fov 60 and depth 10 the half height is 5.77, so a local y of 5.77 lands on the top edge.
    ndc = vec2(local.x / (z * halfH * a), local.y / (z * halfH));
  }
  return vec3((ndc.x + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
              (ndc.y + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), local.z);
}

vec3 Camera::screenToWorldPoint(vec3 screen) const {
  const Transform& t = transform();
  const float w = static_cast<float>(std::max(pixelWidth(), 1));
  const float h = static_cast<float>(std::max(pixelHeight(), 1));
  const vec2 ndc(screen.x / w * 2.0f - 1.0f, screen.y / h * 2.0f - 1.0f);
  const float a = aspect();
  vec3 local;
  if (orthographic) {
    local = vec3(ndc.x * orthoSize * a, ndc.y * orthoSize, screen.z);
  } else {
    const float halfH = std::tan(glm::radians(std::clamp(fov, 0.01f, 179.0f)) * 0.5f);
    // The view widens with depth, so x and y scale with screen.z; a depth of 0 gives the camera's
    // position for every pixel.
    local = vec3(ndc.x * halfH * a * screen.z, ndc.y * halfH * screen.z, screen.z);
  }
  return t.position() + t.rotation() * local;
}

Ray Camera::screenPointToRay(vec2 px) const {
  const float n = safeClip(nearClip, 0.3f);
  Ray r;
  r.origin = screenToWorldPoint(vec3(px, n));
  if (orthographic) {
    r.dir = transform().forward();
  } else {
    // A second point one unit deeper under the same pixel gives the direction, as perspective rays
    // fan out; orthographic rays are all parallel to forward.
    const vec3 far = screenToWorldPoint(vec3(px, n + 1.0f));
    r.dir = glm::normalize(far - r.origin);
  }
  return r;
}

}  // namespace engine
