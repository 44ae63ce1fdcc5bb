// The bot that plays: its lane choice, what it reads off a built level, and how it
// plays a real runner through the touch field and the level flow (lines, restarts,
// quitting after its levels).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_service.h"
#include "game/core/object_pools.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/meta/ingame_hud.h"
#include "game/meta/lose_popup.h"
#include "game/runner/autoplay_bot.h"
#include "game/runner/bot_lane_planner.h"
#include "game/runner/bot_level_record.h"
#include "game/runner/bot_road_view.h"
#include "game/runner/bot_screen_name.h"
#include "game/meta/base_popup.h"
#include "game/runner/level_controller.h"
#include "game/runner/module_templates.h"
#include "game/runner/player_controller.h"
#include "game/runner/player_follow_path.h"
#include "game/runner/player_input.h"
#include "game/runner/runner_scene_setup.h"
#include "game/scenes/ui_build.h"
#include "runner_test_support.h"

using namespace petloom;
using engine::vec3;

namespace {

using Kind = BotFeature::Kind;

BotFeature item(float ahead, float x) { return {Kind::Pickup, ahead, x, 0.6f, 0.3f, 1.0f}; }
BotFeature block(float ahead, float x, float half = 1.4f) { return {Kind::Obstacle, ahead, x, half, 0.3f, -14.0f}; }
BotFeature gate(float ahead, float x, float value) { return {Kind::Gate, ahead, x, 1.9f, 0.3f, value}; }

// ---------------------------------------------------------------- the planner

struct PlanCase {
  const char* name;
  float from;
  std::vector<BotFeature> seen;
  float lo, hi;  // the lane it must head for
};

TEST(BotLanePlannerTest, HeadsForWhatPaysAndClearOfWhatHurts) {
  const PlanCase cases[] = {
      {"nothing ahead: the middle", 2.0f, {}, -0.01f, 0.01f},
      {"a row of food on the right", -2.0f, {item(12, 2), item(14.5f, 2), item(17, 2)}, 1.6f, 2.4f},
      {"a barrier on my half: the other half", -2.0f, {block(8, -2)}, 0.6f, 2.8f},
      {"food behind a barrier is not worth the hit", -2.0f, {block(10, -2), item(11, -2), item(13, -2)}, 0.5f, 2.8f},
      {"an unavoidable barrier: as far off it as it can get", -2.0f, {block(3, -2)}, -1.25f, -1.15f},
      {"cannot reach the far side in one unit of road", -2.8f, {item(1, 2.8f)}, -2.8f, -2.0f},
      {"split gate: the preferred kind", 2.0f, {gate(10, -2, 4.0f), gate(10, 2, -1.0f)}, -2.8f, -1.2f},
      {"a monster in the middle: either edge", 0.0f, {{Kind::Obstacle, 9, 0, 0.8f, 0.8f, -80.0f}}, -2.8f, 2.8f},
      {"a barrier on each half leaves the middle", 2.0f, {block(9, -2.6f, 1.2f), block(9, 2.6f, 1.2f)}, -0.2f, 0.2f},
      {"bad numbers are ignored", 1.0f, {{Kind::Pickup, NAN, 2, 0.6f, 0.3f, 1}, item(10, -2)}, -2.4f, -1.6f},
  };
  for (const PlanCase& c : cases) {
    BotLanePlanner planner;
    const float target = planner.Plan(c.from, c.seen);
    EXPECT_GE(target, c.lo) << c.name;
    EXPECT_LE(target, c.hi) << c.name;
    if (std::string(c.name).find("monster") != std::string::npos) {
      EXPECT_GT(std::fabs(target), 1.9f) << c.name;
    }
  }
}

// Around an obstacle and back: the path keeps clear of it at every station and
// still ends on the food behind it.
TEST(BotLanePlannerTest, PlansAroundAnObstacleToTheFoodBehindIt) {
  BotLanePlanner planner;
  const std::vector<BotFeature> seen = {block(10, 2), item(22, 2), item(24.5f, 2)};
  const float target = planner.Plan(2.0f, seen);
  EXPECT_LT(target, 2.0f - (0.8f + 1.4f) + 0.01f);
  ASSERT_GT(planner.StationCount(), 2);
  for (int i = 0; i < planner.StationCount(); ++i) {
    const float a = planner.StationAhead(i);
    const float x = planner.LaneX(planner.StationLane(i));
    if (a >= 10 - 0.3f - 0.9f && a <= 10 + 0.3f + 2.7f) {
      EXPECT_LT(x, 2.0f - 2.2f) << "station at " << a;
    }
    if (a > 21.5f) {
      EXPECT_NEAR(x, 2.0f, 0.45f) << "station at " << a;
    }
  }
  // Between two stations the chosen lanes never ask for more than the side speed allows.
  for (int i = 1; i < planner.StationCount(); ++i) {
    const float gap = planner.StationAhead(i) - planner.StationAhead(i - 1);
    const float dx = std::fabs(planner.LaneX(planner.StationLane(i)) - planner.LaneX(planner.StationLane(i - 1)));
    EXPECT_LE(dx, planner.settings.sideSpeed * gap / planner.settings.runSpeed + 1e-3f) << "station " << i;
  }
}

// ---------------------------------------------------------------- the line

TEST(BotLevelLineTest, PrintsTheFieldsInOrderWithNoClockValues) {
  BotLevelRecord r;
  r.level = 3;
  r.finished = true;
  r.frames = 578;
  r.items = 16;
  r.coins = 5;
  r.keys = 1;
  r.fed = 14;
  r.battles = 2;
  r.keysLeft = 4;
  r.money = 2147483647;
  EXPECT_EQ(FormatBotLevelLine(r),
            R"({"level": 3, "result": "finished", "frames": 578, "items": 16, "coins": 5, "keys": 1, "fed": 14, "battles": 2, "keys_left": 4, "money": 2147483647})");
  r.finished = false;
  r.frames = 0;
  r.coins = -2;
  EXPECT_EQ(FormatBotLevelLine(r),
            R"({"level": 3, "result": "lost", "frames": 0, "items": 16, "coins": -2, "keys": 1, "fed": 14, "battles": 2, "keys_left": 4, "money": 2147483647})");
}

// A level that will not end is told apart by its result and says where the bot was;
// names that carry quotes or control characters stay one valid JSON string.
TEST(BotLevelLineTest, StuckLineNamesSceneAndScreenAsJsonStrings) {
  BotLevelRecord r;
  r.level = 7;
  r.frames = 36000;
  r.keysLeft = 2;
  r.money = 410;
  struct Case {
    const char* scene;
    const char* screen;
    const char* line;
  };
  const Case cases[] = {
      {"GameplayScene", "land: ToFinish",
       R"({"level": 7, "result": "stuck", "frames": 36000, "scene": "GameplayScene", "screen": "land: ToFinish", "keys_left": 2, "money": 410})"},
      {"Fight-Scene", "a \"quoted\" \\ name\n",
       R"({"level": 7, "result": "stuck", "frames": 36000, "scene": "Fight-Scene", "screen": "a \"quoted\" \\ name\u000a", "keys_left": 2, "money": 410})"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatBotStuckLine(r, c.scene, c.screen), c.line) << c.screen;
}

// ---------------------------------------------------------------- a built level

DynamicObjectData at(DynamicObjectType t, vec3 pos) {
  DynamicObjectData d;
  d.dynamicObjectType = t;
  d.objectLocalPos = pos;
  return d;
}

std::shared_ptr<ModuleSO> module(std::vector<DynamicObjectData> items, StaticObject left = StaticObject::None,
                                 StaticObject right = StaticObject::None,
                                 StaticObjectFullRoad all = StaticObjectFullRoad::None,
                                 std::vector<MonsterOnRoadData> monsters = {}) {
  auto m = std::make_shared<ModuleSO>();
  m->id = "bot_test";
  m->hasDynamicObjectDatas = !items.empty();
  m->dynamicObjectDatas = std::move(items);
  m->staticObjectLeft1 = left;
  m->staticObjectRight1 = right;
  m->staticFullRoad1 = all;
  m->hasMonsterOnRoadDatas = !monsters.empty();
  m->monsterOnRoadDatas = std::move(monsters);
  return m;
}

class BotLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterModuleTemplates();
    runner_test::AddTestPools(w());
    auto& obj = w().create("LevelController");
    auto& holder = w().create("ModuleHolder", &obj);
    level = &obj.addComponent<LevelController>();
    level->platformNumberTarget = 6;
    level->playerSpawnOffsetPlatform = 0;
    level->moduleHolder.reset(&holder);
  }

  void build(std::vector<std::shared_ptr<ModuleSO>> modules) {
    auto l = std::make_shared<LevelSO>();
    l->id = "bot_level";
    for (auto& m : modules) l->moduleSOs.push_back(m);
    level->Init(l);
  }

  engine::World& w() { return world.w(); }

  runner_test::World world;
  LevelController* level = nullptr;
};

// What the view reports, in road coordinates, for each kind of thing a module holds.
TEST_F(BotLevelTest, ViewReadsItemsObstaclesGatesAndMonstersWhereTheyStand) {
  MonsterOnRoadData bat;
  bat.monsterLocalPos = vec3(1.0f, 0, 30.0f);
  build({module({at(DynamicObjectType::Meat, vec3(2, 0, 10)), at(DynamicObjectType::Money, vec3(-2, 0, 12)),
                 at(DynamicObjectType::Pillar, vec3(0, 0, 40))},
                StaticObject::Barrier, StaticObject::GateFood, StaticObjectFullRoad::None, {bat}),
         module({}, StaticObject::None, StaticObject::None, StaticObjectFullRoad::GateHealth)});
  auto& runnerObj = w().create("Runner");
  auto& follow = runnerObj.addComponent<PlayerFollowPath>();
  follow.Init(level->RunnerPaths(), [] {}, [] {}, 0.0f);
  follow.StartMoving();
  follow.MoveFollowPath(5.0f / follow.normalStep);  // 5 units in

  BotRoadView view;
  std::vector<BotFeature> seen;
  seen.reserve(64);
  view.Collect(*level, follow, 1.0f / 60.0f, seen);

  struct Want {
    const char* what;
    Kind kind;
    float ahead, x, value;
  } wants[] = {
      {"meat", Kind::Pickup, 5.0f, 2.0f, view.values.cartItem},
      {"coin", Kind::Pickup, 7.0f, -2.0f, view.values.coin},
      {"pillar", Kind::Obstacle, 35.0f, 0.0f, view.values.obstacle},
      {"bat", Kind::Obstacle, 25.0f, 1.0f, view.values.monster},
      {"barrier, left half", Kind::Obstacle, 17.5f, -2.0f, view.values.obstacle},
      {"food gate, right half", Kind::Gate, 17.5f, 2.0f, view.values.gate[0]},
  };
  for (const Want& want : wants) {
    int found = 0;
    for (const BotFeature& f : seen)
      if (f.kind == want.kind && std::fabs(f.ahead - want.ahead) < 0.6f && std::fabs(f.x - want.x) < 0.3f &&
          f.value == want.value)
        ++found;
    EXPECT_EQ(found, 1) << want.what;
  }
  // The whole-road gate leaves no choice and is not reported; nothing else is.
  EXPECT_EQ(seen.size(), std::size(wants));
  for (const BotFeature& f : seen)
    if (f.kind == Kind::Obstacle && f.value == view.values.obstacle && f.x < -1.0f) {
      EXPECT_GT(f.halfWidth, 1.0f) << "the barrier's width comes from its contact box";
    }

  // Gone from the road, gone from the view: a collected item and a dead monster.
  auto* items = level->Module(0)->dynamicObjectsController.get();
  items->poolItemList[0]->ReturnItemToPool();
  level->Module(0)->monsterOnRoadController->monsterOnRoadList[0]->gameObject().setActive(false);
  view.Collect(*level, follow, 1.0f / 60.0f, seen);
  EXPECT_EQ(seen.size(), std::size(wants) - 2);
  for (const BotFeature& f : seen) EXPECT_NE(f.value, view.values.monster);
}

// A moving obstacle: far off it blocks its whole sweep; close by, where it is heading.
TEST_F(BotLevelTest, MovingObstacleIsPredictedOnlyWhenClose) {
  build({module({}, StaticObject::Barrier, StaticObject::None)});
  auto& runnerObj = w().create("Runner");
  auto& follow = runnerObj.addComponent<PlayerFollowPath>();
  follow.Init(level->RunnerPaths(), [] {}, [] {}, 0.0f);
  follow.StartMoving();
  engine::GameObject* barrier = level->Module(0)->staticObjectPart1->staticGroupLeft.barrier.get();
  ASSERT_NE(barrier, nullptr);
  const vec3 home = barrier->transform().localPosition();

  BotRoadView view;
  std::vector<BotFeature> seen;
  seen.reserve(16);
  const float dt = 1.0f / 60.0f;
  auto step = [&](float dx) {
    barrier->transform().setLocalPosition(barrier->transform().localPosition() + vec3(dx, 0, 0));
    view.Collect(*level, follow, dt, seen);
    EXPECT_EQ(seen.size(), 1u);
  };
  step(0.0f);
  for (int i = 0; i < 10; ++i) step(0.1f);  // 6 units per second to the right, 1 unit in all
  ASSERT_EQ(seen.size(), 1u);
  const float sweepHalf = seen[0].halfWidth;
  EXPECT_NEAR(seen[0].x, -2.0f + 0.5f, 0.15f) << "far: the middle of its sweep";
  EXPECT_LT(seen[0].value, view.values.obstacle * 0.5f + 1e-3f);
  EXPECT_GT(seen[0].value, view.values.obstacle);

  // Run up to 6 units before it (0.3 s): now its speed says where it will be.
  follow.MoveFollowPath((22.5f - 6.0f) / follow.normalStep);
  step(0.1f);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].value, view.values.obstacle);
  EXPECT_LT(seen[0].halfWidth, sweepHalf);
  EXPECT_GT(seen[0].x, -2.0f + 1.1f + 0.3f) << "ahead of where it is now, in its direction";
  barrier->transform().setLocalPosition(home);
}

// ---------------------------------------------------------------- playing

struct FlowStub : EventListener<IngameEvent> {
  LevelController* level = nullptr;
  FlowStub() { AdvancedObserver::AddListener<IngameEvent>(this); }
  ~FlowStub() override { AdvancedObserver::RemoveListener<IngameEvent>(this); }
  void OnEvent(IngameEvent e) override {
    if (e.gameEventType == IngameEventType::StartGame) level->StartRun();
  }
};

class BotPlayTest : public BotLevelTest {
 protected:
  void SetUp() override {
    BotLevelTest::SetUp();
    engine::Application::resetQuit();
    ui = std::make_unique<engine::UI>(*world.engine);
    RunnerSetupOptions options;
    options.autoplay = true;
    setup = BuildRunner(w(), nullptr, nullptr, options);
    level->playerCartController.set(setup.player);
    setup.bot->output = [this](const std::string& line) { lines.push_back(line); };
    setup.bot->quitWhenDone = false;
    flow.level = level;
  }
  void TearDown() override { engine::Application::resetQuit(); }

  float xWhenPassing(float z, float runFor) {
    // Runs until the runner passes road distance z of the first module, returns its steering then.
    const int frames = static_cast<int>(runFor * 60.0f);
    for (int i = 0; i < frames; ++i) {
      world.engine->frame(1.0f / 60.0f);
      if (setup.runnerRoot->transform().position().z >= z) return setup.steeredHolder->transform().localPosition().x;
    }
    return NAN;
  }

  std::unique_ptr<engine::UI> ui;
  RunnerSetup setup;
  FlowStub flow;
  std::vector<std::string> lines;
};

// Through the real touch field: it starts the run, rides the food on the right,
// passes the barrier on the free half, and reports the level when the track ends.
TEST_F(BotPlayTest, SteersThroughTheTouchFieldAndReportsTheFinishedLevel) {
  // The runner starts three quarters into the first module.
  build({module({}), module({at(DynamicObjectType::Meat, vec3(2, 0, 12)), at(DynamicObjectType::Meat, vec3(2, 0, 15))}),
         module({}, StaticObject::None, StaticObject::Barrier)});
  setup.bot->levelsToPlay = 2;
  EXPECT_NEAR(xWhenPassing(45.0f + 13.5f, 4.0f), 2.0f, 0.35f) << "on the food";
  const float atBarrier = xWhenPassing(90.0f + 22.5f, 4.0f);
  EXPECT_LT(atBarrier, 2.0f - (0.8f + 1.82f)) << "clear of the barrier's box";
  EXPECT_TRUE(setup.bot->Holding());
  world.runFor(3.0f);
  EXPECT_TRUE(lines.empty()) << "a finished level waits for the land's claim";
  EXPECT_EQ(setup.bot->CurrentPhase(), AutoplayBot::Phase::AfterFinish);
  PreferencesManager::SetCoin(321);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"("money": 321})"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].rfind(R"({"level": 1, "result": "finished", "frames": )", 0), 0u) << lines[0];
  EXPECT_GT(setup.bot->LastRecord().frames, 60u * 5u);  // 101 units at 20 per second
  EXPECT_EQ(setup.bot->CurrentPhase(), AutoplayBot::Phase::Waiting);
  EXPECT_FALSE(engine::Application::quitRequested());
}

// After a loss with no lose screen in the scene it raises the restart itself, once,
// after its wait; the last level makes it stop and ask to quit.
TEST_F(BotPlayTest, RestartsAfterALossAndQuitsAfterItsLevels) {
  build({module({}), module({}), module({}), module({}), module({})});
  runner_test::EventCounter events;
  setup.bot->levelsToPlay = 2;
  setup.bot->quitWhenDone = true;
  world.runFor(1.5f);
  ASSERT_EQ(events.count(IngameEventType::StartGame), 1);
  PreferencesManager::SetCoin(PreferencesManager::Coin() + 7);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::LoseGame));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(R"({"level": 1, "result": "lost", )", 0), 0u) << lines[0];
  EXPECT_EQ(setup.bot->LastRecord().coins, 7);
  EXPECT_FALSE(setup.bot->Holding());
  world.runFor(setup.bot->lossRestartDelay - 0.2f);
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 0);
  world.runFor(0.4f);
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 1);
  world.runFor(1.0f);
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 1);
  EXPECT_FALSE(engine::Application::quitRequested());
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::LoseGame));  // not running: ignored
  EXPECT_EQ(lines.size(), 1u);

  // The next run (the stub flow does not rebuild; arm the start again) ends the bot's levels.
  setup.input->Init();
  world.runFor(1.0f);
  ASSERT_EQ(events.count(IngameEventType::StartGame), 2);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartEndgame));
  EXPECT_EQ(lines.size(), 1u);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(setup.bot->CurrentPhase(), AutoplayBot::Phase::Done);
  EXPECT_TRUE(engine::Application::quitRequested());
  setup.input->Init();
  world.runFor(2.0f);
  EXPECT_EQ(events.count(IngameEventType::StartGame), 2) << "done: no more presses";
}

// The last level is reported as itself, and a damaged negative key count does not
// turn the one key picked up into several.
TEST_F(BotPlayTest, ReportsTheTopLevelAndTheKeysActuallyGained) {
  build({module({}), module({}), module({})});
  PreferencesManager::SetLevel(INT_MAX);
  PreferencesManager::SetPlayerKey(-5);
  world.runFor(1.5f);
  Wallet::AddKeys(1);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::LoseGame));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(R"({"level": 2147483647, "result": "lost", )", 0), 0u) << lines[0];
  EXPECT_EQ(setup.bot->LastRecord().keys, 1);
}

// With a lose screen up, it presses the screen's restart button like a finger.
TEST_F(BotPlayTest, PressesTheLoseScreensRestartButton) {
  build({module({}), module({})});
  runner_test::EventCounter events;
  auto& canvas = ui::canvas(w(), "LoseCanvas", 50);
  auto& root = ui::fill(w(), canvas, "LosePopup");
  auto& backdrop = ui::image(root, ui::hex(0x000000, 0.0f), 0, true);
  auto& panel = ui::node(w(), root, "Panel", {0.5f, 0.5f}, {0, 0}, {800, 500});
  auto& buttonObj = ui::node(w(), panel, "Restart", {0.5f, 0.3f}, {0, 0}, {400, 150});
  ui::image(buttonObj, ui::hex(0x66bb6a), 30, true);
  auto& button = buttonObj.addComponent<engine::Button>();
  auto& popup = root.addComponent<LosePopup>();
  popup.WireRestartButton(button);
  popup.popupPanel.reset(&panel);
  popup.background.reset(&backdrop);
  root.setActive(false);
  canvas.addComponent<LosePopupOpener>().losePopup.reset(&popup);

  world.runFor(1.5f);
  ASSERT_EQ(events.count(IngameEventType::StartGame), 1);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::LoseGame));
  ASSERT_TRUE(popup.IsShown());
  world.runFor(setup.bot->lossRestartDelay + 0.5f);
  EXPECT_EQ(button.clickCount(), 1);
  EXPECT_TRUE(popup.RestartRaised());
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 1);
  EXPECT_EQ(setup.bot->CurrentPhase(), AutoplayBot::Phase::Waiting);
}

// A bot with nothing to press (no touch field) never starts its level: after its
// stuck time it prints one stuck line naming the scene and the popup on top, logs an
// error, writes the run's summary and asks to quit as failed; then it prints nothing more.
TEST_F(BotPlayTest, ALevelThatCannotEndIsReportedStuckWithItsScreen) {
  build({module({}), module({})});
  setup.bot->touchField.reset(nullptr);
  setup.bot->levelsToPlay = 3;
  setup.bot->quitWhenDone = true;
  setup.bot->stuckAfter = 5.0f;
  EXPECT_EQ(AutoplayBot().stuckAfter, 600.0f) << "ten minutes of game time by default";
  auto& canvas = ui::canvas(w(), "StuckCanvas", 50);
  auto& root = ui::fill(w(), canvas, "SettingsPopup");
  auto& panel = ui::node(w(), root, "Panel", {0.5f, 0.5f}, {0, 0}, {800, 500});
  auto& popup = root.addComponent<BasePopup>();
  popup.popupPanel.reset(&panel);
  popup.background.reset(&ui::image(root, ui::hex(0x000000, 0.0f), 0, true));
  popup.Show();

  engine::LogCapture log;
  world.runFor(4.5f);
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(engine::Application::quitRequested());
  world.runFor(1.0f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(R"({"level": 1, "result": "stuck", "frames": )", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(R"("screen": "SettingsPopup")"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(R"("scene": ")"), std::string::npos) << lines[0];
  EXPECT_EQ(setup.bot->StuckLevels(), 1);
  EXPECT_EQ(setup.bot->CurrentPhase(), AutoplayBot::Phase::Done);
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_TRUE(engine::Application::failed());
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "has not ended")) << "the error names the stuck level";
  world.runFor(10.0f);
  EXPECT_EQ(lines.size(), 1u) << "one report, then nothing";

  // Closed popup, bot still on the main screen: the screen is named by what the bot waits on.
  popup.Close();
  world.runFor(1.0f);
  EXPECT_EQ(TopPopupName(w()), "");
}

}  // namespace

// The bot keeps its plan only while the road ahead merely slides towards it: any
// feature new, gone, moved sideways or changed, an uneven slide, or reaching the
// plan's first station asks for a new plan.
TEST(BotPlanStands, OnlyARoadThatSlidesUnchangedKeepsThePlan) {
  using Kind = BotFeature::Kind;
  const std::vector<BotFeature> planned = {
      {Kind::Pickup, 6.0f, -1.0f, 0.5f, 0.3f, 1.0f},
      {Kind::Obstacle, 12.0f, 1.5f, 1.2f, 0.4f, -14.0f},
      {Kind::Gate, 20.0f, -1.9f, 1.9f, 0.3f, 4.0f},
  };
  auto slid = [&](float by) {
    std::vector<BotFeature> v = planned;
    for (BotFeature& f : v) f.ahead -= by;
    return v;
  };
  struct Case {
    const char* what;
    std::vector<BotFeature> now;
    float firstStation;
    bool stands;
  };
  std::vector<Case> cases = {
      {"slid 0.7 towards the runner", slid(0.7f), 5.0f, true},
      {"nothing moved", planned, 5.0f, true},
      {"first station reached", slid(4.6f), 5.0f, false},
      {"a pickup taken", {slid(0.7f)[1], slid(0.7f)[2]}, 5.0f, false},
      {"nothing seen", {}, 5.0f, false},
  };
  auto changed = [&](auto edit) {
    std::vector<BotFeature> v = slid(0.7f);
    edit(v);
    return v;
  };
  cases.push_back({"an obstacle moved sideways", changed([](auto& v) { v[1].x += 0.2f; }), 5.0f, false});
  cases.push_back({"a gate's value changed", changed([](auto& v) { v[2].value = -1.0f; }), 5.0f, false});
  cases.push_back({"one feature slid further", changed([](auto& v) { v[2].ahead -= 0.5f; }), 5.0f, false});
  cases.push_back({"a kind changed", changed([](auto& v) { v[0].kind = Kind::Obstacle; }), 5.0f, false});
  cases.push_back({"a new feature came into view", changed([](auto& v) { v.push_back(v[0]); }), 5.0f, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BotPlanStands(planned, c.now, c.firstStation), c.stands);
  }
}
