/*
 * Implements small components that act on engine services or on their own object. The two collider
 * components share VolumeEnterHook, which subscribes to the volume and passes each contact to
 * their OnVolumeEntered.
 */
#include "game/core/small_components.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"

namespace petloom {

void TweenCapacitySetup::awake() {
  auto* tweens = engine::TweenManager::current();
  if (!tweens) {
    engine::Log::warnf("TweenCapacitySetup \"{}\": no tween service is running", gameObject().name());
    return;
  }
  // Negative values count as 0, so -5 and 50 reserve 50; the defaults reserve 500 + 50 = 550.
  if (tweenerCapacity < 0 || sequenceCapacity < 0)
    engine::Log::warnf("TweenCapacitySetup \"{}\": negative capacity (tweens {}, sequences {}) read as 0",
                       gameObject().name(), tweenerCapacity, sequenceCapacity);
  // Tweens and sequences share one pool.
  const auto total = static_cast<std::size_t>(std::max(tweenerCapacity, 0)) +
                     static_cast<std::size_t>(std::max(sequenceCapacity, 0));
  tweens->reserve(total);
}

void CanvasGroupAnimation::DoCanvasAppearAnimation() {
  // Without this, an earlier fade would keep writing the same alpha alongside the new one.
  if (fade_.isActive()) fade_.kill();
  auto* group = selectCanvas.get();
  if (!group) {
    engine::Log::warnf("CanvasGroupAnimation \"{}\": selectCanvas is not set", gameObject().name());
    return;
  }
  group->alpha = 0.0f;
  // With no tween service nothing would raise the alpha again, so the group is shown at once
  // instead of staying invisible.
  if (!engine::TweenManager::current()) {
    group->alpha = 1.0f;
    return;
  }
  fade_ = engine::tw::fade(*group, 1.0f, std::max(fadeTime, 0.0f));
}

void CanvasGroupAnimation::onDestroy() { fade_.kill(); }

// May be called repeatedly: ColliderCallback does so from onEnable and again from start. The
// second call finds the same volume and returns, so a contact is reported once. A different volume
// replaces the old subscription.
void VolumeEnterHook::Hook(engine::Component& self, bool makeTrigger, bool warnIfMissing) {
  auto* volume = self.gameObject().getComponent<engine::Volume>();
  if (!volume) {
    if (!warnIfMissing) return;
    engine::Log::warnf("{}: no contact volume on the object; nothing will be reported", self.gameObject().name());
    return;
  }
  if (makeTrigger) volume->setTrigger(true);
  if (volume_.get() == volume) return;
  Unhook();
  volume_.reset(volume);
  // The handler is stored in the volume and captures a bare this, so it first checks through the
  // reference that the component still exists. Contacts are also dropped while it is disabled.
  engine::Ref<engine::Component> owner(&self);
  handler_ = volume->onEnter([this, owner](engine::Volume&, engine::Volume&) {
    if (auto* c = owner.get(); c && c->isActiveAndEnabled()) OnVolumeEntered();
  });
}

// Can be called when nothing is hooked, as the first Hook does; a volume that is already gone is
// skipped.
void VolumeEnterHook::Unhook() {
  if (auto* v = volume_.get()) v->removeHandler(handler_);
  volume_.reset();
  handler_ = 0;
}

void ColliderCallback::OnVolumeEntered() {
  if (!onCollideEvent.empty()) onCollideEvent.invoke();
}

void ColliderTriggerCallback::OnVolumeEntered() {
  if (!onTriggerEvent.empty()) onTriggerEvent.invoke();
}

}  // namespace petloom
