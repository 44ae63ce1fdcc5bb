/*
 * Opens the arena as an additive scene over the gameplay scene and closes it again. The state runs
 * None, Loading, Loaded, Unloading and back to None; Open is accepted only in None and Close only
 * in Loaded. Gameplay is hidden once loading is done and shown again once unloading is done, so it
 * stays visible during the load.
 */
#include "game/arena/arena_scene_entry.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_manager.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/game_events.h"
#include "game/core/singleton_scene_manager.h"

namespace petloom {

namespace {
// The entry enabled last is the current one. It is held through a Ref that starts empty, so
// Current() can return null.
engine::Ref<ArenaSceneEntry>& CurrentRef() {
  static engine::Ref<ArenaSceneEntry> current;
  return current;
}
}  // namespace

ArenaSceneEntry* ArenaSceneEntry::Current() { return CurrentRef().get(); }

void ArenaSceneEntry::onEnable() { CurrentRef().reset(this); }

void ArenaSceneEntry::onDestroy() {
  // Cleared only if it still points here, so destroying an old entry does not drop a newer one.
  // Cancelling the wait keeps its callback from running on a destroyed object.
  if (CurrentRef().get() == this) CurrentRef().reset(nullptr);
  BehaviourExtension::Cancel(wait_);
}

void ArenaSceneEntry::setGameplayVisible(bool visible) {
  if (SingletonSceneManager* m = SingletonSceneManager::Instance())
    if (engine::GameObject* root = m->gameplayScene.get()) root->setActive(visible);
}

bool ArenaSceneEntry::Open() {
  if (state_ != State::None) {
    engine::Log::warn("ArenaSceneEntry: the arena is already open or on its way; this open is refused");
    return false;
  }
  if (SingletonSceneManager* m = SingletonSceneManager::Instance();
      m && m->State() != SingletonSceneManager::BattleState::None) {
    engine::Log::warn("ArenaSceneEntry: a battle is up; the arena does not open");
    return false;
  }
  auto* scenes = engine::SceneManager::current();
  auto op = scenes ? scenes->loadSceneAsync(kArenaSceneName, engine::LoadMode::Additive) : nullptr;
  if (!op) {
    engine::Log::warnf("ArenaSceneEntry: \"{}\" could not be loaded", kArenaSceneName);
    return false;
  }
  // Set only after the load has begun, so a failed load leaves None and Open can be tried again.
  state_ = State::Loading;
  wait_ = BehaviourExtension::CallWithDelayUntil(
      *this, [op] { return op->isDone(); },
      [this] {
        state_ = State::Loaded;
        setGameplayVisible(false);
      });
  return true;
}

bool ArenaSceneEntry::Close() {
  if (state_ != State::Loaded) {
    engine::Log::warn("ArenaSceneEntry: the arena is not up; this close is refused");
    return false;
  }
  auto* scenes = engine::SceneManager::current();
  auto op = scenes ? scenes->unloadSceneAsync(kArenaSceneName) : nullptr;
  if (!op) {
    engine::Log::warnf("ArenaSceneEntry: \"{}\" could not be unloaded", kArenaSceneName);
    return false;
  }
  state_ = State::Unloading;
  wait_ = BehaviourExtension::CallWithDelayUntil(
      *this, [op] { return op->isDone(); },
      [this] {
        // The state is reset before onClosed runs, so a handler that calls Open again is not
        // refused as already open.
        state_ = State::None;
        setGameplayVisible(true);
        // The money counter catches up with whatever the arena paid.
        AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1));
        if (onClosed) onClosed();
      });
  return true;
}

}  // namespace petloom
