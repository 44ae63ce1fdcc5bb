// The battle hand-over: "Fight-Scene" loaded on top of the main scene and unloaded
// again, with time frozen around it, the gameplay root hidden during it and the
// outcome reaching the main scene's callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/battle/battle_exit.h"
#include "game/core/advanced_observer.h"
#include "game/core/event_register.h"
#include "game/core/game_events.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/trainer_so.h"
#include "game/scenes/register_scenes.h"

using namespace petloom;
using engine::LogCapture;
using engine::Time;
using Manager = SingletonSceneManager;
using State = SingletonSceneManager::BattleState;

namespace {

// Counts apart the one HUD event a return from battle must raise: UpdateMoneySlowly with a money
// count of exactly -1 and a zero position. Any other HUD event, even a slow update with another
// count, lands in `others`.
struct MoneyListener : EventListener<HUDEvent> {
  int slowUpdates = 0, others = 0;
  void OnEvent(HUDEvent e) override {
    if (e.hudEventType == HUDEventType::UpdateMoneySlowly && e.moneyCount == -1 && e.UI3DPos == engine::vec3(0.0f))
      ++slowUpdates;
    else
      ++others;
  }
};

// Counters rather than flags, so a callback that runs twice shows as 2 instead of hiding behind a
// true.
struct Outcomes {
  int win = 0, lose = 0, none = 0, done = 0;
};

// `gameplay` and `manager` are plain pointers to objects living in the scene that `engine` loaded,
// so they are of use only while the main scene stays loaded.
struct HandOverTest : ::testing::Test {
  engine::Engine engine;
  engine::GameObject* gameplay = nullptr;
  Manager* manager = nullptr;
  MoneyListener money;
  Outcomes got;

  // Scenes are loaded by name, so they are registered once for the suite, before the first SetUp
  // asks for "GameplayScene".
  static void SetUpTestSuite() { registerScenes(); }
  // The order matters: clearing the observers after the money listener has registered could drop
  // it again, and the listener has to be in place before the scene loads so that no HUD event is
  // missed.
  void SetUp() override {
    AdvancedObserver::ClearAllForTests();
    EventRegister::EventStartListening<HUDEvent>(&money);
    engine.scenes().loadScene("GameplayScene");
    manager = Manager::Instance();
    ASSERT_NE(manager, nullptr);
    gameplay = manager->gameplayScene.get();
    ASSERT_NE(gameplay, nullptr) << "the main scene wires its gameplay root";
  }
  // The listener is a member of the fixture and must be taken off before it dies. The time scale
  // is global, so a test that stops in mid-battle would otherwise leave it at 0 for the next one.
  void TearDown() override {
    EventRegister::EventStopListening<HUDEvent>(&money);
    Time::setTimeScale(1);
  }

  // Without outcomes the manager gets three empty functions and only onDone counts, which is how a
  // caller that ignores the result looks.
  bool load(bool withOutcomes = true) {
    if (!withOutcomes) return manager->LoadAdditivePokemonScene({}, {}, {}, [this] { ++got.done; });
    return manager->LoadAdditivePokemonScene([this] { ++got.win; }, [this] { ++got.lose; }, [this] { ++got.none; },
                                             [this] { ++got.done; });
  }
  bool fightUp() { return engine.scenes().isLoaded("Fight-Scene"); }
  // Steps frames until the manager reaches `state`, checking `each` every frame.
  template <class F>
  int stepUntil(State state, F each, int limit = 20) {
    int frames = 0;
    // `each` runs before the frame, so it sees the states short of the target but never the target
    // itself, and it does not run at all if the target is already reached. The limit ends a
    // hand-over that never completes; nothing fails here, so callers check the state or its
    // effects themselves.
    while (manager->State() != state && frames < limit) {
      each();
      engine.frame(0.02f);
      ++frames;
    }
    return frames;
  }
  int stepUntil(State state) {
    return stepUntil(state, [] {});
  }
  // The fatal assertion returns from this helper only: it prevents the null dereference below, but
  // the calling test goes on.
  void click(const char* path) {
    auto* obj = engine.world().findPath(path);
    ASSERT_NE(obj, nullptr) << path;
    obj->getComponent<engine::Button>()->click();
  }
  // Leaves the battle the way its screens do: No Thanks on the versus screen for no
  // outcome, the end screens' exit (outcome set, unload asked) for a win or a loss.
  void endWith(std::uint8_t status) {
    if (status == Manager::BATTLE_NONE)
      click("PokemonCanvas/VersusScreen/VersusPanel/NoThanks");
    else
      BattleExit::Unload(status);
  }
};

}  // namespace

TEST_F(HandOverTest, LoadFreezesTimeThenRunsOnDoneAndHidesTheGameplay) {
  bool gameplayShownAtDone = false;
  ASSERT_TRUE(manager->LoadAdditivePokemonScene({}, {}, {}, [&] {
    ++got.done;
    gameplayShownAtDone = gameplay->activeSelf();
  }));
  // These checks hold from right after the request up to the last frame before Loaded, so time
  // must already be frozen when the load call returns, while the gameplay root stays visible for
  // the whole load.
  const int frames = stepUntil(State::Loaded, [&] {
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(gameplay->activeSelf());
  });
  EXPECT_GE(frames, 1) << "the load completes in a later frame";
  EXPECT_EQ(manager->State(), State::Loaded);
  EXPECT_TRUE(fightUp());
  EXPECT_EQ(got.done, 1);
  EXPECT_TRUE(gameplayShownAtDone) << "onDone runs before the gameplay is hidden";
  EXPECT_FALSE(gameplay->activeSelf());
  EXPECT_NE(engine.world().findRoot("PokemonGameplay"), nullptr);
  EXPECT_NE(engine.world().findRoot("GameplayController"), nullptr) << "the main scene stays below";
}

TEST_F(HandOverTest, EachOutcomeReachesOnlyItsCallbackOnceAndMoneyCatchesUp) {
  struct Case {
    const char* button;
    std::uint8_t status;
    int win, lose, none;
  };
  const Case cases[] = {{"win", Manager::BATTLE_WIN, 1, 0, 0},
                        {"lose", Manager::BATTLE_LOSE, 0, 1, 0},
                        {"decline", Manager::BATTLE_NONE, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // All three battles share one fixture, main scene and manager, so the counters start again
    // from zero; without this the second case would still see the win of the first.
    got = {};
    money.slowUpdates = 0;
    ASSERT_TRUE(load());
    stepUntil(State::Loaded);
    engine.frame(0.02f);  // the versus screen shows
    endWith(c.status);
    EXPECT_EQ(manager->battleStatus, c.status);
    // No frame has run since endWith, so the outcome and the unload request must both take effect
    // within the click or the exit call.
    EXPECT_EQ(manager->State(), State::Unloading);
    // While the unload runs, time stays frozen, the gameplay stays hidden and no outcome callback
    // may have run. All of that changes together by the time the state reads None.
    stepUntil(State::None, [&] {
      EXPECT_EQ(Time::timeScale(), 0.0f);
      EXPECT_FALSE(gameplay->activeSelf());
      EXPECT_EQ(got.win + got.lose + got.none, 0);
    });
    EXPECT_FALSE(fightUp());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(gameplay->activeSelf());
    EXPECT_EQ(got.win, c.win);
    EXPECT_EQ(got.lose, c.lose);
    EXPECT_EQ(got.none, c.none);
    EXPECT_EQ(money.slowUpdates, 1);
    // Ten more frames give a late second callback the chance to show itself; the sum would then be
    // 2.
    engine.run(10, 0.02f);
    EXPECT_EQ(got.win + got.lose + got.none, 1) << "nothing fires twice";
  }
}

TEST_F(HandOverTest, PvpWithoutCallbacksStillRaisesTheMoneyUpdate) {
  manager->isPvpMode = true;
  EXPECT_EQ(manager->GetArenaIndex(), -1);
  ASSERT_TRUE(load(false));
  stepUntil(State::Loaded);
  // The win callback is empty here, and calling an empty std::function throws, so the return has
  // to check for one before it reports the win.
  manager->battleStatus = Manager::BATTLE_WIN;
  ASSERT_TRUE(manager->UnloadAdditivePokemonScene());
  stepUntil(State::None);
  EXPECT_EQ(got.done, 1);
  EXPECT_EQ(money.slowUpdates, 1);
  // This counter is never reset, so it covers the whole test: neither the load nor the return may
  // raise another HUD event.
  EXPECT_EQ(money.others, 0);
  manager->isPvpMode = false;
}

TEST_F(HandOverTest, ReplayKeepsTheGameplayHiddenAndTheSameCallbacks) {
  ASSERT_TRUE(load());
  stepUntil(State::Loaded);
  ASSERT_TRUE(manager->ReloadAdditivePokemonScene());
  bool sawUnloaded = false;
  int frames = 0;
  // A frame runs before the state is read, so the loop cannot end on a Loaded left from before the
  // replay. `sawUnloaded` remembers a gap that may last a single frame.
  do {
    engine.frame(0.02f);
    EXPECT_FALSE(gameplay->activeSelf());
    sawUnloaded = sawUnloaded || !fightUp();
  } while (manager->State() != State::Loaded && ++frames < 20);
  EXPECT_TRUE(sawUnloaded) << "the old battle scene went away before the new one came";
  EXPECT_TRUE(fightUp());
  EXPECT_EQ(got.done, 1) << "a replay has no onDone";
  EXPECT_EQ(money.slowUpdates, 0) << "a replay is not a return";

  // The replay was given no callbacks, so the loss can be counted only if the manager kept those
  // of the first load.
  endWith(Manager::BATTLE_LOSE);
  stepUntil(State::None);
  EXPECT_EQ(got.lose, 1);
  EXPECT_EQ(got.win + got.none, 0);
  EXPECT_TRUE(gameplay->activeSelf());
}

TEST_F(HandOverTest, OneBattleAtATimeRefusesSecondLoadsAndRepeatedUnloads) {
  LogCapture log;
  EXPECT_FALSE(manager->UnloadAdditivePokemonScene()) << "nothing is loaded";
  EXPECT_FALSE(manager->ReloadAdditivePokemonScene());

  Outcomes second;
  // The refused caller has its own counters, so a refusal that still replaced the stored callbacks
  // would show up in `second` and be missing from `got`.
  auto secondLoad = [&] {
    return manager->LoadAdditivePokemonScene([&] { ++second.win; }, [&] { ++second.lose; }, [&] { ++second.none; },
                                             [&] { ++second.done; });
  };
  ASSERT_TRUE(load());
  EXPECT_FALSE(secondLoad()) << "while loading";
  stepUntil(State::Loaded);
  EXPECT_FALSE(secondLoad()) << "while loaded";
  manager->battleStatus = Manager::BATTLE_WIN;
  ASSERT_TRUE(manager->UnloadAdditivePokemonScene());
  EXPECT_FALSE(secondLoad()) << "while unloading";
  EXPECT_FALSE(manager->UnloadAdditivePokemonScene()) << "an unload already runs";
  EXPECT_FALSE(manager->ReloadAdditivePokemonScene());
  stepUntil(State::None);

  EXPECT_EQ(got.done, 1);
  EXPECT_EQ(got.win, 1) << "the first caller's callbacks were kept";
  EXPECT_EQ(second.done + second.win + second.lose + second.none, 0);
  EXPECT_EQ(money.slowUpdates, 1);
  int refusals = 0;
  for (const auto& t : log.warnings()) refusals += t.find("refused") != std::string::npos;
  // One warning for each refused call: unload and reload with nothing loaded (2), second loads
  // while loading, loaded and unloading (3), then unload and reload during the unload (2).
  EXPECT_EQ(refusals, 7);
  EXPECT_EQ(engine.scenes().loadedScenes().size(), 1u) << "only the main scene is left";
}

TEST_F(HandOverTest, ASecondManagerInALaterSceneLeavesTheFirstInCharge) {
  auto nest = std::make_shared<NestSO>();
  nest->trainerSO = std::make_shared<TrainerSO>();
  nest->trainerSO->arenaID = 3;
  manager->SetNestSO(nest);
  ASSERT_TRUE(load());
  stepUntil(State::Loaded);

  LogCapture log;
  auto& later = engine.world().create("Late Manager");
  // The warning must come from adding the component itself, before any frame. The frame after it
  // shows that whatever happens to the late manager leaves Instance(), the nest and the running
  // battle with the first one.
  later.addComponent<Manager>();
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "So destroy this instance : <Late Manager>!!"));
  engine.frame(0.02f);
  EXPECT_EQ(Manager::Instance(), manager);
  EXPECT_EQ(manager->currentNestSO, nest);
  EXPECT_EQ(manager->GetArenaIndex(), 3);

  endWith(Manager::BATTLE_WIN);
  stepUntil(State::None);
  EXPECT_EQ(got.win, 1);
}

// The arenas 4, 7 and 2 all differ, so an index left over from the previous opponent cannot pass
// for the new one.
TEST(SceneManagerOpponents, EachSetterKeepsOneOpponentAndTheArenaFollowsIt) {
  engine::Engine engine;
  auto& m = engine.world().create("m").addComponent<Manager>();
  auto nest = std::make_shared<NestSO>();
  nest->trainerSO = std::make_shared<TrainerSO>();
  nest->trainerSO->arenaID = 4;
  auto pet = std::make_shared<PetSO>();
  pet->arenaID = 7;
  auto trainer = std::make_shared<TrainerSO>();
  trainer->arenaID = 2;

  m.SetNestSO(nest);
  EXPECT_TRUE(m.IsTrainer());
  EXPECT_EQ(m.GetArenaIndex(), 4);
  m.SetPetSO(pet);
  EXPECT_FALSE(m.IsTrainer());
  EXPECT_EQ(m.currentNestSO, nullptr);
  EXPECT_EQ(m.GetArenaIndex(), 7);
  m.SetTrainer(trainer);
  EXPECT_EQ(m.currentPetSO, nullptr);
  // A trainer set directly does not count here: IsTrainer was true for the nest with a trainer,
  // yet is false now although the arena comes from a TrainerSO.
  EXPECT_FALSE(m.IsTrainer());
  EXPECT_EQ(m.GetArenaIndex(), 2);
  // PvP takes precedence over the opponent: the trainer with arena 2 is still set, yet the index
  // becomes -1.
  m.isPvpMode = true;
  EXPECT_EQ(m.GetArenaIndex(), -1);
}
