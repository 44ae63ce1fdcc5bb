#pragma once
// What the main scene's flow needs from the level and the in-run HUD. The level
// assembly and the in-run HUD implement these on their components; the flow holds
// them through ComponentLink, which reads none once the component is destroyed.
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
}

namespace petloom {

struct LevelSO;

class ILevelController {
 public:
  virtual ~ILevelController() = default;
  // The object that is activated to build a level and deactivated after the run.
  virtual engine::GameObject& LevelObject() = 0;
  // Builds the module slots, the paths and the endgame land of this level.
  virtual void Init(std::shared_ptr<LevelSO> level) = 0;
  // Clears the current level before a rebuild.
  virtual void ResetLevel() = 0;
  // The player's run starts.
  virtual void StartRun() = 0;
  // The following pet starts shooting or moving.
  virtual void StartPetFollow() = 0;
};

class IIngameHUDController {
 public:
  virtual ~IIngameHUDController() = default;
  virtual void HideStartHint() = 0;
  virtual void HideRunInput() = 0;
  // Shows the start hint and the run input again and re-arms the input.
  virtual void ReInit() = 0;
};

// A reference to a component through one of its interfaces.
template <class I>
class ComponentLink {
 public:
  ComponentLink() = default;
  template <class C>
  ComponentLink(C* component) {
    set(component);
  }
  template <class C>
  void set(C* component) {
    ref_.reset(component);
    ptr_ = component;
  }
  void clear() {
    ref_.reset();
    ptr_ = nullptr;
  }
  I* get() const { return ref_.get() ? ptr_ : nullptr; }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  engine::Ref<engine::Component> ref_;
  I* ptr_ = nullptr;
};

}  // namespace petloom
