/*
 * Listens to the touch field for the press that starts the run, and eases DistanceX towards the
 * drag whenever UpdateInput is called. The handler ids double as flags: zero means not subscribed,
 * so arming or enabling twice adds nothing. Disabling clears all three ids, and the next enable
 * subscribes afresh.
 */
#include "game/runner/player_input.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"

namespace petloom {

void PlayerInput::AddStartHandler() {
  FixedTouchField* field = fixedTouchField.get();
  if (!field) return;
  // An id belongs to the signal of the field that issued it, so a newly assigned field must start
  // from zero or it would be taken for already armed.
  if (armedOn_ != field) {
    startHandler_ = 0;
    armedOn_ = field;
  }
  if (startHandler_) return;
  engine::Ref<PlayerInput> self(this);
  startHandler_ = field->pointerDown.add([self] {
    if (auto* in = self.get()) in->OnStart();
  });
}

void PlayerInput::OnStart() {
  if (FixedTouchField* field = fixedTouchField.get()) field->pointerDown.remove(startHandler_);
  // Cleared before the event goes out, so a listener that calls Init during StartGame can arm the
  // next run.
  startHandler_ = 0;
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
}

void PlayerInput::Init() { AddStartHandler(); }

void PlayerInput::onEnable() {
  canControl = true;
  AddStartHandler();
  FixedTouchField* field = fixedTouchField.get();
  if (!field) return;
  if (!pressHandler_) pressHandler_ = field->pointerDown.add([] {});
  if (!releaseHandler_) releaseHandler_ = field->pointerUp.add([] {});
}

void PlayerInput::onDisable() {
  if (FixedTouchField* field = fixedTouchField.get()) {
    field->pointerDown.remove(startHandler_);
    field->pointerDown.remove(pressHandler_);
    field->pointerUp.remove(releaseHandler_);
  }
  startHandler_ = pressHandler_ = releaseHandler_ = 0;
}

void PlayerInput::UpdateInput() {
  if (!canControl || !gameObject().activeInHierarchy()) return;
  FixedTouchField* field = fixedTouchField.get();
  if (!field) {
    DistanceX = 0.0f;
    return;
  }
  field->Refresh();
  if (field->IsPressed()) {
    // Limited to 1 so that a long frame cannot overshoot the drag. A frame of 0.02 s gives k =
    // 0.1, closing a tenth of the gap.
    const float k = std::clamp(engine::Time::deltaTime() * 5.0f, 0.0f, 1.0f);
    DistanceX += (field->TouchDist.x - DistanceX) * k;
  } else {
    DistanceX = 0.0f;
  }
}

}  // namespace petloom
