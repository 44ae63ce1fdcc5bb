/*
 * Carries activation, parenting and destruction through the object tree. Activation flips a cached
 * flag on each node and runs the component handlers on the spot, except for objects of an open
 * batch, whose handlers wait for World::endBatch. Handlers can change the tree in the middle of a
 * walk, so the activation walks go by index and read the state again as they proceed.
 */
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {
  handle_ = HandleTable::acquire(this);
}

GameObject::~GameObject() { HandleTable::release(handle_); }

// Only the root's scene_ counts. A child's own value is not kept up to date, so the walk goes to
// the top.
int GameObject::sceneId() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

void GameObject::setLayer(int layer, bool recursive) {
  layer_ = layer;
  if (recursive)
    for (auto* c : children_) c->setLayer(layer, true);
}

void GameObject::runEnable(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  // awake may have disabled the component, deactivated the object or already gone through
  // setEnabled, so the state is read again here.
  if (c.enabled_ && !c.live_ && activeInHierarchy()) {
    c.setLive(true);
    if (!c.started_) world_->queueStart(c);
    c.onEnable();
  }
}

void GameObject::runDisable(Component& c) {
  if (c.live_) {
    c.setLive(false);
    c.onDisable();
  }
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.owner_ = this;
  ref.handle_ = HandleTable::acquire(&ref);
  components_.push_back(std::move(c));
  bumpStructure();
  world_->registerComponent(ref);
  // An object in a batch waits for endBatch, and one that is inactive waits for its activation.
  if (activeInHierarchy() && !pendingBatch_) runEnable(ref);
}

void GameObject::propagateActivation(bool nowActive) {
  if (activeInHierarchy_ == nowActive) return;
  activeInHierarchy_ = nowActive;
  if (!nowActive) ++epoch_;
  if (!pendingBatch_) {
    // Index loops: handlers may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      if (activeInHierarchy_ != nowActive) return;  // a handler flipped us back
      if (nowActive)
        runEnable(*components_[i]);
      else
        runDisable(*components_[i]);
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    GameObject* ch = children_[i];
    // A child switched off by itself keeps its whole subtree inactive. If an earlier child's
    // handler deactivated this object meanwhile, the remaining children get false.
    if (ch->activeSelf_) ch->propagateActivation(nowActive && activeInHierarchy_);
  }
}

void GameObject::setActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = !parent_ || parent_->activeInHierarchy_;
  propagateActivation(active && parentActive);
}

void GameObject::detachFromParent() {
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    parent_ = nullptr;
  } else {
    world_->removeRoot(*this);
  }
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this || destroyed_) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // The world pose and the scene both come through the old parent, so they are read before the
  // link is cut.
  vec3 wp = transform_.position();
  quat wr = transform_.rotation();
  vec3 ws = transform_.lossyScale();
  int scene = sceneId();
  detachFromParent();
  bumpStructure();
  parent_ = parent;
  transform_.markDirty();
  if (parent) {
    parent->children_.push_back(this);
  } else {
    scene_ = scene;
    world_->addRoot(*this);
  }
  if (keepWorld) {
    transform_.setPosition(wp);
    transform_.setRotation(wr);
    vec3 ps = parent ? parent->transform_.lossyScale() : vec3(1.0f);
    // World scale 6 under a parent of scale 2 gives a local scale of 3. A parent axis of 0 cannot
    // be divided by, so the world value is taken as it is.
    transform_.setLocalScale(vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z));
  }
  bool parentActive = !parent_ || parent_->activeInHierarchy_;
  propagateActivation(activeSelf_ && parentActive);
}

int GameObject::siblingIndex() const {
  const auto& v = parent_ ? parent_->children_ : world_->roots();
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void GameObject::setSiblingIndex(int index) {
  if (!parent_) return;  // root order is creation order
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), this));
  // The index counts places after removal: in A, B, C, moving A to 1 gives B, A, C. A negative or
  // too large index means last.
  if (index < 0 || index > static_cast<int>(v.size())) index = static_cast<int>(v.size());
  v.insert(v.begin() + index, this);
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    // "Panel/Button" first picks the child Panel and goes on with "Button". The first living child
    // of a name is taken, without trying a later namesake if the rest is not found there.
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* c : cur->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path gives none, not this object.
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

GameObject* GameObject::findDeep(std::string_view name) const {
  for (auto* c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == name) return c;
    if (auto* f = c->findDeep(name)) return f;
  }
  return nullptr;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

// Marks the whole subtree before any destroy handler runs. The components lose their handles here
// but get their own destroyed_ flag in World::finalize, which needs it still unset to call
// onDestroy.
void GameObject::markDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  ++epoch_;
  HandleTable::release(handle_);  // handles read none from now on
  for (auto& c : components_) HandleTable::release(c->handle_);
  for (auto* c : children_) c->markDestroyed();
}

}  // namespace engine
