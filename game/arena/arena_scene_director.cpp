/*
 * Switches the scene's views, back button and sounds as arena events arrive. Arrange is the one
 * place that flips between arranging and fighting, and it runs once at start so the scene does not
 * depend on how its objects were saved. Win and Lose only trigger a sound; the fight view stays
 * until ReInit.
 */
#include "game/arena/arena_scene_director.h"

#include "engine/camera/virtual_camera.h"
#include "engine/scene/game_object.h"
#include "game/core/advanced_observer.h"
#include "game/core/event_register.h"

namespace petloom {

void ArenaSceneDirector::Wire(const Parts& p) {
  default_.reset(&p.defaultCamera);
  fight_.reset(&p.fightCamera);
  back_.reset(&p.backButton);
  horn_.reset(p.startHorn);
}

void ArenaSceneDirector::start() {
  Arrange(true);
  AdvancedObserver::TriggerEvent(AudioAutoArenaEvent::PlayTheme);
}

void ArenaSceneDirector::onEnable() { EventRegister::EventStartListening<AutoArenaEvent>(this); }
void ArenaSceneDirector::onDisable() { EventRegister::EventStopListening<AutoArenaEvent>(this); }

void ArenaSceneDirector::Arrange(bool arranging) {
  // Each reference is tested before use, so an object that is gone is skipped and the others still
  // switch. Exactly one of the two cameras is asked to be active.
  if (auto* c = default_.get()) c->gameObject().setActive(arranging);
  if (auto* c = fight_.get()) c->gameObject().setActive(!arranging);
  if (auto* b = back_.get()) b->setActive(arranging);
}

void ArenaSceneDirector::OnEvent(AutoArenaEvent e) {
  switch (e.eventType) {
    case AutoArenaEventType::Start:
      Arrange(false);
      AdvancedObserver::TriggerEvent(AudioAutoArenaEvent::Start);
      if (auto* h = horn_.get()) {
        // Re-activated so its sound plays from the start each fight.
        h->setActive(false);
        h->setActive(true);
      }
      break;
    case AutoArenaEventType::ReInit:
      Arrange(true);
      break;
    case AutoArenaEventType::Win:
      AdvancedObserver::TriggerEvent(AudioAutoArenaEvent::Cheers);
      break;
    case AutoArenaEventType::Lose:
      AdvancedObserver::TriggerEvent(AudioAutoArenaEvent::Awh);
      break;
  }
}

}  // namespace petloom
