#pragma once
// Follows the arena's flow for the scene around the board: the theme from the scene's
// start; at Start the fight view goes live, the start sound plays and the back button
// hides; at ReInit the default view and the back button come back; a win cheers and a
// loss sighs. Listens to AutoArenaEvent while enabled.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace engine {
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace petloom {

class ArenaSceneDirector : public engine::Component, public EventListener<AutoArenaEvent> {
 public:
  struct Parts {
    engine::VirtualCamera& defaultCamera;
    engine::VirtualCamera& fightCamera;
    engine::GameObject& backButton;
    engine::GameObject* startHorn = nullptr;  // a sound-making object played at Start
  };
  void Wire(const Parts& parts);

  void OnEvent(AutoArenaEvent e) override;
  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void Arrange(bool arranging);
  engine::Ref<engine::VirtualCamera> default_, fight_;
  engine::Ref<engine::GameObject> back_, horn_;
};

}  // namespace petloom
