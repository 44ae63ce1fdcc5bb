/*
 * Switches the start hint and the touch field around a run: the StartGame event hides the hint,
 * and ReInit brings both back and initialises the player input again. Links that are empty are
 * skipped.
 */
#include "game/meta/ingame_hud.h"

#include "engine/scene/game_object.h"
#include "game/core/event_register.h"
#include "game/runner/fixed_touch_field.h"
#include "game/runner/player_input.h"

namespace petloom {

// Listening lasts just while the component is enabled, so a StartGame sent while it is disabled
// leaves the hint as it was.
void IngameHud::onEnable() {
  EventRegister::EventStartListening<IngameEvent>(this);
}

void IngameHud::onDisable() {
  EventRegister::EventStopListening<IngameEvent>(this);
}

void IngameHud::HideStartHint() {
  if (auto* hint = startHint.get()) hint->setActive(false);
}

void IngameHud::HideRunInput() {
  if (auto* field = touchField.get()) field->gameObject().setActive(false);
}

void IngameHud::ReInit() {
  if (auto* hint = startHint.get()) hint->setActive(true);
  if (auto* field = touchField.get()) field->gameObject().setActive(true);
  if (auto* input = playerInput.get()) input->Init();
}

void IngameHud::OnEvent(IngameEvent event) {
  if (event.gameEventType == IngameEventType::StartGame) HideStartHint();
}

}  // namespace petloom
