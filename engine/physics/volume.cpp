/*
 * Turns a volume's local settings and its object's transform into a world shape, and keeps its
 * registration with the physics service in step with the component's life. Enabling adds it to the
 * current service; disabling, destroying or destructing removes it through physics_. The shape is
 * computed afresh on each call, while the body lookup is cached.
 */
#include "engine/physics/volume.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/physics/body.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
std::uint32_t nextSerial() {
  // Counts from 1, so serials rise in order of construction.
  static std::uint32_t serial = 0;
  return ++serial;
}
}  // namespace

Volume::Volume() : serial_(nextSerial()) {}

Volume::~Volume() { detach(); }

Volume& Volume::asBox(vec3 s, vec3 c) {
  shape = Shape::Box;
  size = s;
  center = c;
  return *this;
}

Volume& Volume::asSphere(float r, vec3 c) {
  shape = Shape::Sphere;
  radius = r;
  center = c;
  return *this;
}

Volume& Volume::asCapsule(float r, float h, vec3 c) {
  shape = Shape::Capsule;
  radius = r;
  height = h;
  center = c;
  return *this;
}

Volume& Volume::setTrigger(bool on) {
  trigger = on;
  return *this;
}

Volume& Volume::setLayer(int layer) {
  if (layer < 0 || layer >= Layers::kCount) {
    Log::warnf("volume on '{}': layer {} out of range 0..31; using Default", gameObject().name(), layer);
    layer = 0;
  }
  layer_ = layer;
  return *this;
}

Volume& Volume::setLayer(std::string_view name) {
  layer_ = Layers::index(name);
  return *this;
}

// layer_ stays -1 until set; the object's own layer is clamped into range.
int Volume::layer() const { return layer_ >= 0 ? layer_ : std::clamp(gameObject().layer(), 0, Layers::kCount - 1); }

void Volume::removeHandler(int id) {
  enter_.remove(id);
  leave_.remove(id);
}

WorldShape Volume::worldShape() const {
  const Transform& t = transform();
  vec3 c = t.transformPoint(center);
  quat q = t.rotation();
  vec3 s = glm::abs(t.lossyScale());
  switch (shape) {
    case Shape::Sphere:
      // A sphere cannot be stretched, so the largest scale axis sizes it.
      return WorldShape::sphere(c, std::fabs(radius) * std::max(s.x, std::max(s.y, s.z)));
    case Shape::Capsule: {
      float r = std::fabs(radius) * std::max(s.x, s.z);
      // height includes both caps: height 2 and radius 0.5 at scale 1 give half 0.5. A height
      // below the diameter gives 0, a plain sphere.
      float half = std::max(0.0f, 0.5f * std::fabs(height) * s.y - r);
      vec3 axis = q * vec3(0, 1, 0);
      return WorldShape::capsule(c - axis * half, c + axis * half, r);
    }
    case Shape::Box:
    default:
      return WorldShape::box(c, glm::mat3_cast(q), 0.5f * glm::abs(size) * s);
  }
}

Body* Volume::attachedBody() const {
  // The parent search is repeated only when the structure version has changed. Whether the body is
  // enabled is checked on every call, outside the cache.
  if (bodyVersion_ != GameObject::structureVersion()) {
    cachedBody_ = gameObject().getComponentInParent<Body>();
    bodyVersion_ = GameObject::structureVersion();
  }
  Body* b = cachedBody_;
  return b && b->isActiveAndEnabled() ? b : nullptr;
}

void Volume::awake() {
  if (Physics::current()) return;
  static bool told = false;
  if (!told) {
    told = true;
    Log::warnf("volume on '{}': no physics service is running; volumes take part in nothing", gameObject().name());
  }
}

// Only enabled volumes on active objects are listed with the physics service, so a
// step costs nothing for the many that sit inactive in pools and unused road pieces.
void Volume::onEnable() {
  if (Physics* p = Physics::current()) p->add(*this);
}

void Volume::onDisable() {
  ++activation_;
  if (physics_) physics_->remove(*this);
}

void Volume::onDestroy() {
  ++activation_;
  detach();
}

void Volume::detach() {
  if (physics_) physics_->remove(*this);
  // Cleared so that the destructor's detach after onDestroy does not remove the volume twice.
  physics_ = nullptr;
}

}  // namespace engine
