// The device clock moved by whole days, forward and back, while an egg waits to hatch,
// while the sale offer runs, and around the login reward and the daily missions: every
// remaining time stays between zero and its full length, a backward move never opens
// a day that was claimed, and a forward move pays at most one claim per new day.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/fake_clock.h"
#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "engine/storage/memory_prefs.h"
#include "game/data/mission_daily_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/meta/daily_progress.h"
#include "game/meta/daily_reward_days.h"
#include "game/services/sale_offer_clock.h"

using namespace petloom;
using engine::DateTime;
using engine::TimeSpan;
using PM = PreferencesManager;
namespace fs = std::filesystem;

namespace {

const TimeSpan kDays3(3, 0, 0, 0);
const TimeSpan kHour(1, 0, 0);

class ClockChange : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("petloom-clockchange-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    engine::files::setDataDir(dir_);
    engine::setPrefs(&prefs_);
    engine::setDeviceClock(&clock_);
  }
  void TearDown() override {
    engine::setDeviceClock(nullptr);
    engine::setPrefs(nullptr);
    MissionDailySO::ResetInstance();
    engine::files::setDataDir({});
    fs::remove_all(dir_);
  }
  fs::path dir_;
  engine::MemoryPrefs prefs_;
  // 23:30 local, so a move of whole days keeps the hour and a move of one hour turns the day.
  engine::FakeClock clock_{*DateTime::fromParts(2026, 3, 10, 21, 30, 0, DateTime::Kind::Utc), TimeSpan(2, 0, 0)};
};

// ---- eggs ----

// A nest pet whose egg takes two hours.
PetSO EggPet() {
  PetSO p;
  p.petID = 9;
  p.petData.levelUpRequired = {{{{CartItemType::Meat, 5}}}};
  p.eggData.timeOpenEggHour = 2;
  return p;
}

struct EggCase {
  const char* name;
  std::vector<TimeSpan> moves;  // each followed by a start of the game that loads the pet's file
  TimeSpan left;                // the wait after the last start (zero or less: it may hatch)
};
void PrintTo(const EggCase& c, std::ostream* os) { *os << c.name; }
class EggClockCases : public ClockChange, public ::testing::WithParamInterface<EggCase> {};

TEST_P(EggClockCases, TheWaitStaysWithinTheEggsFullTime) {
  const EggCase& c = GetParam();
  const TimeSpan full(2, 0, 0);
  PetSO placed = EggPet();
  placed.SetEggOpenTime(clock_.nowLocal() + full);  // the egg was placed just now
  ASSERT_TRUE(placed.SaveData());
  engine::LogCapture quiet;
  PetSO pet = EggPet();
  for (const TimeSpan& move : c.moves) {
    clock_.advance(move);
    pet.LoadData(clock_);
    const TimeSpan wait = pet.eggOpenTime() - clock_.nowLocal();
    EXPECT_LE(wait.ticks(), full.ticks()) << "after a move of " << move.totalSeconds() << " s";
    ASSERT_TRUE(pet.SaveData());
  }
  const TimeSpan wait = pet.eggOpenTime() - clock_.nowLocal();
  if (c.left.ticks() <= 0) {
    EXPECT_LE(wait.ticks(), 0);
  } else {
    EXPECT_EQ(wait.ticks(), c.left.ticks());
  }
  EXPECT_EQ(pet.CanHatch(clock_.nowLocal()), c.left.ticks() <= 0);
}

INSTANTIATE_TEST_SUITE_P(
    Eggs, EggClockCases,
    ::testing::Values(EggCase{"ForwardThreeDaysHatches", {kDays3}, TimeSpan()},
                      EggCase{"BackThreeDaysWaitsTheFullTimeNotMore", {-kDays3}, TimeSpan(2, 0, 0)},
                      EggCase{"HalfWaitedThenBackThreeDays", {kHour, -kDays3}, TimeSpan(2, 0, 0)},
                      EggCase{"BackThenForwardAgainHatches", {-kDays3, kDays3}, TimeSpan()},
                      // Ready while the clock was ahead; set right again, the rest of the wait is back.
                      EggCase{"ForwardThenBackWaitsWhatWasLeft", {kDays3, -kDays3}, TimeSpan(2, 0, 0)},
                      EggCase{"AnHourOfRealTimeAfterAMoveBack", {-kDays3, kHour}, TimeSpan(1, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// The egg time as pet files store it: the binary form of a local time (kind bits set),
// which reads as a negative number. It is a date like any other, not damage.
TEST_F(ClockChange, AStoredLocalEggTimeReadsAsItsDate) {
  const std::optional<DateTime> t = DateTime::fromBinaryText("-8584343692798107574", clock_);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind(), DateTime::Kind::Local);
  EXPECT_EQ(t->year(), 2026);
  const DateTime now = clock_.nowLocal();
  EXPECT_EQ(DateTime::fromBinaryText(std::to_string(now.toBinary(clock_)), clock_)->ticks(), now.ticks())
      << "written and read back, a local time keeps its wall time";
}

// ---- the sale offer ----

struct OfferCase {
  const char* name;
  std::vector<TimeSpan> moves;
  bool relaunch;       // a new start of the game (reading the stored deadline) after the moves
  const char* shown;   // the countdown after them
  bool running;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }
class OfferClockCases : public ClockChange, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferClockCases, TheOfferNeverShowsMoreThanThreeDaysNorLessThanNothing) {
  const OfferCase& c = GetParam();
  auto first = std::make_unique<SaleOfferClock>();
  first->Connect(&clock_);
  first->Start();  // the first launch fixes the deadline
  for (const TimeSpan& move : c.moves) {
    clock_.advance(move);
    const TimeSpan left = first->GetTimeIap();
    EXPECT_GE(left.ticks(), 0);
    EXPECT_LE(left.ticks(), SaleOfferClock::OFFER_LENGTH.ticks());
  }
  SaleOfferClock later;
  later.Connect(&clock_);
  later.Start();
  const SaleOfferClock& shown = c.relaunch ? later : *first;
  SaleOfferClock::Formatted buffer;
  EXPECT_EQ(SaleOfferClock::GetFormattedTime(shown.GetTimeIap(), buffer), c.shown);
  EXPECT_EQ(shown.HasIAP(), c.running);
  EXPECT_EQ(later.IapTime().ticks(), first->IapTime().ticks()) << "a later launch keeps the first deadline";
}

INSTANTIATE_TEST_SUITE_P(
    SaleOffer, OfferClockCases,
    ::testing::Values(OfferCase{"ForwardThreeDaysEnds", {kDays3}, false, "00:00:00", false},
                      OfferCase{"ForwardThreeDaysEndsAfterARestart", {kDays3}, true, "00:00:00", false},
                      OfferCase{"BackThreeDaysShowsThreeDays", {-kDays3}, false, "72:00:00", true},
                      OfferCase{"BackThreeDaysAfterARestart", {-kDays3}, true, "72:00:00", true},
                      OfferCase{"BackThenForwardAgainLeavesWhatWasLeft", {kHour, -kDays3, kDays3}, false, "71:00:00",
                                true},
                      OfferCase{"ForwardThenBackAgainLeavesWhatWasLeft", {kHour, kDays3, -kDays3}, true, "71:00:00",
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the login reward and the daily missions ----

struct DailyStep {
  TimeSpan move;
  bool loginPays;
  bool missionPays;  // after the mission was finished again
  int loginDay;      // the day of the seven shown after the step
};
struct DailyCase {
  const char* name;
  std::vector<DailyStep> steps;
};
void PrintTo(const DailyCase& c, std::ostream* os) { *os << c.name; }
class DailyClockCases : public ClockChange, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(DailyClockCases, EachCalendarDayPaysOnceAndAMoveBackPaysNothing) {
  const DailyCase& c = GetParam();
  auto asset = std::make_unique<MissionDailySO>();
  {
    engine::LogCapture quiet;
    asset->Load(engine::Json::parse(R"({"jsonData":[{"Id":1,"Type":"WIN_TRAINER","Request":2,"Des":"d",)"
                                    R"("RewardType":"key","RewardAmount":5}]})"),
                "missions.json");
  }
  MissionDailySO::SetInstance(std::move(asset));
  MissionDailySO& missions = MissionDailySO::Instance();
  DailyRewardDays week;
  for (int d = 1; d <= DailyRewardDays::kDays; ++d) week.days[static_cast<std::size_t>(d - 1)] = {"coin", d * 10};

  // The first day: the login reward and the mission claimed.
  int today = LocalDayNumber(clock_);
  EnsureMissionDay(missions, today);
  ASSERT_TRUE(ClaimLoginReward(week, today));
  missions.UpdateMission("WIN_TRAINER", 2);
  ASSERT_TRUE(ClaimMission(missions, missions.missionDailies[0], today));
  int coins = 10, keys = 5;

  for (const DailyStep& s : c.steps) {
    clock_.advance(s.move);
    today = LocalDayNumber(clock_);
    SCOPED_TRACE(testing::Message() << "after a move of " << s.move.totalSeconds() << " s, day " << today);
    const int dayShown = LoginReward(today).todayDay;
    EXPECT_EQ(ClaimLoginReward(week, today), s.loginPays);
    EXPECT_FALSE(ClaimLoginReward(week, today)) << "a second claim the same day";
    if (s.loginPays) coins += dayShown * 10;
    EXPECT_EQ(LoginReward(today).todayDay, s.loginDay);

    const bool reset = EnsureMissionDay(missions, today);
    EXPECT_EQ(reset, s.missionPays) << "the list starts again exactly on a later day";
    missions.UpdateMission("WIN_TRAINER", 2);
    EXPECT_EQ(ClaimMission(missions, missions.missionDailies[0], today), s.missionPays);
    EXPECT_FALSE(ClaimMission(missions, missions.missionDailies[0], today));
    if (s.missionPays) keys += 5;
    EXPECT_EQ(MissionProgress(missions.missionDailies[0]), 2);
  }
  EXPECT_EQ(Wallet::Coin(), coins);
  EXPECT_EQ(Wallet::Keys(), keys);
}

INSTANTIATE_TEST_SUITE_P(
    Daily, DailyClockCases,
    ::testing::Values(
        // Three days skipped pay one claim, the next day of the seven; none is owed for the days between.
        DailyCase{"ForwardThreeDaysPaysOnce", {{kDays3, true, true, 2}}},
        DailyCase{"BackThreeDaysPaysNothing", {{-kDays3, false, false, 1}}},
        DailyCase{"BackThenForwardToTheClaimedDayPaysNothing", {{-kDays3, false, false, 1}, {kDays3, false, false, 1}}},
        DailyCase{"BackThenPastTheClaimedDayPaysOnce",
                  {{-kDays3, false, false, 1}, {kDays3, false, false, 1}, {kHour, true, true, 2}}},
        // Claimed while the clock was ahead: set right again, those days were spent.
        DailyCase{"ForwardThenBackPaysNothingUntilThePassedDay",
                  {{kDays3, true, true, 2},
                   {-kDays3, false, false, 2},
                   {TimeSpan(2, 0, 0, 0), false, false, 2},
                   {TimeSpan(1, 0, 0, 0), false, false, 2},
                   {TimeSpan(1, 0, 0, 0), true, true, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
