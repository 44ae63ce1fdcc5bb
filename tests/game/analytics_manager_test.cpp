// The analytics manager's start-up: the platform check, the remote configuration file and
// what each fetch outcome logs, the switches' readers, and the level events of the flow as
// they land in the outbox.
#include <gtest/gtest.h>

#include <fstream>
#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/core/gameplay_controller.h"
#include "game/data/preferences_manager.h"
#include "game/meta/review_switch.h"
#include "game/services/analytics_manager.h"
#include "tests/game/analytics_test_support.h"

using namespace petloom;
using analytics_test::TempFolder;

namespace {

// A source that answers only when the test says so (or never).
struct ScriptedSource : RemoteConfigSource {
  std::function<void(RemoteFetch)> pending;
  int fetches = 0;
  void FetchAndActivate(std::function<void(RemoteFetch)> done) override {
    ++fetches;
    pending = std::move(done);
  }
};

struct ManagerTest : ::testing::Test {
  engine::MemoryPrefs store;
  engine::Engine engine;
  TempFolder folder;
  AnalyticsManager* manager = nullptr;

  void SetUp() override { engine::setPrefs(&store); }
  void TearDown() override {
    engine::setPrefs(nullptr);
    AnalyticsPlatform::Close();
  }

  void remoteFile(const std::string& text) { std::ofstream(folder.path / LocalRemoteConfig::kFileName) << text; }
  // Builds the manager on `dir` (the test's folder by default) and runs frames until
  // `done` holds, for at most two seconds of real time.
  void start(std::shared_ptr<RemoteConfigSource> source = nullptr, std::filesystem::path dir = {}) {
    auto& o = engine.world().create("AnalyticsManager");
    o.setActive(false);
    manager = &o.addComponent<AnalyticsManager>();
    manager->Connect({dir.empty() ? folder.path : dir, std::move(source)});
    o.setActive(true);
  }
  void frameUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) {
      engine.frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
  }
};

std::vector<std::string> fetchLines(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& l : log.lines())
    if (l.text.rfind("Fetch", 0) == 0 || l.text.rfind("Remote data", 0) == 0 || l.text.rfind("Latest", 0) == 0)
      out.push_back(l.text.rfind("Remote data loaded and ready (last fetch time ", 0) == 0 ? "Remote data loaded"
                                                                                            : l.text);
  return out;
}

}  // namespace

// The file in the data folder decides the switches; a file that is not JSON or has values
// of the wrong type leaves the defaults (per switch) with a warning.
TEST_F(ManagerTest, TheRemoteFileSetsTheSwitchesAndBadFilesKeepTheDefaults) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    bool showOpenAds;
    bool inappReview;
    int warnings;
    std::vector<std::string> lines;
  };
  const std::vector<std::string> ok = {"Fetch completed successfully!", "Remote data loaded"};
  const std::vector<std::string> error = {"Fetch encountered an error.", "Fetch failed for unknown reason"};
  const Case cases[] = {
      {"no file", nullptr, true, false, 0, ok},
      {"both switches", R"({"show_open_ads": false, "in_app_review": true})", false, true, 0, ok},
      {"one switch", R"({"in_app_review": true, "other": 3})", true, true, 0, ok},
      {"wrong types", R"({"show_open_ads": "no", "in_app_review": 1})", true, false, 2, ok},
      {"one of each", R"({"show_open_ads": false, "in_app_review": "yes"})", false, false, 1, ok},
      {"not JSON", R"({"show_open_ads": false,)", true, false, 1, error},
      {"not an object", R"([false, true])", true, false, 1, error},
      {"too long", nullptr, true, false, 1, error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder.path / LocalRemoteConfig::kFileName);
    if (c.file) remoteFile(c.file);
    if (std::string(c.name) == "too long")
      remoteFile("{\"show_open_ads\": false, \"pad\": \"" + std::string(LocalRemoteConfig::kMaxFileBytes, 'x') + "\"}");
    engine::LogCapture log;
    start();
    frameUntil([&] { return fetchLines(log).size() >= 2; });
    EXPECT_EQ(fetchLines(log), c.lines);
    EXPECT_EQ(manager->dependencyStatus, AnalyticsPlatform::Status::Available);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Analytics: the event outboxes are ready"));
    EXPECT_EQ(manager->showOpenAds, c.showOpenAds);
    EXPECT_EQ(manager->inappReview, c.inappReview);
    EXPECT_EQ(InAppReviewSwitch(), c.inappReview) << "the rate popup reads the manager's switch";
    EXPECT_EQ(static_cast<int>(log.warnings().size()), c.warnings) << testing::PrintToString(log.warnings());
    engine.world().destroy(manager->gameObject());
    frames(1);
    EXPECT_EQ(AnalyticsManager::Instance(), nullptr);
  }
  EXPECT_FALSE(InAppReviewSwitch()) << "no manager: the switch's creation value";
}

// Each outcome of a fetch logs its lines; only a success changes the switches, and a
// fetch that never completes leaves the defaults for good.
TEST_F(ManagerTest, EachFetchOutcomeLogsItsLinesAndOnlyASuccessTakesTheValues) {
  using T = RemoteFetch::Task;
  using S = RemoteFetch::Status;
  using R = RemoteFetch::FailureReason;
  struct Case {
    const char* name;
    bool answers;
    T task;
    S status;
    R reason;
    std::vector<std::string> lines;
    bool showOpenAds;
  };
  const Case cases[] = {
      {"never completes", false, T::Completed, S::Success, R::None, {}, true},
      {"success", true, T::Completed, S::Success, R::None, {"Fetch completed successfully!", "Remote data loaded"}, false},
      {"canceled", true, T::Canceled, S::Failure, R::None, {"Fetch canceled."}, true},
      {"throttled", true, T::Faulted, S::Failure, R::Throttled,
       {"Fetch encountered an error.", "Fetch throttled until 2026-12-25T05:00:00Z"}, true},
      {"failed", true, T::Faulted, S::Failure, R::Error,
       {"Fetch encountered an error.", "Fetch failed for unknown reason"}, true},
      {"pending", true, T::Completed, S::Pending, R::None,
       {"Fetch completed successfully!", "Latest Fetch call still pending."}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = std::make_shared<ScriptedSource>();
    engine::LogCapture log;
    start(source);
    frameUntil([&] { return source->fetches > 0; });
    ASSERT_EQ(source->fetches, 1);
    if (c.answers) {
      RemoteFetch f;
      f.task = c.task;
      f.lastFetchStatus = c.status;
      f.lastFailureReason = c.reason;
      f.throttledEndTime = "2026-12-25T05:00:00Z";
      f.values.showOpenAds = false;
      f.values.inAppReview = true;
      source->pending(f);
    }
    frames(30);
    EXPECT_EQ(fetchLines(log), c.lines);
    EXPECT_EQ(manager->showOpenAds, c.showOpenAds);
    EXPECT_EQ(manager->inappReview, !c.showOpenAds);
    EXPECT_EQ(InAppReviewSwitch(), !c.showOpenAds);
    engine.world().destroy(manager->gameObject());
    frames(1);
  }
}

// A folder that cannot hold the outboxes: the error line, no fetch, the defaults; events
// are still accepted without harm.
TEST_F(ManagerTest, AnUnusablePlatformLogsTheErrorAndKeepsTheDefaults) {
  std::ofstream(folder.path / "not_a_folder") << "x";
  auto source = std::make_shared<ScriptedSource>();
  engine::LogCapture log;
  start(source, folder.path / "not_a_folder");
  frameUntil([&] { return !log.errors().empty(); });
  EXPECT_EQ(log.errors(), std::vector<std::string>{"Analytics: the event outboxes cannot be used: NoDataFolder"});
  EXPECT_EQ(manager->dependencyStatus, AnalyticsPlatform::Status::NoDataFolder);
  EXPECT_EQ(source->fetches, 0);
  AnalyticsManager::PushEventWheelAds();
  AnalyticsPlatform::Flush();
  EXPECT_TRUE(manager->showOpenAds);
  EXPECT_FALSE(manager->inappReview);
}

// The level events carry the stored level index: 0 on the first run, 1 after one level
// was finished; milestones go to both outboxes.
TEST_F(ManagerTest, LevelEventsCarryTheStoredLevelIndex) {
  struct Stage {
    IngameEventType event;
    float seconds;  // run after it
  };
  analytics_test::OpenPlatform platform;
  AdvancedObserver::ClearAllForTests();
  auto& flow = engine.world().create("Flow");
  flow.addComponent<GameplayController>();
  frames(1);
  const Stage stages[] = {{IngameEventType::StartGame, 0},     {IngameEventType::StartEndgame, 1.2f},
                          {IngameEventType::RestartGame, 0.5f}, {IngameEventType::StartGame, 0},
                          {IngameEventType::LoseGame, 0},       {IngameEventType::RestartGame, 0.5f},
                          {IngameEventType::StartGame, 0},      {IngameEventType::StartEndgame, 1.2f}};
  for (const Stage& s : stages) {
    AdvancedObserver::TriggerEvent(IngameEvent(s.event));
    frames(static_cast<int>(s.seconds * 60));
  }
  EXPECT_EQ(platform.analytics(), (std::vector<std::string>{"start_level_0", "start_level_1", "lost_level_1",
                                                            "start_level_1", "af_pass_level_2"}));
  EXPECT_EQ(platform.attribution(), std::vector<std::string>{"af_pass_level_2"});
  EXPECT_EQ(PreferencesManager::Level(), 2);
}

// An orderly end of the process (a quit, the window closed, the end of a headless run)
// takes the manager down with the runtime: every event pushed just before is in the
// outbox file then, none left in the ring.
TEST(AnalyticsShutdown, EventsPushedBeforeAnOrderlyShutdownAreAllInTheOutbox) {
  engine::MemoryPrefs store;
  engine::setPrefs(&store);
  TempFolder folder;
  constexpr int kEvents = 300;  // fewer than half the ring: nothing would write them early
  {
    engine::Options o;
    o.headless = true;
    engine::Runtime runtime(o);
    auto& object = runtime.engine().world().create("AnalyticsManager");
    object.setActive(false);
    object.addComponent<AnalyticsManager>().Connect({folder.path, std::make_shared<ScriptedSource>()});
    object.setActive(true);
    runtime.engine().frame(1.0f / 60.0f);
    for (int i = 0; i < kEvents; ++i) AnalyticsManager::PushEventLevelStart(i);
    AnalyticsManager::PushEventMoneyIncome(340);
  }
  const std::vector<std::string> lines =
      analytics_test::Describe(analytics_test::ReadLines(folder.path / AnalyticsPlatform::kAnalyticsOutboxFile));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kEvents + 1));
  EXPECT_EQ(lines.front(), "start_level_0");
  EXPECT_EQ(lines[kEvents - 1], "start_level_" + std::to_string(kEvents - 1));
  EXPECT_EQ(lines.back(), "money_income money=340");
  engine::setPrefs(nullptr);
}

// Going to the background asks the outboxes to write at once, well before the writer's
// own next round: a process ended in the background keeps what was pushed before.
TEST_F(ManagerTest, GoingToTheBackgroundWritesTheRingWithoutWaitingForTheWriter) {
  start(std::make_shared<ScriptedSource>());
  frames(1);
  const auto file = folder.path / AnalyticsPlatform::kAnalyticsOutboxFile;
  AnalyticsPlatform::Flush();  // the writer's round starts afresh now
  AnalyticsManager::PushEventWheelAds();
  AnalyticsManager::PushEventBuy3Key();
  engine.setPaused(true);
  const auto asked = std::chrono::steady_clock::now();
  while (analytics_test::ReadLines(file).size() < 2 &&
         std::chrono::steady_clock::now() - asked < std::chrono::milliseconds(AnalyticsOutbox::kWriteIntervalMs / 2))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(analytics_test::Describe(analytics_test::ReadLines(file)),
            (std::vector<std::string>{"wheel_ads", "rw_buy_3_key"}));
  engine.setPaused(false);
}
