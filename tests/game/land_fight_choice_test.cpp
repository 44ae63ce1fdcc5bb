// The land bot's choice of a trainer: the team it would send and the rule that takes a
// trainer on, and on the real land that it walks to a beatable trainer once, not to
// one its team cannot beat, and to no more trainers a visit than its cap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/fake_clock.h"
#include "engine/scene/game_object.h"
#include "engine/storage/files.h"
#include "engine/ui/ui_service.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/trainer_so.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/land_autoplay.h"
#include "game/endgame/land_scene_setup.h"
#include "game/endgame/trainer_odds.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "tests/game/runner_test_support.h"
#include "tests/support/alloc_counter.h"

using namespace petloom;
namespace fs = std::filesystem;

namespace {

constexpr int kMeadowPet = 3;  // a nest pet, hatched from the start when its egg opens

// Every pet record back to a fresh one (the followers 0..2 are unlocked by default).
void FreshRecords() {
  for (auto& p : GameConfigsSO::Instance().petDatas)
    if (p) p->currentPetData = {};
}

TEST(TrainerOdds, TheRuleTakesOnATrainerOnlyWithAtLeastItsStrengthAndNeverTheSameLossTwice) {
  struct Case {
    const char* what;
    int ours, theirs, lostWith;
    bool fights;
  } cases[] = {
      {"stronger", 120, 52, -1, true},
      {"as strong", 174, 174, -1, true},
      {"weaker", 120, 174, -1, false},
      {"lost with this very team", 120, 52, 120, false},
      {"grown since the loss", 130, 52, 120, true},
      {"no pet can battle", 0, 0, -1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StandsAChance(c.ours, c.theirs, c.lostWith), c.fights) << c.what;
}

TEST(TrainerOdds, TheTeamIsWhatTheBattleListOffersStrongestFirstAndAtMostFive) {
  GameConfigsSO& cfg = GameConfigsSO::Instance();
  FreshRecords();
  PetSO& meadow = *cfg.Pet(kMeadowPet);
  const std::vector<int> followers = StrongestBattleTeam(cfg);
  ASSERT_FALSE(followers.empty()) << "the default pets can battle";
  for (int id : followers) EXPECT_TRUE(cfg.Pet(id)->isPetFollow) << id;

  // A hatched nest pet at its first form is not offered by the battle's list.
  meadow.SetIsPetUnlock(true);
  EXPECT_EQ(StrongestBattleTeam(cfg), followers);
  EXPECT_EQ(PlayerTeamPower(cfg), [&] {
    int sum = 0;
    for (int id : followers) sum += cfg.PowerOf(id);
    return sum;
  }());

  // At its third form it is the strongest and leads the team.
  meadow.SetCurrentLevelPet(2);
  const std::vector<int> team = StrongestBattleTeam(cfg);
  ASSERT_FALSE(team.empty());
  EXPECT_EQ(team.front(), kMeadowPet);
  for (std::size_t i = 1; i < team.size(); ++i) EXPECT_GE(cfg.PowerOf(team[i - 1]), cfg.PowerOf(team[i]));

  // Every pet unlocked: no more than the battle's five places.
  for (auto& p : cfg.petDatas)
    if (p && p->isPetFollow) p->SetIsPetUnlock(true);
  const std::vector<int> five = StrongestBattleTeam(cfg);
  EXPECT_EQ(five.size(), 5u);
  // The team's strength is that of those five, and the bot's every-frame question
  // builds no list for it.
  int fiveSum = 0;
  for (int id : five) fiveSum += cfg.PowerOf(id);
  const std::uint64_t before = alloc_counter::count();
  const int power = PlayerTeamPower(cfg);
  EXPECT_EQ(alloc_counter::count(), before);
  EXPECT_EQ(power, fiveSum);
  FreshRecords();
}

TEST(TrainerOdds, ATrainersStrengthCountsEachPetAtItsLevel) {
  GameConfigsSO& cfg = GameConfigsSO::Instance();
  TrainerSO t;
  t.pokemonConfigs = {{kMeadowPet, 0}, {kMeadowPet, 2}};
  EXPECT_EQ(TrainerTeamPower(cfg, t), cfg.GetPokemonData(kMeadowPet, 0).Health + cfg.GetPokemonData(kMeadowPet, 2).Health);
  EXPECT_GT(cfg.GetPokemonData(kMeadowPet, 2).Health, cfg.GetPokemonData(kMeadowPet, 0).Health);
}

// The real land with the bot on it, and a scene manager whose battle scene cannot load
// (none is registered): a fight the bot starts never opens.
class LandFightTest : public ::testing::Test {
 protected:
  fs::path dir_;
  engine::FakeClock clock_{engine::DateTime(engine::DateTime::kUnixEpochTicks + 1'700'000'000LL * 10'000'000LL,
                                            engine::DateTime::Kind::Utc)};
  runner_test::World world;
  std::unique_ptr<engine::UI> ui;
  runner_test::TestPools pools;
  RunnerSetup runner;
  LandSetup land;
  std::vector<engine::SplinePath*> paths_;
  std::vector<std::shared_ptr<TrainerSO>> trainers_;  // the catalogue's, put back after each test
  std::vector<TrainerSO> saved_;

  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("petloom-landfight-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::files::setDataDir(dir_);
    engine::setDeviceClock(&clock_);
    for (const auto& n : GameConfigsSO::Instance().nestDatas)
      if (n && n->trainerSO) {
        trainers_.push_back(n->trainerSO);
        saved_.push_back(*n->trainerSO);
      }
    ui = std::make_unique<engine::UI>(*world.engine);
    pools = runner_test::AddTestPools(w());
    runner = BuildRunner(w(), nullptr, nullptr);
    LandSetupOptions options;
    options.autoplay = true;
    land = BuildEndgameLand(w(), nullptr, *runner.player, options);
    land.root->transform().setPosition(engine::vec3(0, 0, 100));
    w().create("SingletonSceneManager").addComponent<SingletonSceneManager>();
    paths_ = world.straightPaths(2);
    ASSERT_NE(land.bot, nullptr);
    land.bot->stepTimeout = 4.0f;
  }
  void TearDown() override {
    for (std::size_t i = 0; i < trainers_.size(); ++i) *trainers_[i] = saved_[i];
    FreshRecords();
    engine::setDeviceClock(nullptr);
    engine::files::setDataDir({});
    fs::remove_all(dir_);
  }
  engine::World& w() { return world.w(); }

  // Plays the visit for `seconds`; how many times the bot set out for a trainer.
  // `runFirst`: seconds of frames before the visit begins (the run).
  int FightWalks(float seconds, float runFirst = 0.0f) {
    world.engine->run(static_cast<int>(runFirst * 60.0f), 1.0f / 60.0f);
    runner.player->Init(paths_, {}, {});
    land.controller->InitEndgame(*runner.player);
    land.controller->PreStartEndgame();
    int walks = 0;
    LandAutoplay::Step last = land.bot->CurrentStep();
    for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
      world.engine->run(1, 1.0f / 60.0f);
      const LandAutoplay::Step now = land.bot->CurrentStep();
      if (now == LandAutoplay::Step::ToFight && last != now) ++walks;
      last = now;
    }
    return walks;
  }
};

TEST_F(LandFightTest, ABeatableTrainerIsWalkedToOnceAndABattleThatNeverOpensIsNotRetried) {
  // The default pets outmatch the first island's trainer (a single pet at its first form).
  const int walks = FightWalks(20.0f);
  EXPECT_EQ(walks, 1) << "after the fight that did not open, the same team does not walk back";
  EXPECT_EQ(land.bot->BattlesWon(), 0);
  EXPECT_NE(land.bot->CurrentStep(), LandAutoplay::Step::AtFight);
}

TEST_F(LandFightTest, NoMoreTrainersAVisitThanItsCap) {
  land.bot->maxFightsPerVisit = 0;
  EXPECT_EQ(FightWalks(10.0f), 0) << "the beatable trainer waits for a later visit";
}

// However long the run before it (or several runs, after losses), the visit's first
// step starts with none of its time spent.
TEST_F(LandFightTest, TheRunBeforeAVisitIsNotCountedAgainstItsFirstStep) {
  EXPECT_EQ(FightWalks(20.0f, 3.0f * land.bot->stepTimeout), 1);
}

TEST_F(LandFightTest, ATrainerStrongerThanTheTeamIsLeftAlone) {
  for (const auto& t : trainers_) t->pokemonConfigs = {{kMeadowPet, 2}, {kMeadowPet, 2}, {kMeadowPet, 2}};
  ASSERT_LT(PlayerTeamPower(GameConfigsSO::Instance()), TrainerTeamPower(GameConfigsSO::Instance(), *trainers_.front()));
  EXPECT_EQ(FightWalks(10.0f), 0);
}

}  // namespace
