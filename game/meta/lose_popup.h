#pragma once
// The lose screen: a popup with a restart button that raises IngameEvent
// RestartGame (once per showing) and closes. LosePopupOpener, on an object that
// stays active, shows it on LoseGame and hides it at once on RestartGame and
// StartGame (a popup cannot listen while it is hidden).
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"
#include "game/meta/base_popup.h"

namespace engine {
class Button;
}

namespace petloom {

class LosePopup : public BasePopup {
 public:
  // Gives the popup its restart button and hooks the press; its builder calls this
  // once, as it builds the popup.
  void WireRestartButton(engine::Button& button);
  engine::Button* RestartButton() const { return restartButton.get(); }

  void OnPreShow() override;
  // The restart button: raises RestartGame and closes. Ignored after the first press
  // until the popup is shown again.
  void OnClick_Restart();
  bool RestartRaised() const { return restartRaised_; }

  void onDestroy() override;

 private:
  bool restartRaised_ = false;
  engine::Ref<engine::Button> restartButton;
  int clickHook_ = 0;
};

class LosePopupOpener : public engine::Component, public EventListener<IngameEvent> {
 public:
  engine::Ref<LosePopup> losePopup;

  void OnEvent(IngameEvent event) override;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace petloom
