#pragma once
// Until the endgame land exists, the end of the track shows the level reached and
// restarts on the next level a moment later.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace petloom {

class TrackFinishPanel : public engine::Component, public EventListener<IngameEvent> {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> subtitle;
  float showDelay = 1.2f;     // after the arrival starts
  float restartDelay = 2.4f;  // after the panel shows

  void onEnable() override;
  void onDisable() override;
  void OnEvent(IngameEvent e) override;
};

}  // namespace petloom
