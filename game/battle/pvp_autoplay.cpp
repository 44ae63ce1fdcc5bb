/*
 * Holds back the level bot's start while a pvp battle is sought and played. The hook that Connect
 * installs calls Busy, which opens the matching screen when a battle is due and answers true until
 * the visit ends. Meanwhile update moves the visit from Matching to InBattle and back to Idle, or
 * gives up straight from Matching.
 */
#include "game/battle/pvp_autoplay.h"

#include <functional>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/battle/battle_entry_setup.h"
#include "game/battle/pokemon_matching_screen.h"
#include "game/core/saturating.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/preferences_manager.h"
#include "game/runner/autoplay_bot.h"

namespace petloom {

namespace {
bool BattleSceneBusy() {
  return SingletonSceneManager::HasInstance() &&
         SingletonSceneManager::Instance()->State() != SingletonSceneManager::BattleState::None;
}
}  // namespace

bool PvpBattleBeforeLevel(int level) {
  // Levels 2, 6 and 10 qualify: 10 - 2 = 8 divides by 4 without remainder.
  return level >= PvpAutoplay::kLevelFirst && (level - PvpAutoplay::kLevelFirst) % PvpAutoplay::kLevelEvery == 0;
}

void PvpAutoplay::Connect(PokemonMatchingScreen& matching, AutoplayBot& bot) {
  matching_.reset(&matching);
  // The hook holds a Ref, so once this component is gone it stops holding the start.
  engine::Ref<PvpAutoplay> self(this);
  std::function<bool()> before = std::move(bot.holdBeforeStart);
  bot.holdBeforeStart = [self, before] {
    if (before && before()) return true;  // the others first (claims, the shop, the arena)
    PvpAutoplay* s = self.get();
    return s && s->isActiveAndEnabled() && s->Busy();
  };
}

bool PvpAutoplay::Busy() {
  if (step_ == Step::Idle) {
    const int level = saturating::Increment(PreferencesManager::Level());
    PokemonMatchingScreen* matching = matching_.get();
    // Remembering the level keeps a search that failed from being opened again before the same
    // run.
    if (visitLevel_ == level || !PvpBattleBeforeLevel(level) || !matching || BattleSceneBusy()) return false;
    visitLevel_ = level;
    OpenMatching(matching);
    step_ = Step::Matching;
    waited_ = 0.0f;
  }
  return true;
}

void PvpAutoplay::update() {
  if (step_ == Step::Idle) return;
  PokemonMatchingScreen* matching = matching_.get();
  const bool searching = matching && matching->gameObject().activeInHierarchy();
  switch (step_) {
    case Step::Matching:
      // The scene state is tested before the time limit, so a battle that comes up at the last
      // moment still counts.
      if (BattleSceneBusy()) {
        ++battles_;
        step_ = Step::InBattle;
        break;
      }
      waited_ += engine::Time::unscaledDeltaTime();
      if (!searching || waited_ >= kGiveUpSeconds) {
        engine::Log::warn("PvpAutoplay: the matching screen brought no battle; going on to the run");
        if (searching) matching->gameObject().setActive(false);
        step_ = Step::Idle;
      }
      break;
    case Step::InBattle:
      if (!BattleSceneBusy() && !searching) step_ = Step::Idle;
      break;
    case Step::Idle:
      break;
  }
}

}  // namespace petloom
