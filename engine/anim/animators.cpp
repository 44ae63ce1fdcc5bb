/*
 * Holds the list of enabled animators and steps it in the engine's animation phase. The list is
 * process-wide and separate from the service object, so animators can register before a service
 * exists. Updating may run event handlers that enable or disable animators, so removal during a
 * pass only clears the slot, and the list is compacted when the outermost pass ends.
 */
#include "engine/anim/animators.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/time/time.h"

namespace engine {

namespace {
struct Registry {
  std::vector<Animator*> list;
  int iterating = 0;
  bool dirty = false;
  Registry() { list.reserve(256); }
};
Registry& registry() {
  static Registry r;
  return r;
}
Animators*& currentService() {
  static Animators* s = nullptr;
  return s;
}
}  // namespace

Animators::Animators(Engine& engine) : engine_(engine) {
  // Services nest: the newest is current and hands back to the one before it when destroyed.
  previous_ = currentService();
  currentService() = this;
  system_ = engine_.addSystem(Phase::Animation, [this] { step(Time::deltaTime()); });
}

Animators::~Animators() {
  engine_.removeSystem(system_);
  if (currentService() == this) currentService() = previous_;
}

Animators* Animators::current() { return currentService(); }

void Animators::add(Animator& a) {
  auto& r = registry();
  if (std::find(r.list.begin(), r.list.end(), &a) == r.list.end()) r.list.push_back(&a);
}

void Animators::remove(Animator& a) {
  auto& r = registry();
  auto it = std::find(r.list.begin(), r.list.end(), &a);
  if (it == r.list.end()) return;
  if (r.iterating > 0) {
    *it = nullptr;  // compacted after the pass
    r.dirty = true;
  } else {
    r.list.erase(it);
  }
}

std::size_t Animators::enabledCount() {
  const auto& l = registry().list;
  return static_cast<std::size_t>(std::count_if(l.begin(), l.end(), [](Animator* a) { return a != nullptr; }));
}

void Animators::step(float dt) {
  auto& r = registry();
  ++r.iterating;
  // Animators enabled during the pass wait for the next frame.
  const std::size_t n = r.list.size();
  // Goes by index because a handler that enables an animator can make push_back move the storage.
  for (std::size_t i = 0; i < n; ++i)
    if (Animator* a = r.list[i]; a && a->isActiveAndEnabled()) a->step(dt);
  if (--r.iterating == 0 && r.dirty) {
    r.dirty = false;
    r.list.erase(std::remove(r.list.begin(), r.list.end(), nullptr), r.list.end());
  }
}

}  // namespace engine
