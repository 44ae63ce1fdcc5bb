#pragma once
// Small scene components wired in the scene builders.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "engine/ui/signal.h"

namespace engine {
class CanvasGroup;
class Volume;
}  // namespace engine

namespace petloom {

// At creation, makes room in the tween service for this many tweens and sequences.
class TweenCapacitySetup : public engine::Component {
 public:
  int tweenerCapacity = 500;
  int sequenceCapacity = 50;
  void awake() override;
};

// Fades a group in from 0 to 1 over fadeTime seconds, restarting any running fade.
class CanvasGroupAnimation : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> selectCanvas;
  float fadeTime = 0.3f;

  void DoCanvasAppearAnimation();
  void onDestroy() override;

 private:
  engine::Tween fade_;
};

// Hooks the enter handler of the volume on its own object.
class VolumeEnterHook {
 protected:
  // Quietly does nothing when the volume is not there yet, unless warnIfMissing.
  void Hook(engine::Component& self, bool makeTrigger, bool warnIfMissing);
  void Unhook();
  virtual void OnVolumeEntered() = 0;
  virtual ~VolumeEnterHook() = default;

 private:
  engine::Ref<engine::Volume> volume_;
  int handler_ = 0;
};

// When anything starts overlapping its object's volume, runs onCollideEvent.
class ColliderCallback : public engine::Component, private VolumeEnterHook {
 public:
  engine::Signal<> onCollideEvent;

  // Hooked as soon as it is enabled, so a contact in the very first fixed step counts.
  void onEnable() override { Hook(*this, false, false); }
  void start() override { Hook(*this, false, true); }
  void onDestroy() override { Unhook(); }

 private:
  void OnVolumeEntered() override;
};

// At start, turns its object's volume into a trigger; when anything starts
// overlapping it, runs onTriggerEvent.
class ColliderTriggerCallback : public engine::Component, private VolumeEnterHook {
 public:
  engine::Signal<> onTriggerEvent;

  void start() override { Hook(*this, true, true); }
  void onDestroy() override { Unhook(); }

 private:
  void OnVolumeEntered() override;
};

}  // namespace petloom
