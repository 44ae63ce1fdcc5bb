#pragma once
// Base of every behaviour attached to a GameObject.
//
// Lifecycle (all synchronous where noted):
//   awake      once, when the object is first active in the hierarchy (inside add/activate/instantiate)
//   onEnable   each time the component becomes enabled on an active object (inside the call that caused it)
//   start      once, before the component's first update
//   update / fixedUpdate / lateUpdate   while active and enabled
//   onDisable  each time it stops being enabled on an active object
//   onDestroy  once, when its object (or the component) is destroyed
// Disabling a component does not cancel its object's delayed calls; deactivating the object does.
#include "engine/scene/handle.h"

namespace engine {

class GameObject;
class Transform;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The default per-frame steps do nothing and tell the world to stop calling them, so
  // only components that really step cost anything in the frame passes. An override must
  // never call the base update() (or fixedUpdate(), lateUpdate()): that drops the component
  // from the pass, and it is not called again.
  virtual void update();
  virtual void fixedUpdate();
  virtual void lateUpdate();
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool paused) {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and its object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  HandleId handleId() const { return handle_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  HandleId handle_{};
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable ran and onDisable has not
  bool destroyed_ = false;
  int registry_ = -1;  // index in the world's component list
  void setLive(bool live);
  unsigned long long seq_ = 0;    // creation order in the world
  unsigned char inPasses_ = 0;    // bit per frame pass (update, fixed, late) listing it
  unsigned char idlePasses_ = 0;  // bit per pass whose default (empty) step ran
};

}  // namespace engine
