/*
 * Drives the battle scene through state_: a load goes from None over Loading to Loaded, an unload
 * over Unloading back to None. The scene operations are asynchronous, so each step starts one and
 * leaves the rest to a callback that runs once isDone() holds. The outcome callbacks are stored at
 * the load and chosen by battleStatus in onUnloaded. A replay unloads and loads again without
 * passing through onUnloaded, so it reports no outcome.
 */
#include "game/core/singleton_scene_manager.h"

#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/game_events.h"
#include "game/data/constants.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/trainer_so.h"

namespace petloom {

void SingletonSceneManager::OnCreatedSingleton() {
  if (!gameObject().parent()) gameObject().world().dontDestroyOnLoad(gameObject());
}

// Clearing the other two matters to the readers below: with an old pet left in place, IsTrainer
// would be false for a newly set nest.
void SingletonSceneManager::SetNestSO(std::shared_ptr<NestSO> nest) {
  currentNestSO = std::move(nest);
  currentPetSO.reset();
  trainerSO.reset();
}

void SingletonSceneManager::SetPetSO(std::shared_ptr<PetSO> pet) {
  currentPetSO = std::move(pet);
  currentNestSO.reset();
  trainerSO.reset();
}

void SingletonSceneManager::SetTrainer(std::shared_ptr<TrainerSO> trainer) {
  trainerSO = std::move(trainer);
  currentNestSO.reset();
  currentPetSO.reset();
}

// Looks at the nest and pet fields alone, so it is false for an opponent given through SetTrainer;
// GetArenaIndex handles that one in its last branch.
bool SingletonSceneManager::IsTrainer() const { return currentNestSO && !currentPetSO; }

// Pvp mode wins over whatever opponent is set. Otherwise the nest's trainer is tried first, then
// the pet, then the trainer set directly; -1 with a warning means there was no arena to read.
int SingletonSceneManager::GetArenaIndex() const {
  if (isPvpMode) return -1;
  if (IsTrainer()) {
    if (currentNestSO->trainerSO) return currentNestSO->trainerSO->arenaID;
    engine::Log::warnf("SingletonSceneManager: nest \"{}\" has no trainer; arena -1", currentNestSO->id);
    return -1;
  }
  if (currentPetSO) return currentPetSO->arenaID;
  if (trainerSO) return trainerSO->arenaID;
  engine::Log::warn("SingletonSceneManager: no opponent is set; arena -1");
  return -1;
}

std::string_view SingletonSceneManager::stateName(BattleState s) {
  switch (s) {
    case BattleState::None:
      return "none";
    case BattleState::Loading:
      return "loading";
    case BattleState::Loaded:
      return "loaded";
    case BattleState::Unloading:
      return "unloading";
  }
  return "?";
}

void SingletonSceneManager::setGameplayVisible(bool visible) {
  if (auto* root = gameplayScene.get()) root->setActive(visible);
}

// The checks come before any change, so a refused load leaves the time scale and the stored
// callbacks as they were.
bool SingletonSceneManager::LoadAdditivePokemonScene(Callback onWin, Callback onLose, Callback onNone,
                                                     Callback onDone) {
  if (state_ != BattleState::None) {
    engine::Log::warnf("SingletonSceneManager: a battle scene is already {}; this load of \"{}\" is refused",
                       stateName(state_), Constants::FIGHT_GAME_SCENE_NAME);
    return false;
  }
  auto* scenes = engine::SceneManager::current();
  if (!scenes) {
    engine::Log::warn("SingletonSceneManager: no scene manager is running; the battle is not loaded");
    return false;
  }
  engine::Time::setTimeScale(0);
  _onWin = std::move(onWin);
  _onLose = std::move(onLose);
  _onNone = std::move(onNone);
  auto op = scenes->loadSceneAsync(Constants::FIGHT_GAME_SCENE_NAME, engine::LoadMode::Additive);
  if (!op) {
    engine::Log::warnf("SingletonSceneManager: \"{}\" could not be loaded; the battle is dropped",
                       Constants::FIGHT_GAME_SCENE_NAME);
    // state_ is still None here and no unload will follow to restart time, so it has to be done on
    // the spot.
    engine::Time::setTimeScale(1);
    return false;
  }
  state_ = BattleState::Loading;
  BehaviourExtension::CallWithDelayUntil(
      *this, [op] { return op->isDone(); },
      [this, done = std::move(onDone)] {
        // Set before done() runs, so that done() already sees the battle as loaded and an unload
        // asked for there is accepted. The gameplay root is still in its earlier state at that
        // point and is hidden just after.
        state_ = BattleState::Loaded;
        if (done) done();
        setGameplayVisible(false);
      });
  return true;
}

bool SingletonSceneManager::UnloadAdditivePokemonScene() {
  if (state_ != BattleState::Loaded) {
    engine::Log::warnf("SingletonSceneManager: the battle scene is {}; this unload of \"{}\" is refused",
                       stateName(state_), Constants::FIGHT_GAME_SCENE_NAME);
    return false;
  }
  auto* scenes = engine::SceneManager::current();
  auto op = scenes ? scenes->unloadSceneAsync(Constants::FIGHT_GAME_SCENE_NAME) : nullptr;
  if (!op) {
    engine::Log::warnf("SingletonSceneManager: \"{}\" could not be unloaded", Constants::FIGHT_GAME_SCENE_NAME);
    return false;
  }
  // Time stops once the unload has really begun; a failed one returns above with the time scale
  // untouched and the state still Loaded.
  engine::Time::setTimeScale(0);
  state_ = BattleState::Unloading;
  BehaviourExtension::CallWithDelayUntil(
      *this, [op] { return op->isDone(); }, [this] { onUnloaded(); });
  return true;
}

// State, time and the gameplay root are restored first, so the outcome callback runs with the main
// scene back in place. An empty callback is skipped.
void SingletonSceneManager::onUnloaded() {
  state_ = BattleState::None;
  engine::Time::setTimeScale(1);
  setGameplayVisible(true);
  // An unknown value such as 3 runs no callback, but the money event after the switch is still
  // sent.
  switch (battleStatus) {
    case BATTLE_NONE:
      if (_onNone) _onNone();
      break;
    case BATTLE_LOSE:
      if (_onLose) _onLose();
      break;
    case BATTLE_WIN:
      if (_onWin) _onWin();
      break;
    default:
      engine::Log::warnf("SingletonSceneManager: battleStatus {} is not an outcome; no outcome callback runs",
                         static_cast<int>(battleStatus));
      break;
  }
  // The money counter catches up with whatever the battle paid.
  AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1));
}

// Leaves the gameplay root hidden between the two scenes, since showing it again is the work of
// onUnloaded. The time scale is set to 0 by the load that follows.
bool SingletonSceneManager::ReloadAdditivePokemonScene() {
  if (state_ != BattleState::Loaded) {
    engine::Log::warnf("SingletonSceneManager: the battle scene is {}; this replay of \"{}\" is refused",
                       stateName(state_), Constants::FIGHT_GAME_SCENE_NAME);
    return false;
  }
  auto* scenes = engine::SceneManager::current();
  auto op = scenes ? scenes->unloadSceneAsync(Constants::FIGHT_GAME_SCENE_NAME) : nullptr;
  if (!op) {
    engine::Log::warnf("SingletonSceneManager: \"{}\" could not be unloaded for a replay",
                       Constants::FIGHT_GAME_SCENE_NAME);
    return false;
  }
  state_ = BattleState::Unloading;
  BehaviourExtension::CallWithDelayUntil(
      *this, [op] { return op->isDone(); },
      [this] {
        // Must come first, because the load refuses any state but None. No onDone is passed, so
        // the one from the first load does not run again.
        state_ = BattleState::None;
        // Copies: the load stores them back into the same fields.
        LoadAdditivePokemonScene(_onWin, _onLose, _onNone);
      });
  return true;
}

}  // namespace petloom
