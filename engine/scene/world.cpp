/*
 * Owns the objects and drives their lifecycle from creation to freeing. Batches hold handlers back
 * until a template or scene is built, runStarts then starts new components, and the frame passes
 * step the started, live ones in creation order. Destroying an object only marks and queues it;
 * flushDestroyed later runs its handlers and frees the memory. Components enter and leave the
 * passes through liveChanged, and changes to a pass that is running are settled when it ends.
 */
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {

namespace {
World*& currentWorld() {
  static World* w = nullptr;
  return w;
}
struct TemplateEntry {
  Template build;
  std::string owner;
  bool standIn = false;
};
std::unordered_map<std::string, TemplateEntry>& templates() {
  static std::unordered_map<std::string, TemplateEntry> t;
  return t;
}
}  // namespace

World::World() {
  objects_.reserve(4096);
  roots_.reserve(1024);
  behaviours_.reserve(8192);
  for (auto& p : passes_) p.reserve(4096);
  for (auto& p : joining_) p.reserve(256);
  pendingStarts_.reserve(1024);
  destroyQueue_.reserve(256);
  freeStack_.reserve(256);
  freeList_.reserve(256);
  batch_.reserve(256);
  batchStarts_.reserve(16);
  delayedDestroy_.reserve(64);
  previous_ = currentWorld();
  currentWorld() = this;
}

World::~World() {
  // Tear down without lifecycle calls beyond onDestroy for awoken components.
  for (auto* r : std::vector<GameObject*>(roots_)) destroy(*r);
  flushDestroyed();
  if (currentWorld() == this) currentWorld() = previous_;
}

World* World::current() { return currentWorld(); }

GameObject& World::create(std::string name, GameObject* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject& o = *objects_.back();
  o.worldIndex_ = objects_.size() - 1;
  if (batchDepth_ > 0) {
    o.pendingBatch_ = true;
    batch_.push_back(&o);
  }
  // A destroyed parent is not used, and the object becomes a root instead. Under a living one the
  // active flag is simply copied, as there are no components yet to notify.
  if (parent && !parent->destroyed_) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    o.scene_ = buildScene_;
    addRoot(o);
  }
  return o;
}

void World::addRoot(GameObject& o) { roots_.push_back(&o); }
void World::removeRoot(GameObject& o) {
  auto it = std::find(roots_.begin(), roots_.end(), &o);
  if (it != roots_.end()) roots_.erase(it);
}

void World::registerComponent(Component& c) {
  c.registry_ = static_cast<int>(behaviours_.size());
  c.seq_ = nextSeq_++;
  behaviours_.push_back(&c);
}

void World::unregisterComponent(Component& c) {
  if (c.registry_ >= 0 && c.registry_ < static_cast<int>(behaviours_.size())) {
    // Leaves a hole instead of erasing, so the other components' indices and a walk in progress
    // stay valid. flushDestroyed closes the holes.
    behaviours_[c.registry_] = nullptr;
    behavioursDirty_ = true;
  }
  c.registry_ = -1;
  for (int p = 0; p < 3; ++p) leavePass(p, c);
}

// Where a component of creation sequence `seq` stands in a pass list (sorted by it).
std::vector<Component*>::iterator World::passSlot(std::vector<Component*>& list, unsigned long long seq) {
  return std::lower_bound(list.begin(), list.end(), seq,
                          [](const Component* x, unsigned long long s) { return x->seq_ < s; });
}

void World::liveChanged(Component& c) {
  for (int p = 0; p < 3; ++p) {
    if (c.live_ && !c.destroyed_) joinPass(p, c);
    else leavePass(p, c);
  }
}

void World::joinPass(int p, Component& c) {
  const unsigned bit = 1u << p;
  // The idle bit keeps a component with an empty step out of the pass even when it is enabled
  // again.
  if ((c.inPasses_ & bit) || (c.idlePasses_ & bit)) return;
  c.inPasses_ |= bit;
  // The running pass walks its list by index, and an insertion would shift the entries under it. A
  // newcomer waits in joining_ and gets its first step in the next run.
  if (runningPass_ == p) {
    joining_[p].push_back(&c);
    return;
  }
  auto& list = passes_[p];
  // The newest component has the highest seq_ and is just appended. An older one that is enabled
  // again goes to its sorted place: 3 joining 1, 5 gives 1, 3, 5.
  if (list.empty() || list.back()->seq_ < c.seq_) {
    list.push_back(&c);
    return;
  }
  auto it = passSlot(list, c.seq_);
  if (it == list.end() || *it != &c) list.insert(it, &c);
}

void World::leavePass(int p, Component& c) {
  const unsigned bit = 1u << p;
  if (!(c.inPasses_ & bit)) return;
  c.inPasses_ &= static_cast<unsigned char>(~bit);
  if (runningPass_ == p) return;  // swept when the pass ends
  auto& list = passes_[p];
  auto it = passSlot(list, c.seq_);
  if (it != list.end() && *it == &c) list.erase(it);
}

// Applies the joins and leaves collected during a pass. Removal comes first and keeps the order,
// so the list is still sorted for the binary searches of the joins.
void World::settlePass(int p) {
  const unsigned bit = 1u << p;
  auto& list = passes_[p];
  list.erase(std::remove_if(list.begin(), list.end(), [bit](const Component* c) { return !(c->inPasses_ & bit); }),
             list.end());
  auto& joining = joining_[p];
  for (std::size_t i = 0; i < joining.size(); ++i) {
    Component* c = joining[i];
    if (!(c->inPasses_ & bit)) continue;  // left again before the pass ended
    auto it = passSlot(list, c->seq_);
    // A component that left and came back during the pass is still in the list and must not be
    // entered twice.
    if (it == list.end() || *it != c) list.insert(it, c);
  }
  joining.clear();
}

template <int Pass, class Step>
void World::runPass(Step step) {
  auto& list = passes_[Pass];
  runningPass_ = Pass;
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Earlier steps may have disabled or destroyed this component, so it is checked right before
    // its call. One that has not started stays listed and is passed over until runStarts reaches
    // it.
    if (!(c->inPasses_ & (1u << Pass)) || !c->started_ || !c->live_ || !c->isActiveAndEnabled()) continue;
    step(*c);
    // The default step ran: this component never steps in this pass.
    if ((c->idlePasses_ >> Pass) & 1u) c->inPasses_ &= static_cast<unsigned char>(~(1u << Pass));
  }
  runningPass_ = -1;
  settlePass(Pass);
}

void World::destroy(GameObject& obj, float delay) {
  if (obj.destroyed_) return;
  if (delay > 0.0f) {
    // The wait holds a weak handle, so an object destroyed earlier by other means just drops off
    // the list.
    delayedDestroy_.push_back({Ref<GameObject>(&obj), delay});
    return;
  }
  obj.markDestroyed();
  destroyQueue_.push_back(&obj);
}

void World::destroy(Component& c) {
  if (c.destroyed_) return;
  // The flag is set before the handlers run, so a second destroy from inside onDisable or
  // onDestroy returns at once.
  c.destroyed_ = true;
  HandleTable::release(c.handle_);
  if (c.live_) {
    c.setLive(false);
    c.onDisable();
  }
  if (c.awoken_) c.onDestroy();
  unregisterComponent(c);
  GameObject::bumpStructure();
  // The component's memory is freed with its object; it takes no further part.
}

void World::dontDestroyOnLoad(GameObject& obj) {
  GameObject* root = &obj;
  while (root->parent_) root = root->parent_;
  if (root != &obj) {
    Log::warn("dontDestroyOnLoad only works on root objects: " + obj.name());
    return;
  }
  // Descendants need no change, because sceneId reads the value of the root.
  obj.scene_ = kPersistentScene;
}

bool World::isPersistent(const GameObject& obj) const { return obj.sceneId() == kPersistentScene; }

bool World::registerTemplate(std::string name, Template builder, std::string_view owner) {
  auto [it, added] = templates().try_emplace(std::move(name));
  TemplateEntry& entry = it->second;
  if (!added && !entry.standIn && entry.owner != owner) {
    auto named = [](std::string_view o) { return o.empty() ? std::string("an unnamed owner") : "\"" + std::string(o) + "\""; };
    Log::warn("Template \"" + it->first + "\" already belongs to " + named(entry.owner) + "; the definition from " +
              named(owner) + " is ignored");
    return false;
  }
  entry.build = std::move(builder);
  entry.owner = std::string(owner);
  entry.standIn = false;
  return true;
}

bool World::registerStandInTemplate(std::string name, Template builder) {
  auto [it, added] = templates().try_emplace(std::move(name));
  if (!added) return false;
  it->second.build = std::move(builder);
  it->second.standIn = true;
  return true;
}

bool World::hasTemplate(std::string_view name) { return templates().count(std::string(name)) > 0; }

GameObject* World::instantiate(std::string_view templateName, GameObject* parent) {
  auto it = templates().find(std::string(templateName));
  if (it == templates().end()) {
    Log::error("Unknown template \"" + std::string(templateName) + "\"");
    return nullptr;
  }
  return &instantiate(it->second.build, parent);
}

GameObject& World::instantiate(const Template& t, GameObject* parent) {
  beginBatch();
  GameObject& root = t(*this, parent);
  endBatch();
  return root;
}

void World::beginBatch() {
  // Only the outermost call records where its objects begin. A template built inside another
  // shares that batch, and its lifecycle waits for the outermost endBatch.
  if (batchDepth_++ == 0) batchStarts_.push_back(batch_.size());
}

void World::endBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // Lifecycle for everything built in this batch, in creation order. Handlers may
  // instantiate more templates; those batches sit after ours and finish on their own.
  const std::size_t start = batchStarts_.back();
  batchStarts_.pop_back();
  const std::size_t end = batch_.size();
  // The flags drop for the whole batch before the first handler runs. A handler that adds a
  // component to a later object, or activates it, then gets the lifecycle at once.
  for (std::size_t i = start; i < end; ++i) batch_[i]->pendingBatch_ = false;
  for (std::size_t i = start; i < end; ++i) {
    GameObject* o = batch_[i];
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    // runEnable does nothing for a component that is already awake and live, so one that another
    // handler brought up early is not enabled twice. The size is read on each turn because awake
    // may add components.
    for (std::size_t k = 0; k < o->components_.size(); ++k) o->runEnable(*o->components_[k]);
  }
  batch_.erase(batch_.begin() + static_cast<long>(start), batch_.begin() + static_cast<long>(end));
}

GameObject* World::findRoot(std::string_view name) const {
  for (auto* r : roots_)
    if (!r->destroyed_ && r->name_ == name) return r;
  return nullptr;
}

// The first name is looked up among the roots and the rest below it: "Panel/Button" is the root
// Panel, then its child Button. A path without a slash is the root itself.
GameObject* World::findPath(std::string_view path) const {
  auto slash = path.find('/');
  GameObject* root = findRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->find(path.substr(slash + 1));
}

void World::rootsOfScene(int sceneId, std::vector<GameObject*>& out) const {
  for (auto* r : roots_)
    if (!r->destroyed_ && r->scene_ == sceneId) out.push_back(r);
}

void World::runStarts() {
  // Only components enabled since the last pass wait here; the rest never cost a look.
  // Starts that enable more components append to the list; those start next frame.
  const std::size_t n = pendingStarts_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The handle reads none if the component was destroyed while waiting. One that was disabled
    // leaves the queue without starting, and enabling it queues it again.
    Component* c = pendingStarts_[i].get();
    if (c && !c->started_ && c->live_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->start();
    }
  }
  pendingStarts_.erase(pendingStarts_.begin(), pendingStarts_.begin() + static_cast<long>(n));
}

void World::runUpdates() {
  runPass<0>([](Component& c) { c.update(); });
  // Delayed destruction counts scaled time.
  if (!delayedDestroy_.empty()) {
    // The countdown follows the update pass, so a delay requested during an update already loses
    // this frame's time.
    float dt = Time::deltaTime();
    std::size_t m = delayedDestroy_.size();
    for (std::size_t i = 0; i < m; ++i) {
      auto& d = delayedDestroy_[i];
      d.remaining -= dt;
      if (d.remaining <= Time::kWaitTolerance) {
        if (GameObject* o = d.obj.get()) destroy(*o);
        d.obj.reset();
      }
    }
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                         [](const DelayedDestroy& d) { return !d.obj; }),
                          delayedDestroy_.end());
  }
}

void World::runFixedUpdates() {
  runPass<1>([](Component& c) { c.fixedUpdate(); });
}

void World::runLateUpdates() {
  runPass<2>([](Component& c) { c.lateUpdate(); });
}

void World::runApplicationPause(bool paused) {
  // The count is fixed first, so components registered by a handler are not told in this round.
  // Entries can be null where a component was unregistered.
  std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled()) c->onApplicationPause(paused);
}

void World::finalize(GameObject& o) {
  GameObject::bumpStructure();
  // Children first see their disable, then everyone gets onDestroy; then memory goes.
  for (auto& c : o.components_) o.runDisable(*c);
  // A child is finished completely before its parent goes on. For parent P and child C the order
  // is P onDisable, C onDisable, C onDestroy, P onDestroy.
  for (auto* ch : o.children_) finalize(*ch);
  for (auto& c : o.components_) {
    // A component destroyed on its own has already had its onDestroy, and one that never awoke
    // gets none.
    if (c->awoken_ && !c->destroyed_) {
      c->destroyed_ = true;
      c->onDestroy();
    }
    c->destroyed_ = true;
    unregisterComponent(*c);
  }
}

void World::flushDestroyed() {
  // Destroy handlers may destroy more objects; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    GameObject* o = destroyQueue_.back();
    // Taken off before the handlers run, because they may push more objects onto the same queue.
    destroyQueue_.pop_back();
    if (o->world_ != this) continue;
    finalize(*o);
    // Unlinks the object from its parent or the root list, which would otherwise keep a pointer to
    // freed memory.
    o->detachFromParent();
    // Free the subtree (scratch lists kept between frames).
    auto& stack = freeStack_;
    auto& all = freeList_;
    stack.clear();
    all.clear();
    stack.push_back(o);
    while (!stack.empty()) {
      GameObject* x = stack.back();
      stack.pop_back();
      all.push_back(x);
      for (auto* ch : x->children_) stack.push_back(ch);
    }
    // A descendant may be queued on its own too; it goes with this subtree.
    for (auto* x : all)
      if (x != o) destroyQueue_.erase(std::remove(destroyQueue_.begin(), destroyQueue_.end(), x), destroyQueue_.end());
    for (auto* x : all) {
      x->children_.clear();
      x->parent_ = nullptr;
      const std::size_t slot = x->worldIndex_;
      // Swapping with the last entry avoids shifting the list: of five objects, freeing slot 1
      // moves the one from slot 4 there, and its worldIndex_ must follow. The order of objects_
      // therefore carries no meaning.
      std::swap(objects_[slot], objects_.back());
      objects_[slot]->worldIndex_ = slot;
      objects_.pop_back();  // frees x
    }
  }
  if (behavioursDirty_) {
    behavioursDirty_ = false;
    std::size_t w = 0;
    // Closes the holes while keeping the order: in A, hole, B, the component B moves from 2 to 1
    // and its registry_ with it, so a later unregister clears the right entry.
    for (std::size_t r = 0; r < behaviours_.size(); ++r) {
      if (Component* c = behaviours_[r]) {
        c->registry_ = static_cast<int>(w);
        behaviours_[w++] = c;
      }
    }
    behaviours_.resize(w);
  }
}

}  // namespace engine
