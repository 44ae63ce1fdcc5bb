#include "game/meta/lose_popup.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/core/advanced_observer.h"
#include "game/core/event_register.h"

namespace petloom {

void LosePopup::awake() { HookButton(); }

void LosePopup::HookButton() {
  engine::Button* b = restartButton.get();
  if (b == hooked_) return;
  if (hooked_ && clickHook_) hooked_->onClick.remove(clickHook_);
  hooked_ = b;
  clickHook_ = 0;
  if (!b) return;
  engine::Ref<LosePopup> self(this);
  clickHook_ = b->onClick.add([self] {
    if (auto* p = self.get()) p->OnClick_Restart();
  });
}

void LosePopup::onDestroy() {
  if (engine::Button* b = restartButton.get(); b && b == hooked_ && clickHook_) b->onClick.remove(clickHook_);
  hooked_ = nullptr;
  clickHook_ = 0;
  BasePopup::onDestroy();
}

void LosePopup::OnPreShow() {
  HookButton();
  _restartRaised = false;
}

void LosePopup::OnClick_Restart() {
  if (_restartRaised) return;
  _restartRaised = true;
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
