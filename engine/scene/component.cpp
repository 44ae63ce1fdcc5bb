/*
 * Switches a component in and out of the world's frame passes as its enabled flag changes. The
 * empty default steps only set an idle bit, by which the pass drops the component.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

Component::~Component() { HandleTable::release(handle_); }

void Component::update() { idlePasses_ |= 1u << 0; }
void Component::fixedUpdate() { idlePasses_ |= 1u << 1; }
void Component::lateUpdate() { idlePasses_ |= 1u << 2; }

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

void Component::setLive(bool live) {
  if (live_ == live) return;
  live_ = live;
  if (owner_) owner_->world().liveChanged(*this);
}

void Component::setEnabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  // Before awake, or on an inactive object, only the flag changes; runEnable reads it when the
  // object activates.
  if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (on && !live_) {
    setLive(true);
    if (!started_) owner_->world().queueStart(*this);
    onEnable();
  } else if (!on && live_) {
    setLive(false);
    onDisable();
  }
}

}  // namespace engine
