/*
 * Imitates a search for an opponent. Enabling draws a number of steps, and Step updates the
 * caption and schedules itself again until none are left, then starts the pvp battle load.
 */
#include "game/battle/pokemon_matching_screen.h"

#include "engine/device/rng.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/battle/battle_captions.h"
#include "game/core/behaviour_extension.h"
#include "game/core/singleton_scene_manager.h"

namespace petloom {

void PokemonMatchingScreen::onEnable() {
  // Seven steps with waits of 0.12 to 0.34 s last about 0.8 to 2.4 s.
  stepsLeft_ = engine::Rng::gameplay().range(7, 14);
  Step();
}

void PokemonMatchingScreen::Step() {
  if (stepsLeft_ <= 0) {
    if (!SingletonSceneManager::HasInstance()) {
      gameObject().setActive(false);
      return;
    }
    SingletonSceneManager* m = SingletonSceneManager::Instance();
    m->isPvpMode = true;
    engine::Ref<engine::GameObject> self(&gameObject());
    // A started load keeps the screen up until its callback hides it; a false result hides it at
    // once.
    if (!m->LoadAdditivePokemonScene({}, {}, {}, [self] {
          if (engine::GameObject* o = self.get()) o->setActive(false);
        }))
      gameObject().setActive(false);
    return;
  }
  --stepsLeft_;
  // The dots follow the stored cycle; the word is the language's.
  const std::size_t dot = mathching.find('.');
  // Everything from the first dot on is dots, so "匹配.." gives 2.
  MatchingText(dot == std::string::npos ? 0 : static_cast<int>(mathching.size() - dot), shown_);
  parts_.matchingText.setText(shown_);
  if (mathching == "匹配...")
    mathching = "匹配.";
  else
    mathching += ".";
  const float wait = engine::Rng::gameplay().range(minDelay, maxDelay);
  BehaviourExtension::CallWithDelayRealTime(*this, wait, [this] { Step(); });
}

}  // namespace petloom
