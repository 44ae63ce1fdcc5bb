#pragma once
// A node of the scene: name, layer, active flag, transform, ordered children and
// owned components. Objects are created and destroyed through the World.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/transform.h"

namespace engine {

class World;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  int layer() const { return layer_; }
  void setLayer(int layer, bool recursive = false);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  // Activation runs onEnable/onDisable (and a first awake) synchronously inside the call.
  void setActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // keepWorld: keep the world pose (else the local pose is kept as is).
  void setParent(GameObject* parent, bool keepWorld = true);
  // Bumped whenever any parent link or component set changes anywhere, so callers can
  // cache lookups across the hierarchy (a volume's body) and redo them only then.
  static unsigned long long structureVersion() { return structureVersion_; }
  static void bumpStructure() { ++structureVersion_; }
  std::size_t childCount() const { return children_.size(); }
  // Room for n children, so objects parented here later (a cart's items) need no growth.
  void reserveChildren(std::size_t n) { children_.reserve(n); }
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<GameObject*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling() { setSiblingIndex(-1); }
  // Finds a descendant by a path of names ("Panel/Button"); none if absent.
  GameObject* find(std::string_view path) const;
  // Finds the first descendant (depth first) with this name.
  GameObject* findDeep(std::string_view name) const;
  bool isChildOf(const GameObject& ancestor) const;

  template <class T, class... A>
  T& addComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* p = getComponent<T>()) return p;
    for (auto* ch : children_)
      if (auto* p = ch->getComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    getComponents<T>(out);
    for (auto* ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
  }
  // This object or the nearest ancestor carrying a T.
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* p = o->getComponent<T>()) return p;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  World& world() const { return *world_; }
  int sceneId() const;
  HandleId handleId() const { return handle_; }
  // Bumped whenever the object stops being active (or is destroyed); delayed calls
  // remember it and die when it changes.
  std::uint32_t activationEpoch() const { return epoch_; }

 private:
  friend class World;
  GameObject(World& world, std::string name);
  void attach(std::unique_ptr<Component> c);
  void propagateActivation(bool nowActive);
  void runEnable(Component& c);
  void runDisable(Component& c);
  void markDestroyed();
  void detachFromParent();

  World* world_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool pendingBatch_ = false;  // built inside a template or scene build; lifecycle runs when it ends
  int scene_ = 0;
  std::size_t worldIndex_ = 0;  // slot in the world's object list
  std::uint32_t epoch_ = 1;
  HandleId handle_{};
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  static inline unsigned long long structureVersion_ = 1;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace engine
