#include "engine/scene/component.h"

#include "engine/scene/game_object.h"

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
    onEnable();
  } else if (!on && live_) {
    live_ = false;
    onDisable();
  }
}

}  // namespace engine
