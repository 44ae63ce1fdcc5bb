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
void Transform::setLocalEulerAngles(vec3 deg) { localRot_ = eulerZXY(deg); }

mat4 Transform::localMatrix() const {
  mat4 m = glm::translate(mat4(1.0f), localPos_);
  m = m * glm::mat4_cast(localRot_);
  return glm::scale(m, localScale_);
}

mat4 Transform::worldMatrix() const {
  const Transform* p = parent();
  return p ? p->worldMatrix() * localMatrix() : localMatrix();
}

vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? vec3(p->worldMatrix() * vec4(localPos_, 1.0f)) : localPos_;
}

void Transform::setPosition(vec3 world) {
  const Transform* p = parent();
  localPos_ = p ? vec3(glm::inverse(p->worldMatrix()) * vec4(world, 1.0f)) : world;
}

quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? glm::normalize(p->rotation() * localRot_) : localRot_;
}

void Transform::setRotation(quat q) {
  const Transform* p = parent();
  localRot_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
}

vec3 Transform::eulerAngles() const { return eulerAnglesZXY(rotation()); }
void Transform::setEulerAngles(vec3 deg) { setRotation(eulerZXY(deg)); }

vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setForward(vec3 v) { setRotation(mathf::lookRotation(v, vec3(0, 1, 0))); }

void Transform::lookAt(vec3 point, vec3 worldUp) {
  vec3 d = point - position();
  if (glm::dot(d, d) < 1e-12f) return;
  setRotation(mathf::lookRotation(d, worldUp));
}

vec3 Transform::transformPoint(vec3 p) const { return vec3(worldMatrix() * vec4(p, 1.0f)); }
vec3 Transform::inverseTransformPoint(vec3 p) const { return vec3(glm::inverse(worldMatrix()) * vec4(p, 1.0f)); }

}  // namespace engine
