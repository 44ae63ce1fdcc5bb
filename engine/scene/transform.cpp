/*
 * Converts between local and world poses over a cache filled on demand. Setters store local values
 * and mark the subtree dirty; the first world read afterwards refreshes the node, bringing its
 * ancestors up to date on the way. World setters work out local values from the parent's pose.
 */
#include "engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

vec3 Transform::localEulerAngles() const { return eulerAnglesZXY(localRot_); }
void Transform::setLocalEulerAngles(vec3 deg) {
  localRot_ = eulerZXY(deg);
  markDirty();
}

void Transform::refresh() const {
  if (const Transform* p = parent()) {
    // worldMatrix() has to come first: it refreshes the parent, whose worldRot_ and worldScale_
    // are then read directly.
    world_ = p->worldMatrix() * localMatrix();
    worldRot_ = glm::normalize(p->worldRot_ * localRot_);
    // A product per axis that leaves rotation out: parent 2 and local 3 give 6 however the child
    // is turned.
    worldScale_ = p->worldScale_ * localScale_;
  } else {
    world_ = localMatrix();
    worldRot_ = localRot_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::markSubtreeDirty() {
  dirty_ = true;
  for (GameObject* child : owner_->children()) child->transform().markDirty();
}

// A point is scaled, then rotated, then moved: with scale 2, no rotation and position (1,0,0), the
// point (1,0,0) lands on (3,0,0).
mat4 Transform::localMatrix() const {
  mat4 m = glm::translate(mat4(1.0f), localPos_);
  m = m * glm::mat4_cast(localRot_);
  return glm::scale(m, localScale_);
}

vec3 Transform::position() const { return vec3(worldMatrix()[3]); }

void Transform::setPosition(vec3 world) {
  const Transform* p = parent();
  localPos_ = p ? vec3(glm::inverse(p->worldMatrix()) * vec4(world, 1.0f)) : world;
  markDirty();
}

quat Transform::rotation() const {
  if (dirty_) refresh();
  return worldRot_;
}

void Transform::setRotation(quat q) {
  const Transform* p = parent();
  localRot_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
  markDirty();
}

vec3 Transform::eulerAngles() const { return eulerAnglesZXY(rotation()); }
void Transform::setEulerAngles(vec3 deg) { setRotation(eulerZXY(deg)); }

vec3 Transform::lossyScale() const {
  if (dirty_) refresh();
  return worldScale_;
}

void Transform::setForward(vec3 v) { setRotation(mathf::lookRotation(v, vec3(0, 1, 0))); }

void Transform::lookAt(vec3 point, vec3 worldUp) {
  vec3 d = point - position();
  // Closer than about 1e-6 there is no usable direction, so the rotation stays.
  if (glm::dot(d, d) < 1e-12f) return;
  setRotation(mathf::lookRotation(d, worldUp));
}

vec3 Transform::transformPoint(vec3 p) const { return vec3(worldMatrix() * vec4(p, 1.0f)); }
vec3 Transform::inverseTransformPoint(vec3 p) const { return vec3(glm::inverse(worldMatrix()) * vec4(p, 1.0f)); }

}  // namespace engine
