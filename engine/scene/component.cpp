#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

Component::~Component() { HandleTable::release(handle_); }

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (on && !live_) {
    live_ = true;
    if (!started_) owner_->world().queueStart(*this);
    onEnable();
  } else if (!on && live_) {
    live_ = false;
    onDisable();
  }
}

}  // namespace engine
