/*
 * Shows the result panel when the endgame starts and then restarts the game. The sequence is a
 * chain of two delays: the first ends by filling and showing the panel, the second by triggering
 * RestartGame. That same event comes back to OnEvent, which hides the panel. With the default
 * delays the restart follows 3.6 seconds after StartEndgame.
 */
#include "game/scenes/track_finish_panel.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/event_register.h"
#include "game/core/localization_data.h"
#include "game/data/preferences_manager.h"

namespace petloom {

void TrackFinishPanel::onEnable() { EventRegister::EventStartListening<IngameEvent>(this); }
void TrackFinishPanel::onDisable() { EventRegister::EventStopListening<IngameEvent>(this); }

void TrackFinishPanel::OnEvent(IngameEvent e) {
  if (e.gameEventType == IngameEventType::RestartGame) {
    if (auto* p = panel.get()) p->setActive(false);
    return;
  }
  if (e.gameEventType != IngameEventType::StartEndgame) return;
  BehaviourExtension::CallWithDelayTime(*this, showDelay, [this] {
    // Looked up only after the delay, as the panel may be gone by then; in that case no restart is
    // scheduled either.
    engine::GameObject* p = panel.get();
    if (!p) return;
    // The stored level was raised when the track ended; the one just played is one less.
    const int played = PreferencesManager::Level();
    if (auto* s = subtitle.get()) {
      auto caption = LocalizationData::Load("win");
      s->setText(caption ? caption->ForLanguage(engine::currentLanguage()) : "You Win!");
    }
    if (auto* t = title.get()) {
      auto caption = LocalizationData::Load("level");
      std::string word = caption ? caption->ForLanguage(engine::currentLanguage()) : "Level";
      t->setText(word + " " + std::to_string(played));
    }
    p->setActive(true);
    // Shrunk first so the tween has room to grow; OutBack overshoots full size briefly before
    // settling at 1.
    p->transform().setLocalScale(engine::vec3(0.2f));
    engine::tw::scale(*p, 1.0f, 0.4f).ease(engine::Ease::OutBack);
    BehaviourExtension::CallWithDelayTime(*this, restartDelay, [] {
      AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
    });
  });
}

}  // namespace petloom
