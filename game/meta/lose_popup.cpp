/*
 * Ties the restart button to the RestartGame event and lets game events show or hide the popup. A
 * press sets restartRaised_, closes the popup and raises the event; the opener receives that same
 * event, sees the flag and lets the closing animation finish.
 */
#include "game/meta/lose_popup.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/core/advanced_observer.h"
#include "game/core/event_register.h"

namespace petloom {

void LosePopup::WireRestartButton(engine::Button& button) {
  // Wiring a second button first unhooks the old one, so only one button can restart.
  if (engine::Button* previous = restartButton.get(); previous && clickHook_) previous->onClick.remove(clickHook_);
  restartButton.reset(&button);
  // The hook holds a handle, so a click after the popup is gone does nothing.
  engine::Ref<LosePopup> self(this);
  clickHook_ = button.onClick.add([self] {
    if (auto* p = self.get()) p->OnClick_Restart();
  });
}

void LosePopup::onDestroy() {
  if (engine::Button* b = restartButton.get(); b && clickHook_) b->onClick.remove(clickHook_);
  clickHook_ = 0;
  BasePopup::onDestroy();
}

void LosePopup::OnPreShow() {
  restartRaised_ = false;
}

void LosePopup::OnClick_Restart() {
  if (restartRaised_) return;
  // Must be set before the event is raised, since the opener reads it while handling that event.
  restartRaised_ = true;
  Close();
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
}

void LosePopupOpener::onEnable() { EventRegister::EventStartListening<IngameEvent>(this); }
void LosePopupOpener::onDisable() { EventRegister::EventStopListening<IngameEvent>(this); }

void LosePopupOpener::OnEvent(IngameEvent event) {
  LosePopup* popup = losePopup.get();
  if (!popup) return;
  switch (event.gameEventType) {
    case IngameEventType::LoseGame:
      popup->Show();
      break;
    case IngameEventType::RestartGame:
    case IngameEventType::StartGame:
      // A popup still closing from its own button finishes its animation.
      if (popup->IsShown() && !popup->RestartRaised()) popup->gameObject().setActive(false);
      break;
    default:
      break;
  }
}

}  // namespace petloom
