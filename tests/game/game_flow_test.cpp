// The main scene's flow (with stand-ins for the level and the in-run HUD), delayed
// calls against the time scale, scene singletons and the value helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/device/screen.h"
#include "engine/physics/body.h"
#include "engine/physics/physics.h"
#include "engine/physics/volume.h"
#include "game/core/advanced_observer.h"
#include "game/core/avoid_native_resolution.h"
#include "game/core/behaviour_extension.h"
#include "game/core/fake_scene_loader.h"
#include "game/core/scene_loader.h"
#include "game/core/game_events.h"
#include "game/core/gameplay_controller.h"
#include "game/core/math_extension.h"
#include "game/core/object_pools.h"
#include "game/core/pool_item.h"
#include "game/core/singleton.h"
#include "game/core/singleton_scene_manager.h"
#include "game/core/small_components.h"
#include "game/data/nest_so.h"
#include "game/data/preferences_manager.h"

using namespace petloom;
using engine::GameObject;
using engine::LogCapture;
using engine::Time;

namespace {

// ---- stand-ins for the parts of the scene the flow drives ----
struct FakeLevel : engine::Component, ILevelController {
  // Counts the calls the controller makes. LevelObject returns the object this sits on, so when
  // the flow hides or shows the level, the tests see it on levelObj.
  int inits = 0, resets = 0, runs = 0, pets = 0;
  engine::GameObject& LevelObject() override { return gameObject(); }
  void Init(std::shared_ptr<LevelSO>) override { ++inits; }
  void ResetLevel() override { ++resets; }
  void StartRun() override { ++runs; }
  void StartPetFollow() override { ++pets; }
};

// Counts the HUD calls of the flow. The delayed-call tests also use it as a plain component to own
// their calls.
struct FakeHud : engine::Component, IIngameHUDController {
  int hints = 0, inputs = 0, reinits = 0;
  void HideStartHint() override { ++hints; }
  void HideRunInput() override { ++inputs; }
  void ReInit() override { ++reinits; }
};

// Collects the analytics lines of the trace written while it lives.
struct AnalyticsTrace {
  std::filesystem::path file;
  // The trace is opened through static calls, so one collector may live at a time. The destructor
  // closes it and deletes the file, which lets a loop create a new one under the same name and see
  // that round's events alone.
  AnalyticsTrace() {
    file = std::filesystem::temp_directory_path() /
           ("petloom_flow_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
    engine::Trace::open(file);
  }
  ~AnalyticsTrace() {
    engine::Trace::close();
    std::filesystem::remove(file);
  }
  // "service:name" of every analytics line so far.
  std::vector<std::string> events() const {
    // Lines still held in the writer's buffer have to reach the file before it is read back.
    engine::Trace::flush();
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      // Parsing with exceptions off turns a malformed line into a discarded value, which is_object
      // rejects, so a broken line is skipped instead of ending the test.
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("kind", "") == "analytics")
        out.push_back(j.value("service", "") + ":" + j.value("name", ""));
    }
    return out;
  }
};

struct FlowTest : ::testing::Test {
  // Declared before the engine, so it is destroyed after it. TearDown clears the global prefs
  // pointer earlier still, before any member goes.
  engine::MemoryPrefs store;
  engine::Engine engine;
  GameObject* levelObj = nullptr;
  FakeLevel* level = nullptr;
  FakeHud* hud = nullptr;
  GameplayController* controller = nullptr;
  engine::VirtualCamera* cams[4] = {};

  void SetUp() override {
    engine::setPrefs(&store);
    // Observers are kept in static state, so listeners left by an earlier test would otherwise
    // react to this one's events.
    AdvancedObserver::ClearAllForTests();
  }
  void TearDown() override { engine::setPrefs(nullptr); }

  engine::World& w() { return engine.world(); }

  // Builds the controller with its cameras; the level and HUD stand-ins only when asked.
  void build(bool withLevel = true, bool withHud = true) {
    auto& views = w().create("Cameras");
    const char* names[] = {"Begin", "Gameplay", "CharacterInspect", "PetFollowInspect"};
    for (int i = 0; i < 4; ++i) cams[i] = &w().create(names[i], &views).addComponent<engine::VirtualCamera>();
    auto& flow = w().create("Flow");
    // Inactive while the cameras, level and HUD are assigned, so the controller first becomes
    // active with its references in place. The frame after activation runs its start step.
    flow.setActive(false);
    controller = &flow.addComponent<GameplayController>();
    controller->cameraBegin.reset(cams[0]);
    controller->cameraGameplay.reset(cams[1]);
    controller->cameraCharacterInspect.reset(cams[2]);
    controller->cameraPetFollowInspect.reset(cams[3]);
    if (withLevel) {
      levelObj = &w().create("Level");
      level = &levelObj->addComponent<FakeLevel>();
      controller->levelController.set(level);
    }
    if (withHud) {
      hud = &w().create("IngameHUD").addComponent<FakeHud>();
      controller->ingameHUDController.set(hud);
    }
    flow.setActive(true);
    engine.frame(0.02f);  // start step: Init
  }
  // Which of the four cameras are active: "1000" = only the begin camera.
  std::string cameraPattern() const {
    // The digits follow the order of the names in build: begin, gameplay, character inspect, pet
    // follow inspect. "0010" is the character inspect camera.
    std::string s;
    for (auto* c : cams) s += c->gameObject().activeSelf() ? '1' : '0';
    return s;
  }
  void raise(IngameEventType t) { AdvancedObserver::TriggerEvent(IngameEvent(t)); }
  // Time is turned into whole frames of 0.02 s, so 0.9 s is 45 frames. Rounding matters, as a
  // float quotient just below 45 would be cut to 44.
  void runSeconds(float s) { engine.run(static_cast<int>(std::lround(s / 0.02f)), 0.02f); }
};

}  // namespace

TEST_F(FlowTest, StartBuildsTheStoredLevelAndARunSwitchesCamerasAndReportsTheLevel) {
  // Stored before build, since the start step already builds the level. The same 3 then shows up
  // in the names of the reported events.
  PreferencesManager::SetLevel(3);
  AnalyticsTrace trace;
  build();
  EXPECT_EQ(level->inits, 1);
  EXPECT_TRUE(levelObj->activeSelf());
  EXPECT_EQ(cameraPattern(), "1000");

  raise(IngameEventType::StartGame);
  EXPECT_EQ(cameraPattern(), "0100");
  EXPECT_EQ(level->runs, 1);
  EXPECT_EQ(level->pets, 1);
  EXPECT_EQ(hud->hints, 1);

  // Three events follow the start, yet the trace gains one line, from the loss. The other two must
  // not report anything.
  raise(IngameEventType::LoseGame);
  raise(IngameEventType::NoInternetConnect);
  raise(IngameEventType::FinishEndgame);
  EXPECT_EQ(trace.events(), (std::vector<std::string>{"analytics:start_level_3", "analytics:lost_level_3"}));
  EXPECT_EQ(PreferencesManager::Level(), 3) << "neither a start nor a loss moves the level";
}

TEST_F(FlowTest, EndOfTrackAdvancesTheLevelAndSendsMilestonesToBothServices) {
  struct Case {
    int stored;
    int expected;
    const char* milestone;  // nullptr: no milestone
  };
  // The milestone is judged on the level reached, not the stored one: stored 1 becomes 2 and sends
  // af_pass_level_2, stored 4 becomes 5 and sends nothing. A stored -5 ends at 1, just as 0 does.
  const Case cases[] = {{0, 1, nullptr}, {1, 2, "af_pass_level_2"}, {3, 4, "af_pass_level_4"}, {4, 5, nullptr},
                        {8, 9, "af_pass_level_9"}, {13, 14, "af_pass_level_14"}, {14, 15, nullptr},
                        {-5, 1, nullptr}, {INT_MAX - 1, INT_MAX, nullptr},
                        {INT_MAX, INT_MAX, nullptr}};  // the last level stays the last, never wraps to 0
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Seeding writes the raw value into the store, so odd values such as -5 get there without
    // going through SetLevel.
    store.seed(PreferencesManager::LEVEL_KEY_PREF, c.stored);
    // The level is put up by hand, so the checks on hiding do not depend on how the previous case
    // left it.
    levelObj->setActive(true);
    const int inputsBefore = hud->inputs;
    AnalyticsTrace trace;
    raise(IngameEventType::StartEndgame);
    EXPECT_EQ(PreferencesManager::Level(), c.expected);
    EXPECT_EQ(hud->inputs, inputsBefore + 1);
    std::vector<std::string> want;
    // One milestone gives two lines, and their order is checked too: analytics first, then
    // attribution.
    if (c.milestone) want = {std::string("analytics:") + c.milestone, std::string("attribution:") + c.milestone};
    EXPECT_EQ(trace.events(), want);

    // The hide is due at 1 s. The first check comes after 45 frames, 0.9 s, and the second after
    // 55, 1.1 s, which leaves five frames of slack on both sides.
    runSeconds(0.9f);
    EXPECT_TRUE(levelObj->activeSelf()) << "the level stays up for 1 s";
    runSeconds(0.2f);
    EXPECT_FALSE(levelObj->activeSelf());
    // The end of the track counts once per run, so without this restart the next case would not
    // advance. Waiting 0.4 s outlasts the 0.3 s rebuild delay, after which the run is a new one.
    raise(IngameEventType::RestartGame);  // the next case is the next run
    runSeconds(0.4f);
  }
}

// A land that also raises StartEndgame (a trigger on the cart's way) must not advance
// the level twice; repeated restarts while one is under way rebuild once.
TEST_F(FlowTest, EndOfTrackCountsOncePerRunAndRepeatedRestartsRebuildOnce) {
  build();
  // From a stored 1, one counted end gives 2. If the second event counted as well, the level would
  // be 3 and the trace would hold more lines.
  store.seed(PreferencesManager::LEVEL_KEY_PREF, 1);
  AnalyticsTrace trace;
  raise(IngameEventType::StartEndgame);
  raise(IngameEventType::StartEndgame);
  EXPECT_EQ(PreferencesManager::Level(), 2);
  EXPECT_EQ(trace.events(), (std::vector<std::string>{"analytics:af_pass_level_2", "attribution:af_pass_level_2"}));

  // Two restarts come back to back and a third 0.1 s later, still inside the 0.3 s before the
  // rebuild. One reset is expected from the three, and the two inits further down are the one from
  // build plus one rebuild.
  raise(IngameEventType::RestartGame);
  raise(IngameEventType::RestartGame);
  runSeconds(0.1f);
  raise(IngameEventType::RestartGame);
  EXPECT_EQ(level->resets, 1) << "repeats while the restart runs are ignored";
  runSeconds(0.4f);
  EXPECT_EQ(level->inits, 2);

  // The rebuild opens both guards again: this end takes the level from 2 to 3, and the restart
  // after it brings a second reset.
  raise(IngameEventType::StartEndgame);  // the next run counts again
  EXPECT_EQ(PreferencesManager::Level(), 3);
  raise(IngameEventType::RestartGame);
  EXPECT_EQ(level->resets, 2) << "a restart after the rebuild is a new one";
}

TEST_F(FlowTest, RestartResetsTheLevelCleansThreePoolsAndRebuildsAfterAFraction) {
  // The four pools share this one template through `data`, so the differences checked after the
  // restart come from the pools and not from their items.
  engine::World::registerTemplate("FlowTest/Item", [](engine::World& w, GameObject* parent) -> GameObject& {
    auto& o = w.create("Item", parent);
    o.addComponent<PoolItem>();
    return o;
  });
  const PoolData data{"FlowTest/Item", 2, PoolMode::Expand};
  auto dyn = std::make_shared<DynamicObjectPoolSO>();
  dyn->Add(DynamicObjectType::Pillar, data);
  auto eff = std::make_shared<EffectPoolSO>();
  eff->Add(EffectType::Death, data);
  auto mon = std::make_shared<MonsterOnRoadPoolSO>();
  mon->Add(MonsterOnRoadType::Bat1, data);
  auto pro = std::make_shared<MonsterProjectilePoolSO>();
  // The enum value needs no name here; what matters is that the same key is used to add, take and
  // count.
  pro->Add(static_cast<MonsterProjectileType>(0), data);
  auto& pools = w().create("Pools");
  auto& dynPool = w().create("Dyn", &pools).addComponent<SingletonDynamicObjectPool>(dyn);
  auto& effPool = w().create("Eff", &pools).addComponent<SingletonEffectPool>(eff);
  auto& monPool = w().create("Mon", &pools).addComponent<SingletonMonsterOnRoadPool>(mon);
  auto& proPool = w().create("Pro", &pools).addComponent<SingletonMonsterProjectilePool>(pro);
  // The two calls share a name but differ: the pool's finds an item, and the item's own call takes
  // it into use, which ActiveCount then shows. The assert leaves just this lambda when it fails,
  // which still prevents the null dereference.
  auto takeOne = [](auto& pool, auto key) {
    PoolItem* item = pool.GetItemFromPool(key);
    ASSERT_NE(item, nullptr);
    item->GetItemFromPool();
  };
  takeOne(dynPool, DynamicObjectType::Pillar);
  takeOne(effPool, EffectType::Death);
  takeOne(monPool, MonsterOnRoadType::Bat1);
  takeOne(proPool, static_cast<MonsterProjectileType>(0));

  build();
  raise(IngameEventType::StartGame);
  raise(IngameEventType::RestartGame);  // the level controller is still active
  // No frame has run since the restart was raised, so the level reset, the HUD and the pools are
  // handled within the event itself. The rebuild alone waits.
  EXPECT_EQ(level->resets, 1);
  EXPECT_EQ(hud->reinits, 1);
  EXPECT_EQ(dynPool.GetSubPool(DynamicObjectType::Pillar)->ActiveCount(), 0u);
  EXPECT_EQ(monPool.GetSubPool(MonsterOnRoadType::Bat1)->ActiveCount(), 0u);
  EXPECT_EQ(proPool.GetSubPool(static_cast<MonsterProjectileType>(0))->ActiveCount(), 0u);
  EXPECT_EQ(effPool.GetSubPool(EffectType::Death)->ActiveCount(), 1u) << "the effect pool keeps its items";

  EXPECT_EQ(level->inits, 1);
  // 0.26 s is 13 frames, short of the 0.3 s delay. Three more make 16 frames, 0.32 s, just past
  // it.
  runSeconds(0.26f);
  EXPECT_EQ(level->inits, 1) << "not rebuilt before 0.3 s";
  runSeconds(0.06f);
  EXPECT_EQ(level->inits, 2);
  EXPECT_EQ(cameraPattern(), "1000");
}

TEST_F(FlowTest, RestartSoonAfterTheEndOfTrackKeepsTheRebuiltLevelUp) {
  build();
  // The end of the track schedules a hide for 1 s. The restart at 0.1 s rebuilds at about 0.4 s,
  // and the run goes on to 1.6 s, so a hide still pending would strike the new level before the
  // check.
  raise(IngameEventType::StartEndgame);
  runSeconds(0.1f);
  raise(IngameEventType::RestartGame);
  runSeconds(1.5f);
  EXPECT_EQ(level->inits, 2);
  EXPECT_TRUE(levelObj->activeSelf()) << "the end-of-track hide must not fall on the new level";
}

TEST_F(FlowTest, MissingLevelAndHudAreSkippedWithOneWarningEachAndTheFlowGoesOn) {
  // Capturing starts before build, because the start step already needs the level and may be the
  // one that warns.
  LogCapture log;
  build(false, false);
  raise(IngameEventType::StartGame);
  raise(IngameEventType::StartEndgame);
  raise(IngameEventType::RestartGame);
  runSeconds(0.4f);
  EXPECT_EQ(cameraPattern(), "1000") << "the rebuild after the restart still resets the cameras";
  // The empty store reads as level 0, so 1 shows that the end of the track is counted even with no
  // level or HUD to drive.
  EXPECT_EQ(PreferencesManager::Level(), 1);
  int levelWarnings = 0, hudWarnings = 0;
  for (const auto& t : log.warnings()) {
    // A match adds 1 and a miss adds 0. The events use the missing parts several times over, so a
    // total of 1 proves the warning is not repeated.
    levelWarnings += t.find("no level controller") != std::string::npos;
    hudWarnings += t.find("no in-run HUD") != std::string::npos;
  }
  EXPECT_EQ(levelWarnings, 1);
  EXPECT_EQ(hudWarnings, 1);
}

TEST_F(FlowTest, InspectCamerasAndThePetCameraHookFollowTheControllersActivation) {
  build();
  controller->StartInspectCharacter();
  EXPECT_EQ(cameraPattern(), "0010");
  controller->StopInspectCharacter();
  EXPECT_EQ(cameraPattern(), "1000");

  GameplayController::Invoke(GameplayController::ShowPetCameraAction, true);
  EXPECT_EQ(cameraPattern(), "0001");
  GameplayController::Invoke(GameplayController::ShowPetCameraAction, false);
  EXPECT_EQ(cameraPattern(), "1000");

  // Turning the controller off must take its listener off the static action. The empty check tells
  // that apart from a listener that stays on and ignores the call.
  controller->gameObject().setActive(false);
  EXPECT_TRUE(GameplayController::ShowPetCameraAction.empty());
  GameplayController::Invoke(GameplayController::ShowPetCameraAction, true);  // nobody listens: nothing happens
  // The cameras hang under their own root, so they keep their state when the controller's object
  // is turned off.
  EXPECT_EQ(cameraPattern(), "1000");
  raise(IngameEventType::StartGame);
  EXPECT_EQ(level->runs, 0) << "an inactive controller does not react";
}

// ---- delayed calls against the time scale ----

TEST(DelayedCalls, AtTimeScaleZeroScaledWaitsHoldAndPollsAndRealTimeGoOn) {
  enum class Kind { Time, RealTime, Until, While, Condition };
  struct Case {
    Kind kind;
    const char* name;
    bool firesWhileFrozen;
  };
  // A plain delay counts game time and so does the delay ahead of a condition, so both hold at
  // scale 0. Until and while poll their condition on the frames, which keep coming.
  const Case cases[] = {{Kind::Time, "time", false},
                        {Kind::RealTime, "real time", true},
                        {Kind::Until, "until", true},
                        {Kind::While, "while", true},
                        {Kind::Condition, "delay then condition", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    auto& owner = engine.world().create("owner").addComponent<FakeHud>();
    int fired = 0;
    auto act = [&] { ++fired; };
    // The scale is static state and not part of this engine, so it has to be set for each row.
    Time::setTimeScale(0);
    switch (c.kind) {
      case Kind::Time: BehaviourExtension::CallWithDelayTime(owner, 1.0f, act); break;
      case Kind::RealTime: BehaviourExtension::CallWithDelayRealTime(owner, 1.0f, act); break;
      // The until condition is true and the while condition is false from the start, so both are
      // met on the first poll, and the test is about polling at scale 0 and not about the wait.
      case Kind::Until: BehaviourExtension::CallWithDelayUntil(owner, [] { return true; }, act); break;
      case Kind::While: BehaviourExtension::CallWithDelayWhile(owner, [] { return false; }, act); break;
      case Kind::Condition: BehaviourExtension::CallWithDelayCondition(owner, 1.0f, [] { return true; }, act); break;
    }
    engine.run(100, 0.02f);  // two seconds of real time, none of game time
    EXPECT_EQ(fired, c.firesWhileFrozen ? 1 : 0);
    // Kinds that fired are finished here. The last row does not fire while frozen, so it goes on
    // to the end, where the scale is left at 1 for later tests.
    if (c.firesWhileFrozen) continue;
    Time::setTimeScale(1);
    // 49 frames are 0.98 s, just short of the delay; two more reach 1.02 s. The two frozen seconds
    // must not count towards it.
    engine.run(49, 0.02f);
    EXPECT_EQ(fired, 0) << "a second of game time has not passed yet";
    engine.run(2, 0.02f);
    EXPECT_EQ(fired, 1);
    Time::setTimeScale(1);
  }
}

TEST(DelayedCalls, CancelledOrOwnerlessCallsNeverFire) {
  engine::Engine engine;
  auto& a = engine.world().create("a").addComponent<FakeHud>();
  auto& b = engine.world().create("b").addComponent<FakeHud>();
  int fired = 0;
  auto handle = BehaviourExtension::CallWithDelayTime(a, 0.1f, [&] { ++fired; });
  EXPECT_TRUE(BehaviourExtension::IsPending(handle));
  BehaviourExtension::Cancel(handle);
  // Cancel also empties the caller's handle, so it cannot be used by mistake for a call that is
  // gone.
  EXPECT_FALSE(handle);
  // Adding 10 instead of 1 lets a failure name its source: 10 is the end-of-frame call, 1 is the
  // cancelled timer.
  BehaviourExtension::CallAtEndOfFrame(b, [&] { fired += 10; });
  // No frame runs between turning the owner off and on, so it is the deactivation itself that must
  // drop the call.
  b.gameObject().setActive(false);
  b.gameObject().setActive(true);  // reactivation does not bring the call back
  EXPECT_FALSE(BehaviourExtension::CallWithDelayTime(a, 0.1f, {})) << "an empty action schedules nothing";
  // 20 frames are 0.4 s, well past the 0.1 s delays, so anything still scheduled would have fired.
  engine.run(20, 0.02f);
  EXPECT_EQ(fired, 0);
}

TEST(DelayedCalls, AnEmptyConditionIsReportedAndTakenAsMet) {
  engine::Engine engine;
  auto& a = engine.world().create("owner").addComponent<FakeHud>();
  LogCapture log;
  int fired = 0;
  // An empty until counts as true and an empty while as false, so both waits end and both actions
  // run, giving 2. Calling an empty std::function would throw instead.
  BehaviourExtension::CallWithDelayUntil(a, {}, [&] { ++fired; });
  BehaviourExtension::CallWithDelayWhile(a, {}, [&] { ++fired; });
  engine.run(2, 0.02f);
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "CallWithDelayUntil on \"owner\": the condition is empty"));
}

// ---- scene singletons ----

namespace {
// Passing itself as the template argument ties the base to this type. The count shows how often
// the base calls OnAwake on the instance that is kept.
struct Dispatcher : MySingleton<Dispatcher> {
  int awakes = 0;
  void OnAwake() override { ++awakes; }
};
}  // namespace

TEST(Singletons, DuplicateSceneManagerDestroysItselfAndTheFirstKeepsItsOpponent) {
  engine::Engine engine;
  auto& first = engine.world().create("Manager A").addComponent<SingletonSceneManager>();
  auto nest = std::make_shared<NestSO>();
  first.SetNestSO(nest);
  // Started after the first manager exists, so the list holds what the duplicate causes. Comparing
  // the whole vector also rules out other warnings.
  LogCapture log;
  auto& secondObj = engine.world().create("Manager B");
  secondObj.addComponent<SingletonSceneManager>();
  // Checked before a frame runs: the duplicate is noticed as soon as the component is added, while
  // its removal is checked after the frame.
  EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                "An instance of EventDispatcher already exist : <Manager A>, So destroy this "
                                "instance : <Manager B>!!"}));
  engine.frame(0.02f);
  EXPECT_EQ(engine.world().findRoot("Manager B"), nullptr);
  EXPECT_EQ(SingletonSceneManager::Instance(), &first);
  // The duplicate must not replace or clear what was set on the first manager, so the nest given
  // before is still there.
  EXPECT_EQ(first.currentNestSO, nest);
  EXPECT_TRUE(engine.world().isPersistent(first.gameObject()));
}

TEST(Singletons, InstanceFindsOrMakesOneAndIsNoneOutsideAGame) {
  {
    // The block ends the engine's life, so the checks after it run with no world in which an
    // instance could be found or made.
    engine::Engine engine;
    auto* made = SingletonSceneManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "SingletonSceneManager");
    EXPECT_EQ(SingletonSceneManager::Instance(), made) << "made once";
  }
  EXPECT_FALSE(SingletonSceneManager::HasInstance()) << "the slot is cleared with its object";
  LogCapture log;
  // With no engine, asking for the instance logs an error and returns null, so callers that may
  // run after shutdown need to handle null.
  EXPECT_EQ(SingletonSceneManager::Instance(), nullptr);
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"Application is not playing"}));
}

TEST(Singletons, MySingletonKeepsTheFirstAndDestroysLaterOnes) {
  engine::Engine engine;
  auto& a = engine.world().create("DispatcherA").addComponent<Dispatcher>();
  auto& bObj = engine.world().create("DispatcherB");
  bObj.addComponent<Dispatcher>();
  engine.frame(0.02f);
  EXPECT_EQ(Dispatcher::Instance(), &a);
  EXPECT_EQ(a.awakes, 1);
  EXPECT_TRUE(a.IsEnabledSingleton());
  // The whole object of the later singleton is gone after a frame, not just its component, so
  // nothing else may be kept on an object that could be a duplicate.
  EXPECT_EQ(engine.world().findRoot("DispatcherB"), nullptr);
  EXPECT_TRUE(engine.world().isPersistent(a.gameObject()));
}

// ---- value helpers ----

TEST(MathExtension, RemapAndRemapClampNeverDivideByAnEmptyRange) {
  struct Case {
    float f, fromMin, fromMax, toMin, toMax;
    float remap, clamp;
  };
  // The value's share of the source range is applied to the target. For 2 in 10..0 that is (2 -
  // 10) / (0 - 10) = 0.8. For 0.5 into 10..-10 it is 10 + 0.5 * -20 = 0.
  const Case cases[] = {
      {5, 0, 10, 0, 100, 50, 50},        // inside
      {15, 0, 10, 0, 100, 150, 100},     // above: remap extrapolates, clamp stops at toMax
      {-5, 0, 10, 0, 100, -50, 0},       // below
      {2, 10, 0, 0, 1, 0.8f, 0.8f},      // reversed source range
      {3, 3, 3, 7, 9, 7, 7},             // empty range at the value: toMin, not NaN
      {8, 3, 3, 7, 9, 7, 7},             // empty range elsewhere: toMin, not infinity
      {0.5f, 0, 1, 10, -10, 0, 0},       // reversed target range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.f << " in " << c.fromMin << ".." << c.fromMax);
    const float r = MathExtension::Remap(c.f, c.fromMin, c.fromMax, c.toMin, c.toMax);
    const float k = MathExtension::RemapClamp(c.f, c.fromMin, c.fromMax, c.toMin, c.toMax);
    EXPECT_TRUE(std::isfinite(r) && std::isfinite(k));
    EXPECT_NEAR(r, c.remap, 1e-4f);
    EXPECT_NEAR(k, c.clamp, 1e-4f);
  }
}

TEST(BehaviourExtensionScale, SetWorldScaleUndoesTheParentsScale) {
  engine::Engine engine;
  auto& parent = engine.world().create("parent");
  parent.transform().setLocalScale(engine::vec3(2, 4, 0.5f));
  auto& child = engine.world().create("child", &parent);
  // A starting scale other than 1 shows that the old local scale is replaced and not multiplied
  // in.
  child.transform().setLocalScale(engine::vec3(9));
  // The local scale has to be the wanted one divided by the parent's: 1/2, 2/4 and 3/0.5, which is
  // 0.5, 0.5 and 6.
  BehaviourExtension::SetWorldScale(child.transform(), engine::vec3(1, 2, 3));
  const engine::vec3 world = child.transform().lossyScale();
  EXPECT_NEAR(world.x, 1, 1e-5f);
  EXPECT_NEAR(world.y, 2, 1e-5f);
  EXPECT_NEAR(world.z, 3, 1e-5f);
}

// ---- loading overlay ----

TEST(FakeSceneLoaderTest, FillsInStepsThenFadesOutAndAnEmptyStepIsOneStep) {
  struct Case {
    float step;
    int steps;
    bool warns;
  };
  // The bar needs 1 / step steps: 0.25 gives 4 and 0.1 gives 10. Zero, a negative number and NaN
  // cannot fill it that way, so they warn and fill it in one step.
  const Case cases[] = {{0.25f, 4, false}, {0.1f, 10, false}, {0.0f, 1, true}, {-0.5f, 1, true}, {NAN, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    engine::Engine engine;
    engine::TweenManager tweens(engine);
    auto& overlay = engine.world().create("Overlay");
    auto& group = overlay.addComponent<engine::CanvasGroup>();
    // Hidden first, so the check after FakeLoad proves that the loader itself brings the overlay
    // up.
    overlay.setActive(false);
    auto& loader = engine.world().create("Loader").addComponent<FakeSceneLoader>();
    loader.canvasGroup.reset(&group);
    loader.loadUpdateSecond = c.step;
    std::vector<float> shown;
    loader.progressBar = [&](float v) { shown.push_back(v); };
    LogCapture log;
    loader.FakeLoad();
    EXPECT_TRUE(overlay.activeSelf());
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    // One second is 50 frames, and two spare frames let the last step land even if rounding pushes
    // it a frame later.
    engine.run(static_cast<int>(std::lround(1.0f / 0.02f)) + 2, 0.02f);  // the whole bar
    EXPECT_EQ(loader.steps(), c.steps);
    ASSERT_FALSE(shown.empty());
    EXPECT_FLOAT_EQ(shown.front(), 0.0f);
    // A tolerance is used because ten float steps of 0.1 need not add up to exactly 1.
    EXPECT_NEAR(shown.back(), 1.0f, 1e-4f);
    EXPECT_EQ(log.contains(engine::LogLevel::Warn, "loadUpdateSecond"), c.warns);
    // 60 frames are 1.2 s, enough for the fade to end and the overlay to be turned off.
    engine.run(60, 0.02f);  // the 1 s fade
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  }
}

// ---- start-up display settings and small components ----

TEST(StartUpDisplay, ScalesTheRenderSizeCapsTheFrameRateAndChangesOnlyTotalChangeTimes) {
  struct Case {
    float scale;
    int fps;
    int width, height, targetFps;
    bool warns;
  };
  // Width and height are scaled alike: 0.75 of 1080 x 1920 is 810 x 1440. The last row has two bad
  // values, and its missing frame rate must become -1, which stands for no cap, and not 0.
  const Case cases[] = {{0.5f, 30, 540, 960, 30, false},
                        {0.75f, 60, 810, 1440, 60, false},
                        {0.0f, 60, 1080, 1920, 60, true},   // no scale: native size
                        {-2.0f, 0, 1080, 1920, -1, true}};  // no frame rate: no cap
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    // The settings apply once per process, so without this reset the second row would count as a
    // repeated start-up and keep the first row's size.
    AvoidNativeResolution::ResetForTests();
    engine::Screen::setSize(1080, 1920);
    engine::Screen::setNeverSleep(false);
    engine::Engine engine;
    LogCapture log;
    auto& a = engine.world().create("display").addComponent<AvoidNativeResolution>();
    a.overideScale = c.scale;
    a.perfectFps = c.fps;
    // Staying awake is checked before a frame has run, while scale and frame rate are set after
    // creation and still take effect, so those are read later, on the first frame.
    EXPECT_TRUE(engine::Screen::neverSleep()) << "set at creation";
    engine.frame(0.02f);
    EXPECT_EQ(AvoidNativeResolution::RenderWidth(), c.width);
    EXPECT_EQ(AvoidNativeResolution::RenderHeight(), c.height);
    EXPECT_EQ(engine::Screen::targetFps(), c.targetFps);
    EXPECT_EQ(!log.warnings().empty(), c.warns);

    // A second start-up scene in the same process changes nothing more.
    auto& again = engine.world().create("display again").addComponent<AvoidNativeResolution>();
    // If these values were applied, the width would be 270. Seeing the old width and a count of 1
    // shows that the second component changes nothing.
    again.overideScale = 0.25f;
    again.perfectFps = 24;
    engine.frame(0.02f);
    EXPECT_EQ(AvoidNativeResolution::RenderWidth(), c.width);
    EXPECT_EQ(AvoidNativeResolution::count, 1);
  }
  // Both the start-up state and the frame rate are static, so they are put back for the tests that
  // follow.
  AvoidNativeResolution::ResetForTests();
  engine::Screen::setTargetFps(-1);
}

TEST(SmallComponents, ColliderTriggerCallbackTurnsItsVolumeIntoATriggerAndReportsEachEntry) {
  engine::Engine engine;
  // Built on the engine before the objects, so the frames run below also step the physics.
  engine::Physics physics(engine);
  auto& zone = engine.world().create("zone");
  auto& volume = zone.addComponent<engine::Volume>().asSphere(1.0f);
  auto& callback = zone.addComponent<ColliderTriggerCallback>();
  int entered = 0;
  callback.onTriggerEvent.add([&] { ++entered; });
  auto& mover = engine.world().create("mover");
  mover.addComponent<engine::Body>();
  mover.addComponent<engine::Volume>().asSphere(0.5f);
  engine.run(3, 0.02f);
  // The test does not set this flag itself; the callback component on the same object must have
  // done it.
  EXPECT_TRUE(volume.trigger);
  EXPECT_EQ(entered, 1) << "a solid volume would report no contact; one overlap is one entry";

  // The radii add up to 1.5, so 10 units away clearly ends the overlap. Coming back is a new entry
  // and makes 2, so leaving adds nothing.
  mover.transform().setPosition(engine::vec3(10, 0, 0));
  engine.run(3, 0.02f);
  mover.transform().setPosition(engine::vec3(0));
  engine.run(3, 0.02f);
  EXPECT_EQ(entered, 2);
  // Turned off while the mover is inside, then taken through a full exit and entry, which would
  // have made 3.
  callback.setEnabled(false);
  mover.transform().setPosition(engine::vec3(10, 0, 0));
  engine.run(3, 0.02f);
  mover.transform().setPosition(engine::vec3(0));
  engine.run(3, 0.02f);
  EXPECT_EQ(entered, 2) << "a disabled callback reports nothing";
}

TEST(SceneLoaderTest, ClimbsToSevenTenthsThenActivatesTheSceneOnceTheEngineIsReady) {
  // The scenes consist of one named root, so findRoot tells which of them is loaded.
  engine::SceneManager::registerScene("LoaderFrom", [](engine::World& w, const engine::Scene&) { w.create("from"); });
  engine::SceneManager::registerScene("LoaderTo", [](engine::World& w, const engine::Scene&) { w.create("to"); });
  engine::Engine engine;
  engine.scenes().loadScene("LoaderFrom");
  auto& holder = engine.world().create("loader");
  // The load replaces the scene, so the loader must live outside it, or it would be destroyed
  // halfway through its own work.
  engine.world().dontDestroyOnLoad(holder);
  auto& loader = holder.addComponent<SceneLoader>();
  // The last loop below expects this same 0.05 between reports once the bar has passed 0.7.
  loader.loadCountValue = 0.05f;
  std::vector<float> shown;
  loader.progressBar = [&](float v) { shown.push_back(v); };
  loader.LoadScene("LoaderTo");
  engine.run(15, 0.02f);  // 0.3 s: four of the seven steps
  ASSERT_GE(shown.size(), 4u);
  EXPECT_FLOAT_EQ(shown[0], 0.0f);
  // Checked while the bar is still climbing, so a scene that is activated too early is caught
  // here.
  EXPECT_EQ(engine.world().findRoot("to"), nullptr) << "nothing is loaded before the bar reaches 0.7";
  engine.run(40, 0.02f);
  EXPECT_NE(engine.world().findRoot("to"), nullptr);
  EXPECT_EQ(engine.world().findRoot("from"), nullptr) << "the load replaces the scene";
  // 0, seven steps of 0.1, then per-frame steps while the engine loads.
  ASSERT_GE(shown.size(), 8u);
  // Index 0 is the opening 0, so index i stands for i tenths and index 7 is 0.7. The size check
  // above keeps this loop inside the vector.
  for (int i = 1; i <= 7; ++i) EXPECT_NEAR(shown[i], 0.1f * i, 1e-4f);
  // How many frames the load takes is not fixed, so the differences are compared instead of
  // absolute values or a count.
  for (std::size_t i = 8; i < shown.size(); ++i) EXPECT_NEAR(shown[i] - shown[i - 1], 0.05f, 1e-4f);
}
