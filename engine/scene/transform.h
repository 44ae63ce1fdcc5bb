#pragma once
// Position, rotation and scale of a GameObject relative to its parent.
// Forward is +Z, up is +Y, right is +X.
#include "engine/math/types.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  vec3 localPosition() const { return localPos_; }
  void setLocalPosition(vec3 p) {
    localPos_ = p;
    markDirty();
  }
  quat localRotation() const { return localRot_; }
  void setLocalRotation(quat q) {
    localRot_ = glm::normalize(q);
    markDirty();
  }
  vec3 localScale() const { return localScale_; }
  void setLocalScale(vec3 s) {
    localScale_ = s;
    markDirty();
  }
  vec3 localEulerAngles() const;
  void setLocalEulerAngles(vec3 deg);

  vec3 position() const;
  void setPosition(vec3 p);
  quat rotation() const;
  void setRotation(quat q);
  vec3 eulerAngles() const;
  void setEulerAngles(vec3 deg);
  vec3 lossyScale() const;

  mat4 localMatrix() const;
  const mat4& worldMatrix() const {
    if (dirty_) refresh();
    return world_;
  }
  // Forgets the cached world pose of this node and its subtree (after a local change
  // or a new parent).
  void markDirty() {
    if (!dirty_) markSubtreeDirty();
  }

  vec3 forward() const { return rotation() * vec3(0, 0, 1); }
  vec3 up() const { return rotation() * vec3(0, 1, 0); }
  vec3 right() const { return rotation() * vec3(1, 0, 0); }
  // Looks along v with world up.
  void setForward(vec3 v);
  void lookAt(vec3 point, vec3 worldUp = vec3(0, 1, 0));
  void translate(vec3 delta) { setPosition(position() + delta); }

  vec3 transformPoint(vec3 p) const;
  vec3 inverseTransformPoint(vec3 p) const;
  vec3 transformDirection(vec3 d) const { return rotation() * d; }
  vec3 inverseTransformDirection(vec3 d) const { return glm::inverse(rotation()) * d; }

 private:
  GameObject* owner_;
  vec3 localPos_{0.0f};
  quat localRot_{1, 0, 0, 0};
  vec3 localScale_{1.0f};
  // World pose, computed on demand from the parent's. A dirty node has only dirty
  // descendants, so marking stops at the first node already dirty.
  mutable mat4 world_{1.0f};
  mutable quat worldRot_{1, 0, 0, 0};
  mutable vec3 worldScale_{1.0f};
  mutable bool dirty_ = true;
  void refresh() const;
  void markSubtreeDirty();
};

}  // namespace engine
