// The daily missions and the login reward: counting by kind, the reset on a later
// calendar day, claims that pay once, the seven-day week, the pet counts, the content
// check's named problems, and the daily screen with its service.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/fake_clock.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/scene/game_object.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/save_refusals.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/advanced_observer.h"
#include "game/data/mission_daily_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/meta/daily_autoplay.h"
#include "game/meta/daily_content_check.h"
#include "game/runner/autoplay_bot.h"
#include "game/meta/daily_progress.h"
#include "game/meta/daily_reward_days.h"
#include "game/meta/daily_rewards_service.h"
#include "game/meta/daily_screen.h"
#include "game/meta/daily_screen_build.h"
#include "tests/game/shop_test_support.h"
#include "tests/support/durable_recording_prefs.h"

using namespace petloom;
using PM = PreferencesManager;

namespace {

// Missions from JSON text, installed as the game's list.
MissionDailySO& InstallMissions(const std::string& list) {
  // The list is pasted in unquoted, so a caller may pass a JSON array or, for damaged content, a
  // quoted JSON string. The log is captured during the load so that expected complaints about bad
  // lists stay out of the test output. Ownership then moves into MissionDailySO, which is why each
  // test has to reset the instance when it ends.
  auto asset = std::make_unique<MissionDailySO>();
  engine::LogCapture quiet;
  asset->Load(engine::Json::parse("{\"jsonData\":" + list + "}"), "missions.json");
  MissionDailySO::SetInstance(std::move(asset));
  return MissionDailySO::Instance();
}

engine::DateTime UtcAt(int y, int mo, int d, int h, int mi) {
  // The result is dereferenced without a check, so callers must pass a real calendar date and
  // time.
  return *engine::DateTime::fromParts(y, mo, d, h, mi, 0, engine::DateTime::Kind::Utc);
}

std::string Mission(int id, const char* type, int request, const char* reward = "coin", int amount = 50) {
  // The kind and the reward are pasted in without escaping, so they must not hold quotes or
  // backslashes. The default reward of 50 coins is the 50 that the screen tests add to the balance
  // after a mission claim.
  return "{\"Id\":" + std::to_string(id) + ",\"Type\":\"" + type + "\",\"Request\":" + std::to_string(request) +
         ",\"Des\":\"d\",\"RewardType\":\"" + reward + "\",\"RewardAmount\":" + std::to_string(amount) + "}";
}

class DailyTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::setPrefs(&store); }
  void TearDown() override {
    MissionDailySO::ResetInstance();
    // The global pointer must be cleared here, because the store is a member of the fixture and is
    // destroyed after TearDown.
    engine::setPrefs(nullptr);
  }
  test_support::DurableRecordingPrefs store;
};

// ---- counting ----

struct CountCase {
  const char* name;
  const char* type;
  int count;
  std::vector<int> expected;  // counters of missions 3, 7, 9
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
class DailyCountCases : public DailyTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(DailyCountCases, OnlyTheExactKnownKindCounts) {
  const CountCase c = GetParam();
  // Missions 3 and 7 share a kind but ask for different amounts, so one update has to reach both.
  // Mission 9 differs by a single trailing letter, which a prefix comparison would count by
  // mistake.
  MissionDailySO& m = InstallMissions("[" + Mission(3, "BUY_MEAT", 2) + "," + Mission(7, "BUY_MEAT", 5) + "," +
                                      Mission(9, "BUY_MEATS", 1) + "]");
  ASSERT_EQ(m.missionDailies.size(), 3u);  // the unknown kind is kept
  m.UpdateMission(c.type, c.count);
  EXPECT_EQ((std::vector<int>{MissionDailySO::GetMission(3), MissionDailySO::GetMission(7),
                              MissionDailySO::GetMission(9)}),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DailyCountCases,
    ::testing::Values(CountCase{"BothMissionsOfTheKind", "BUY_MEAT", 1, {1, 1, 0}},
                      CountCase{"LowerCaseKindChangesNothing", "buy_meat", 1, {0, 0, 0}},
                      CountCase{"UnknownKindIsNeverCounted", "BUY_MEATS", 1, {0, 0, 0}},
                      CountCase{"AnotherKindChangesNothing", "BUY_FISH", 4, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTest, BadListsKeepWhatIsSafe) {
  // The argument is itself a quoted JSON string, so the outer document still parses and the broken
  // part is the text inside jsonData.
  EXPECT_TRUE(InstallMissions("\"[{\\\"Id\\\": 0,\"").missionDailies.empty()) << "text that is not JSON: no missions";
  MissionDailySO& dup = InstallMissions("[" + Mission(2, "WIN_LEVEL", 1) + "," + Mission(2, "BUY_FISH", 1) + "]");
  ASSERT_EQ(dup.missionDailies.size(), 1u);
  // The first entry with an Id wins. WIN_LEVEL moves counter 2 to 1, and BUY_FISH then finds no
  // mission because its entry was dropped. Had both entries stayed, the shared counter would read
  // 2.
  dup.UpdateMission("WIN_LEVEL", 1);
  dup.UpdateMission("BUY_FISH", 1);
  EXPECT_EQ(MissionDailySO::GetMission(2), 1) << "a second mission with the same Id never shares its counter";
}

// ---- the daily reset ----

struct ResetCase {
  const char* name;
  int storedDay;  // INT_MIN: never written
  int today;
  bool resets;
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }
class DailyResetCases : public DailyTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(DailyResetCases, ResetsOnlyOnALaterDay) {
  const ResetCase c = GetParam();
  MissionDailySO& m = InstallMissions("[" + Mission(0, "WIN_LEVEL", 3) + "]");
  if (c.storedDay != INT_MIN) PM::SetInt(PM::DAILY_MISSION_DAY, c.storedDay);
  // The mission starts finished, 3 of 3, and already claimed, so a reset has to show in both the
  // counter and the claimed flag, and a missing reset has to leave both untouched.
  MissionDailySO::SetMission(0, 3);
  PM::SetInt(PM::KeyWithId(PM::DAILY_MISSION_CLAIMED, 0), 1);
  EXPECT_EQ(EnsureMissionDay(m, c.today), c.resets);
  EXPECT_EQ(MissionDailySO::GetMission(0), c.resets ? 0 : 3);
  EXPECT_EQ(MissionClaimed(0), !c.resets);
  // INT_MIN is also the fallback of this read, so a key that was never written cannot be mistaken
  // for a stored day. With the clock moved back the stored day must stay 740000; taking over
  // 739999 would make the true day look like a later one and reset the list again.
  EXPECT_EQ(PM::GetInt(PM::DAILY_MISSION_DAY, INT_MIN), c.resets ? c.today : c.storedDay);
  EXPECT_FALSE(EnsureMissionDay(m, c.today)) << "a second check on the same day never resets again";
}

INSTANTIATE_TEST_SUITE_P(Days, DailyResetCases,
                         ::testing::Values(ResetCase{"FirstLaunch", INT_MIN, 740000, true},
                                           ResetCase{"SameDay", 740000, 740000, false},
                                           ResetCase{"NextDay", 740000, 740001, true},
                                           ResetCase{"ClockMovedBack", 740000, 739999, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTest, LocalDayTurnsAtLocalMidnight) {
  // The zone is two hours ahead of UTC. Advancing 22 hours gives 21:30 UTC, which is 23:30 local
  // on March 2nd, and one more hour gives 00:30 local on March 3rd. The UTC date changes in the
  // first step and not in the second, so counting UTC days would fail both expectations.
  engine::FakeClock clock(UtcAt(2026, 3, 1, 23, 30), engine::TimeSpan(0, 2, 0, 0));
  const int before = LocalDayNumber(clock);  // 01:30 local on March 2nd
  clock.advance(engine::TimeSpan(0, 22, 0, 0));
  EXPECT_EQ(LocalDayNumber(clock), before) << "23:30 local the same day";
  clock.advance(engine::TimeSpan(0, 1, 0, 0));
  EXPECT_EQ(LocalDayNumber(clock), before + 1);
}

// ---- claims ----

struct ClaimCase {
  const char* name;
  const char* reward;
  int progress;
  int taps;
  int coins;  // after, from 10
  int keys;   // after, from 1
};
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }
class DailyClaimCases : public DailyTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(DailyClaimCases, AFinishedMissionPaysOnceDurably) {
  const ClaimCase c = GetParam();
  MissionDailySO& m = InstallMissions("[" + Mission(4, "WATCH_ADS", 2, c.reward, 30) + "]");
  const int today = 740000;
  // The day is recorded before the progress is written. A claim checks the day as well, and with
  // no day stored it would take this for a first launch and set the counter back to 0.
  EnsureMissionDay(m, today);
  PM::SetCoin(10);
  PM::SetPlayerKey(1);
  MissionDailySO::SetMission(4, c.progress);
  for (int i = 0; i < c.taps; ++i) ClaimMission(m, m.missionDailies[0], today);
  EXPECT_EQ(PM::Coin(), c.coins);
  EXPECT_EQ(PM::PlayerKey(), c.keys);
  // This is worked out from the expected balances, not from what the claim returned, so a case
  // that should pay nothing must also leave the mission unclaimed.
  const bool paid = c.coins != 10 || c.keys != 1;
  EXPECT_EQ(MissionClaimed(4), paid);
  if (paid) {
    // The whole list is compared, so the currency has to be written durably before the claimed
    // flag, and a repeated tap that wrote anything durably would add entries and fail here.
    EXPECT_EQ(store.durableKeys, (std::vector<std::string>{std::string(c.reward) == "key" ? "player_key" : "coin",
                                                           "DAILY_MISSION_CLAIMED_4"}));
  }
}

// A paid claim adds 30 to one balance: 10 coins become 40, or 1 key becomes 31. Progress of 9 on a
// request of 2 still pays a single time, because the claimed flag decides and not the counter.
INSTANTIATE_TEST_SUITE_P(Claims, DailyClaimCases,
                         ::testing::Values(ClaimCase{"DoubleTapPaysOnce", "coin", 2, 2, 40, 1},
                                           ClaimCase{"ProgressBeyondRequestPaysOnce", "coin", 9, 3, 40, 1},
                                           ClaimCase{"KeysAreKeys", "key", 2, 2, 10, 31},
                                           ClaimCase{"UnfinishedPaysNothing", "coin", 1, 1, 10, 1},
                                           ClaimCase{"UnpayableRewardPaysNothing", "gem", 2, 1, 10, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTest, AClaimedMissionComesBackOnlyOnALaterDay) {
  MissionDailySO& m = InstallMissions("[" + Mission(1, "WIN_TRAINER", 1) + "]");
  EnsureMissionDay(m, 740000);
  m.UpdateMission("WIN_TRAINER", 1);
  ASSERT_TRUE(ClaimMission(m, m.missionDailies[0], 740000));
  // Counting goes on after the claim, so the counter alone would allow another payment. On the
  // earlier day the claimed flag still blocks it; on the later day the claim first resets the
  // list, and the progress is 0 of 1.
  m.UpdateMission("WIN_TRAINER", 1);
  EXPECT_FALSE(ClaimMission(m, m.missionDailies[0], 739999)) << "the clock moved back pays nothing";
  EXPECT_FALSE(ClaimMission(m, m.missionDailies[0], 740001)) << "the new day's list starts from 0";
  m.UpdateMission("WIN_TRAINER", 1);
  EXPECT_TRUE(ClaimMission(m, m.missionDailies[0], 740001));
  // Two payments of 50, one for each of the two days.
  EXPECT_EQ(PM::Coin(), 100);
}

// A claim whose durable write fails is not paid: it returns false, a second tap in the
// same session pays nothing, and after a restart the claim is offered again and pays
// once. Both claims, on the real store with its write refused.
TEST(DailyClaimsOnDisk, AClaimThatCannotBeSavedIsPaidOnceAfterARestart) {
  struct Case {
    const char* name;
    std::function<bool(MissionDailySO&)> claim;
  };
  const int today = 740000;
  DailyRewardDays week;
  // Each day pays the same 30 coins as the mission below, so one set of expected balances, 10
  // before and 40 after, fits both claims.
  for (int d = 1; d <= 7; ++d) week.days[static_cast<size_t>(d - 1)] = {"coin", 30};
  const std::vector<Case> cases = {
      {"mission", [&](MissionDailySO& m) { return ClaimMission(m, m.missionDailies[0], today); }},
      {"login reward", [&](MissionDailySO&) { return ClaimLoginReward(week, today); }},
  };
  // The process id keeps test processes that run side by side from sharing a database file.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("petloom-dailyclaims-" + std::to_string(::getpid()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    MissionDailySO& m = InstallMissions("[" + Mission(4, "WATCH_ADS", 2, "coin", 30) + "]");
    // Acts as a new start of the game: the old store is detached, then the same file is opened
    // again. The caller must keep the returned pointer for the whole block, since setPrefs
    // receives just a raw pointer.
    auto restart = [&] {
      engine::setPrefs(nullptr);
      auto store = engine::openSqlitePrefs(dir / "prefs.sqlite");
      engine::setPrefs(store.get());
      return store;
    };
    {
      auto store = restart();
      EnsureMissionDay(m, today);
      PM::SetCoin(10);
      MissionDailySO::SetMission(4, 2);
      // Writes are refused only from here on, after the 10 coins and the finished mission are set,
      // because the next start expects to find both on disk.
      engine::setSqliteFailureHook([](engine::SqliteStep s) { return s == engine::SqliteStep::Write; });
      engine::LogCapture log;
      EXPECT_FALSE(c.claim(m)) << "not shown as paid";
      EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "claimed again at the next start") ||
                  log.contains(engine::LogLevel::Error, "cannot be saved"));
      // The balance is read instead of assumed. What it shows after the failed save is left open;
      // the rule is that the second tap must not change it.
      const int coins = PM::Coin();
      EXPECT_FALSE(c.claim(m)) << "a second tap";
      EXPECT_EQ(PM::Coin(), coins) << "nothing paid twice in the session";
      // The hook is not tied to one store, so it has to be lifted before the next start, where the
      // same claim must be able to save.
      engine::setSqliteFailureHook(nullptr);
    }
    {
      auto store = restart();
      EXPECT_EQ(PM::Coin(), 10) << "nothing of the failed claim is on disk";
      EXPECT_TRUE(c.claim(m)) << "offered again";
      EXPECT_FALSE(c.claim(m));
      EXPECT_EQ(PM::Coin(), 40);
    }
    {
      auto store = restart();
      EXPECT_EQ(PM::Coin(), 40) << "paid once, and kept";
      EXPECT_FALSE(c.claim(m));
    }
    engine::setPrefs(nullptr);
    // A refused save leaves state outside the store, so it is cleared here to let the second claim
    // start as the first one did.
    engine::saving::resetRefusals();
    MissionDailySO::ResetInstance();
  }
  std::filesystem::remove_all(dir);
}

// ---- the login reward ----

struct AnalyticsLines {
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("petloom_daily_" + std::to_string(::getpid()) + ".jsonl");
  // The trace must be open before the code under test reports anything, so this object is created
  // ahead of the steps. Its destructor closes the trace before removing the file.
  AnalyticsLines() { engine::Trace::open(file); }
  ~AnalyticsLines() {
    engine::Trace::close();
    std::filesystem::remove(file);
  }
  std::vector<std::string> names() const {
    // Lines may still be buffered, so they are flushed before the file is read back.
    engine::Trace::flush();
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      // With exceptions turned off, a line that does not parse gives a discarded value. That is
      // not an object, so the check below skips it.
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("kind", "") == "analytics") out.push_back(j.value("name", ""));
    }
    return out;
  }
};

TEST_F(DailyTest, TheWeekPaysOncePerDayAndStartsOverAfterDaySeven) {
  struct Step {
    int today;
    bool pays;
    int day;  // the day of the seven shown after the step
  };
  // Day 102 is missed on purpose: the week goes on with its third day at 103 and does not start
  // over. On day 99 nothing is paid and the shown day stays 2. After the seventh day at 107, day
  // 108 pays the first again.
  const std::vector<Step> steps = {
      {100, true, 1}, {100, false, 1}, {101, true, 2}, {99, false, 2},  // clock moved back
      {103, true, 3}, {104, true, 4},  {105, true, 5}, {106, true, 6},
      {107, true, 7}, {108, true, 1},  {108, false, 1}};
  DailyRewardDays week;
  // Day d pays d coins, so paying the wrong day changes the total. The eight paying steps add up
  // to 1+2+3+4+5+6+7+1 = 29.
  for (int d = 1; d <= 7; ++d) week.days[static_cast<size_t>(d - 1)] = {"coin", d};
  AnalyticsLines lines;
  int expectedCoins = 0;
  for (const Step& s : steps) {
    // The day due has to be read before the claim, because the claim moves the record on. For a
    // step that pays nothing the value is not used.
    const int dayPaid = LoginReward(s.today).todayDay;
    EXPECT_EQ(ClaimLoginReward(week, s.today), s.pays) << "day " << s.today;
    if (s.pays) expectedCoins += dayPaid;
    EXPECT_EQ(LoginReward(s.today).todayDay, s.day) << "day " << s.today;
    EXPECT_FALSE(LoginReward(s.today).claimable);
  }
  EXPECT_EQ(PM::Coin(), expectedCoins);
  // Eight claims pay but four events are expected: days 1, 3 and 7 are reported and the days
  // between are not. The last entry is the first day of the second week.
  EXPECT_EQ(lines.names(), (std::vector<std::string>{"claim_daily_reward_day_1", "claim_daily_reward_day_3",
                                                     "claim_daily_reward_day_7", "claim_daily_reward_day_1"}));
}

TEST_F(DailyTest, ADamagedLoginRecordStartsTheWeekAgain) {
  // The record packs the calendar day times 8 plus the day of the week of rewards, so 800 reads as
  // day 100 with reward day 0. Valid remainders are 1 to 7.
  PM::SetInt(PM::DAILY_REWARD_DAY, 100 * 8 + 0);  // no day of the seven
  engine::LogCapture log;
  EXPECT_EQ(LoginReward(101).todayDay, 1);
  EXPECT_TRUE(LoginReward(101).claimable);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "DAILY_REWARD_DAY"));
}

// ---- pets ----

class DailyPetsTest : public shop_test::ShopFixture {};

TEST_F(DailyPetsTest, PetCountsAreSetNotAdded) {
  MissionDailySO& m = InstallMissions("[" + Mission(5, "HAS_PET", 4) + "," + Mission(8, "HAS_PET3", 1) + "]");
  // Starters 0..2 are owned; pet 3 at level 3.
  OwnPets({3});
  cfg().Pet(3)->SetCurrentLevelPet(3);
  cfg().Pet(1)->SetCurrentLevelPet(2);
  // The counts are applied twice on purpose. Three starters and pet 3 make 4 pets, one of them at
  // level 3; adding instead of setting would leave 8 and 2.
  for (int i = 0; i < 2; ++i) SetPetMissions(m, CountOwnedPets(cfg()));
  EXPECT_EQ(MissionDailySO::GetMission(5), 4);
  EXPECT_EQ(MissionDailySO::GetMission(8), 1);
  cfg().Pet(1)->SetCurrentLevelPet(3);
  SetPetMissions(m, CountOwnedPets(cfg()));
  EXPECT_EQ(MissionDailySO::GetMission(8), 2);
  // This fixture has no TearDown of its own that drops the missions, so the test does it.
  MissionDailySO::ResetInstance();
}

// ---- the content check ----

TEST(DailyContentCheck, NamesEachProblemOfTheList) {
  const auto dir = std::filesystem::temp_directory_path() / ("petloom_daily_check_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "config");
  std::filesystem::create_directories(dir / "captions");
  // Each entry after the first breaks one rule, and the last breaks two: a kind that nothing
  // advances and an amount of 0. The messages name the position in the list and not the Id, so the
  // entry at position 1 is the one that repeats Id 0.
  std::ofstream(dir / "config" / "MissionDailySO.json")
      << "{\"jsonData\":[" + Mission(0, "WIN_LEVEL", 1) + "," + Mission(0, "BUY_FISH", 1) + "," +
             Mission(1, "win_level", 1) + "," + Mission(2, "PLAY_TIME", 0) + "," + Mission(3, "WATCH_ADS", 1, "gem") +
             "," + Mission(4, "X3_ATTACK", 1, "coin", 0) + "]}";
  // Every Id in the list gets a caption file, so captions add nothing to the expected problems.
  // Each temporary stream closes its file at the end of the statement, before the check reads the
  // folder.
  for (int id : {0, 1, 2, 3, 4}) std::ofstream(dir / "captions" / ("daily_mission_" + std::to_string(id) + ".json")) << "{}";
  std::ofstream(dir / "config" / "daily_rewards.json") << R"({"days": [{"RewardType": "coin", "RewardAmount": 5}]})";
  std::vector<std::string> out;
  // X3_ATTACK is left out here, which makes it a known kind that nothing advances. That is a
  // different problem from the unknown lower-case win_level.
  const std::string_view advanced[] = {"WIN_LEVEL", "BUY_FISH", "WATCH_ADS", "PLAY_TIME"};
  CheckDailyContent(dir, out, advanced);
  const std::string m = "config/MissionDailySO.json /jsonData/";
  // The order is part of the expectation: the reward week comes first, then the missions by
  // position, and for position 5 the kind before the amount.
  EXPECT_EQ(out, (std::vector<std::string>{
                     "config/daily_rewards.json /days: must list exactly 7 days; using the built-in week",
                     m + "1: Id 0 is listed before; each mission needs its own Id",
                     m + "2: unknown kind \"win_level\"",
                     m + "3: Request 0 is below 1",
                     m + "4: RewardType \"gem\" cannot be paid (coin or key)",
                     m + "5: nothing in the game advances kind \"X3_ATTACK\"",
                     m + "5: RewardAmount 0 is below 1",
                 }));
  std::filesystem::remove_all(dir);
}

TEST(DailyContentCheck, TheShippedContentIsClean) {
  std::vector<std::string> out;
  CheckDailyContent(assetsDir(), out);
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(out.empty()) << out.front();
}

// ---- the screen and its service ----

class DailyScreenTest : public shop_test::ShopFixture {
 protected:
  engine::FakeClock clock{UtcAt(2026, 5, 4, 9, 0)};
  DailyScreens daily;
  engine::GameObject* dot = nullptr;

  void Build(const std::string& list) {
    InstallMissions(list);
    dot = &world.w().create("Dot");
    daily = BuildDailyScreens(world.w(), nullptr);
    // The service keeps working with the dot and the clock after this call, so both belong to the
    // fixture or its world and last for the whole test. The short run afterwards gives the new
    // objects their first frames.
    daily.service->Connect({dot, &clock, nullptr});
    run(0.05f);
  }
  void TearDown() override {
    MissionDailySO::ResetInstance();
    ShopFixture::TearDown();
  }
};

TEST_F(DailyScreenTest, ClaimButtonsPayOnceAndTheDotFollows) {
  Build("[" + Mission(0, "WIN_LEVEL", 1) + "," + Mission(1, "BUY_MEAT", 2) + "]");
  EXPECT_TRUE(dot->activeSelf()) << "today's login reward waits";
  DailyScreen& s = *daily.screen;
  s.Show();
  ASSERT_EQ(s.RowCount(), 2);
  ASSERT_TRUE(s.ClaimDayShown());
  EXPECT_TRUE(s.Day(0).today->activeSelf());
  const int coins = PM::Coin();
  s.ClaimDayButton()->click();
  s.ClaimDayButton()->click();
  // Day here counts from 1, while Day on the screen counts from 0, so the screen's Day(0) shows
  // the reward of Day(1). Two clicks must add that amount once.
  EXPECT_EQ(PM::Coin(), coins + ShippedDailyRewardDays().Day(1).RewardAmount);
  EXPECT_FALSE(s.ClaimDayShown());
  EXPECT_TRUE(s.Day(0).claimed->activeSelf());
  EXPECT_FALSE(s.ClaimMissionShown(0));
  EXPECT_EQ(s.Row(0).progress->text, "0 / 1");

  // The mission is advanced through the game's own event and not by calling UpdateMission, so this
  // also covers the link from StartEndgame to WIN_LEVEL.
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartEndgame));
  s.Refresh();
  ASSERT_TRUE(s.ClaimMissionShown(0));
  EXPECT_EQ(s.Row(0).progress->text, "1 / 1");
  s.Row(0).claim->click();
  s.Row(0).claim->click();
  EXPECT_EQ(PM::Coin(), coins + ShippedDailyRewardDays().Day(1).RewardAmount + 50);
  EXPECT_TRUE(s.Row(0).claimed->activeSelf());
  // The dot is given a little over a second to follow. The second mission stands at 0 of 2, so it
  // does not keep the dot lit.
  run(1.1f);
  EXPECT_FALSE(dot->activeSelf()) << "nothing is left to claim";

  clock.advance(engine::TimeSpan(1, 0, 0, 0));
  run(1.1f);
  EXPECT_TRUE(dot->activeSelf()) << "a new day brings a new login reward";
  s.Refresh();
  EXPECT_TRUE(s.Day(1).today->activeSelf());
  EXPECT_EQ(s.Row(0).progress->text, "0 / 1") << "and a fresh list";
}

TEST_F(DailyScreenTest, PlayTimeCountsWholeMinutesAcrossFrames) {
  Build("[" + Mission(6, "PLAY_TIME", 5) + "]");
  // 125 seconds are two whole minutes with 5 seconds left over. After the restart, 55 more seconds
  // complete the third minute; a restart that dropped the 5 seconds would leave the count at 2.
  run(125.0f);
  EXPECT_EQ(MissionDailySO::GetMission(6), 2);
  EXPECT_NEAR(daily.service->PlaySeconds(), 5.0f, 0.2f);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
  run(55.0f);
  EXPECT_EQ(MissionDailySO::GetMission(6), 3) << "a restart keeps the part of a minute played";
}

TEST_F(DailyScreenTest, TheBotClaimsOncePerVisitAndKeepsTheHoldBeforeIt) {
  Build("[" + Mission(0, "WIN_LEVEL", 1) + "," + Mission(1, "WATCH_ADS", 1) + "]");
  auto& botObject = world.w().create("AutoplayBot");
  botObject.setActive(false);  // only its start hook is used here
  AutoplayBot& bot = botObject.addComponent<AutoplayBot>();
  int held = 0;
  bot.holdBeforeStart = [&held] { return ++held == 1; };  // what was connected before: holds once
  auto& claimer = world.w().create("DailyAutoplay").addComponent<DailyAutoplay>();
  // Connect must come after the earlier hold is set, because it puts the claiming in front of that
  // hold and keeps its answer. The first call therefore still returns true and the second false.
  claimer.Connect(*daily.screen, bot);
  MissionDailySO::Instance().UpdateMission("WIN_LEVEL", 1);
  const int coins = PM::Coin();
  EXPECT_TRUE(bot.holdBeforeStart()) << "the earlier hold still decides";
  EXPECT_EQ(claimer.Claims(), 2) << "today's reward and the finished mission";
  EXPECT_EQ(PM::Coin(), coins + ShippedDailyRewardDays().Day(1).RewardAmount + 50);
  EXPECT_FALSE(daily.screen->gameObject().activeSelf()) << "back on the main screen";
  MissionDailySO::Instance().UpdateMission("WATCH_ADS", 1);
  EXPECT_FALSE(bot.holdBeforeStart());
  EXPECT_EQ(claimer.Claims(), 2) << "the same visit claims nothing more";
  // StartGame ends the visit. Without it, the next call would claim nothing, as the one before it
  // did, although WATCH_ADS is already finished.
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  bot.holdBeforeStart();
  EXPECT_EQ(claimer.Claims(), 3) << "the next visit claims what was finished meanwhile";
}

}  // namespace
