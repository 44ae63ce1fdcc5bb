#pragma once
// Owns every GameObject, runs the component passes of a frame and the deferred
// destruction, and instantiates named templates.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {

class World;
// A template builds an object tree under parent and returns its root.
using Template = std::function<GameObject&(World&, GameObject* parent)>;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of the running engine (the last one constructed that is still alive).
  static World* current();

  GameObject& create(std::string name, GameObject* parent = nullptr);
  // Destroy now (handles read none at once; disable/destroy steps run at the end of
  // the frame) or after delay seconds of scaled time.
  void destroy(GameObject& obj, float delay = 0.0f);
  void destroy(Component& c);
  // Keeps a root object (and its subtree) alive across replacing scene loads.
  void dontDestroyOnLoad(GameObject& obj);
  bool isPersistent(const GameObject& obj) const;

  // Templates: named builders of object trees. Each name has one owner, the part of the
  // game that defines the look (e.g. "road items"). Registering again under the same owner
  // replaces the builder, so a scene may set itself up twice. A name already held by another
  // owner keeps its builder: the second definition logs a warning and returns false rather
  // than hiding the first or being hidden by it. Tests and tools may leave the owner empty.
  static bool registerTemplate(std::string name, Template builder, std::string_view owner = {});
  // A stand-in takes a name only while nobody holds it (returns false, silently, if the name
  // is taken) and is replaced by the first owner that registers the name. It gives a plain
  // look to levels built without the part that owns the real one.
  static bool registerStandInTemplate(std::string name, Template builder);
  static bool hasTemplate(std::string_view name);
  // Builds a fresh copy under parent; awake/enable run for the whole tree before it returns.
  // An unknown name logs and returns none.
  GameObject* instantiate(std::string_view templateName, GameObject* parent = nullptr);
  GameObject& instantiate(const Template& t, GameObject* parent = nullptr);

  // Builds objects with lifecycle calls held back until the outermost batch ends, so a
  // tree is complete before any awake runs.
  void beginBatch();
  void endBatch();

  // First active component of type T across all loaded scenes (creation order).
  template <class T>
  T* findFirst() const {
    for (Component* c : behaviours_)
      if (c && !c->destroyed_ && c->owner_->activeInHierarchy())
        if (auto* p = dynamic_cast<T*>(c)) return p;
    return nullptr;
  }
  template <class T>
  void findAll(std::vector<T*>& out, bool includeInactive = false) const {
    for (Component* c : behaviours_)
      if (c && !c->destroyed_ && (includeInactive || c->owner_->activeInHierarchy()))
        if (auto* p = dynamic_cast<T*>(c)) out.push_back(p);
  }
  // First root object with this name in the loaded scenes.
  GameObject* findRoot(std::string_view name) const;
  // Finds by a path from a root ("Canvas/Panel/Button").
  GameObject* findPath(std::string_view path) const;
  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }

  // Frame passes, called by the engine loop.
  void runStarts();
  void runUpdates();
  void runFixedUpdates();
  void runLateUpdates();
  void runApplicationPause(bool paused);
  void flushDestroyed();

  // Scene bookkeeping (used by the scene manager).
  int buildScene() const { return buildScene_; }
  void setBuildScene(int id) { buildScene_ = id; }
  void rootsOfScene(int sceneId, std::vector<GameObject*>& out) const;
  static constexpr int kPersistentScene = -1;

 private:
  friend class GameObject;
  friend class Component;
  void registerComponent(Component& c);
  void queueStart(Component& c) { pendingStarts_.emplace_back(&c); }
  void unregisterComponent(Component& c);
  void addRoot(GameObject& o);
  void removeRoot(GameObject& o);
  void finalize(GameObject& o);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> behaviours_;
  // Per frame pass (update, fixed, late): the live components that step in it, in
  // creation order, so a frame costs nothing for inactive or idle components.
  // While a pass runs, its list is not touched: leavers are swept and joiners merged
  // when it ends.
  std::vector<Component*> passes_[3];
  std::vector<Component*> joining_[3];
  int runningPass_ = -1;
  unsigned long long nextSeq_ = 1;
  void liveChanged(Component& c);
  void joinPass(int pass, Component& c);
  void leavePass(int pass, Component& c);
  void settlePass(int pass);
  static std::vector<Component*>::iterator passSlot(std::vector<Component*>& list, unsigned long long seq);
  template <int Pass, class Step>
  void runPass(Step step);
  std::vector<Ref<Component>> pendingStarts_;  // enabled, not yet started
  std::vector<GameObject*> destroyQueue_;
  std::vector<GameObject*> freeStack_, freeList_;
  std::vector<GameObject*> batch_;
  std::vector<std::size_t> batchStarts_;  // where each open outermost batch begins in batch_
  struct DelayedDestroy {
    Ref<GameObject> obj;
    float remaining;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  int batchDepth_ = 0;
  int buildScene_ = 0;
  bool behavioursDirty_ = false;
  World* previous_ = nullptr;
};

}  // namespace engine
