/*
 * Gives tests a small game world to run in without the full runtime. World installs the prefs and
 * builds the engine with its input, tween and physics services, then takes them down in reverse.
 * AddTestPools fills that world with pools covering each key of two enums, and straightPaths lays
 * the road. EventCounter subscribes to the global observer and records what it hears. Since World
 * clears that observer when it is built and again when it is destroyed, a counter has to be
 * created after the World it listens in.
 */
#pragma once
// A headless world with the services the runner uses, a counting listener of the
// flow and sound events, and straight road paths.
#include <memory>
#include <vector>

#include "engine/app/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/path/spline_path.h"
#include "engine/physics/physics.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/core/gameplay_controller.h"
#include "game/core/object_pools.h"
#include "game/core/pool_data.h"

namespace runner_test {

// Subscribes on construction and unsubscribes on destruction, keeping events in order of arrival
// so tests can check sequence as well as number.
struct EventCounter : petloom::EventListener<petloom::IngameEvent>, petloom::EventListener<petloom::AudioMainEvent> {
  std::vector<petloom::IngameEventType> flow;
  std::vector<petloom::AudioMainEvent> sounds;
  EventCounter() {
    petloom::AdvancedObserver::AddListener<petloom::IngameEvent>(this);
    petloom::AdvancedObserver::AddListener<petloom::AudioMainEvent>(this);
  }
  ~EventCounter() override {
    petloom::AdvancedObserver::RemoveListener<petloom::IngameEvent>(this);
    petloom::AdvancedObserver::RemoveListener<petloom::AudioMainEvent>(this);
  }
  void OnEvent(petloom::IngameEvent e) override { flow.push_back(e.gameEventType); }
  void OnEvent(petloom::AudioMainEvent e) override { sounds.push_back(e); }
  int count(petloom::IngameEventType t) const {
    int n = 0;
    // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
    for (auto f : flow) n += f == t;
    return n;
  }
  int count(petloom::AudioMainEventType t) const {
    int n = 0;
    for (auto s : sounds) n += s.audioEventType == t;
    return n;
  }
};

struct World {
  // Declared first so that it is destroyed last, after the services that may read prefs through
  // the global pointer.
  engine::MemoryPrefs store;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::InputSystem> input;
  std::unique_ptr<engine::TweenManager> tweens;
  std::unique_ptr<engine::Physics> physics;

  World() {
    engine::setPrefs(&store);
    // Listeners and input state are global, so leftovers from an earlier test are dropped before
    // the new engine exists.
    petloom::AdvancedObserver::ClearAllForTests();
    engine::Input::reset();
    engine = std::make_unique<engine::Engine>();
    input = std::make_unique<engine::InputSystem>(*engine);
    tweens = std::make_unique<engine::TweenManager>(*engine, 4096);
    physics = std::make_unique<engine::Physics>(*engine);
  }
  ~World() {
    // The services were constructed on a reference to the engine, so they are released before it.
    physics.reset();
    tweens.reset();
    input.reset();
    engine.reset();
    petloom::AdvancedObserver::ClearAllForTests();
    engine::setPrefs(nullptr);
  }
  engine::World& w() { return engine->world(); }
  // Straight 45-unit paths laid end to end along +Z.
  std::vector<engine::SplinePath*> straightPaths(int n) {
    std::vector<engine::SplinePath*> out;
    for (int i = 0; i < n; ++i) {
      auto& o = w().create("Path");
      // For n = 2 the path objects stand at z = 0 and z = 45. The world owns them; the returned
      // pointers are only borrowed.
      o.transform().setPosition(engine::vec3(0, 0, 45.0f * i));
      out.push_back(&o.addComponent<engine::SplinePath>());
    }
    return out;
  }
  // Runs frames of dt until `seconds` of game time have passed.
  void runFor(float seconds, float dt = 1.0f / 60.0f) {
    // Adding 0.5 rounds to the nearest whole frame, so a quotient just under 120 for 2 s at 1/60
    // does not lose a frame. Less than half a dt gives 0 frames.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    engine->run(frames, dt);
  }
};

// Dynamic-object and monster pools holding every key (4 and 2 copies each), as the
// level tests build their tracks from.
struct TestPools {
  // Borrowed pointers into the world, null until AddTestPools sets them and invalid once that
  // world is gone.
  petloom::SingletonDynamicObjectPool* items = nullptr;
  petloom::SingletonMonsterOnRoadPool* monsters = nullptr;
};

inline TestPools AddTestPools(engine::World& w) {
  using namespace petloom;
  auto items = std::make_shared<DynamicObjectPoolSO>();
  items->source = "pools/TestDynamicObjectPoolSO.json";
  // Casting the index to the enum relies on its values running from 0 without gaps. Each key's
  // name also forms its pool path, after the "DynamicObject/" prefix.
  for (std::size_t i = 0; i < EnumCount<DynamicObjectType>(); ++i) {
    const auto key = static_cast<DynamicObjectType>(i);
    items->Add(key, PoolData{"DynamicObject/" + std::string(EnumToString(key)), 4, PoolMode::Expand});
  }
  auto monsters = std::make_shared<MonsterOnRoadPoolSO>();
  monsters->source = "pools/TestMonsterOnRoadPoolSO.json";
  for (std::size_t i = 0; i < EnumCount<MonsterOnRoadType>(); ++i) {
    const auto key = static_cast<MonsterOnRoadType>(i);
    monsters->Add(key, PoolData{"MonsterOnRoad/" + std::string(EnumToString(key)), 2, PoolMode::Expand});
  }
  TestPools pools;
  pools.items = &w.create("DynamicObjectPool").addComponent<SingletonDynamicObjectPool>(items);
  pools.monsters = &w.create("MonsterOnRoadPool").addComponent<SingletonMonsterOnRoadPool>(monsters);
  return pools;
}

}  // namespace runner_test
