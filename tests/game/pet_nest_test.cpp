// The nests of the land: deliveries from the cart, level-ups and their celebration,
// the egg's time, the trainer fight and its win, on the real land and runner in a
// headless world with a fake clock and a data folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/device/fake_clock.h"
#include "engine/device/language.h"
#include "engine/scene/game_object.h"
#include "engine/storage/files.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/core/localization_data.h"
#include "game/core/player_language.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/constants.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/endgame_time_counter.h"
#include "game/endgame/feed_interactions.h"
#include "game/endgame/land_scene_setup.h"
#include "game/endgame/nest_bonus.h"
#include "game/endgame/normal_state.h"
#include "game/endgame/pet_evolution.h"
#include "game/endgame/pet_nest_controller.h"
#include "game/runner/cart_item.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
namespace fs = std::filesystem;

namespace {

constexpr int kMeadowPet = 3;  // land1_meadow: no trainer, open from the start
constexpr int kGrovePet = 4;   // land1_grove: trainer 0, its win raises island 2

// Each test gets its own world, clock and data folder, but the pet configs are a shared singleton,
// so whatever a test writes into them has to be undone before the next one runs. A test usually
// prepares the pet's record, calls Visit to build and enter the land, fills the cart with Load,
// stands in an area, and then compares the live pet with what OnDisk reads back.
class NestTest : public ::testing::Test {
 protected:
  fs::path dir_;
  // The time is given in ticks, 10,000,000 to the second, so 1,700,000,000 seconds become
  // 17,000,000,000,000,000 ticks after the Unix epoch. A fixed start lets the egg tests compare
  // open times exactly.
  engine::FakeClock clock_{engine::DateTime(engine::DateTime::kUnixEpochTicks + 1'700'000'000LL * 10'000'000LL,
                                            engine::DateTime::Kind::Utc)};
  runner_test::World world;
  // Built in SetUp because it needs the world's engine. Members are destroyed in reverse order, so
  // the UI goes before the world it refers to.
  std::unique_ptr<engine::UI> ui;
  runner_test::TestPools pools;
  RunnerSetup runner;
  LandSetup land;
  std::vector<engine::SplinePath*> paths_;
  // This is a copy of the whole pet, but TearDown puts back petData alone. A test that changes
  // eggData restores it from here itself.
  PetSO saved_;  // the meadow pet's authored steps, put back after each test

  // The order matters: the data folder and the clock must be in place before the land is built,
  // because building it loads the pets' records.
  void SetUp() override {
    // The process id and the test name together keep tests that run in parallel out of each
    // other's folders.
    dir_ = fs::temp_directory_path() / ("petloom-nesttest-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a leftover folder is cleared first. Otherwise the land
    // would load old records where the tests expect none.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::files::setDataDir(dir_);
    engine::setDeviceClock(&clock_);
    // Stops here when the catalogue has fewer than five pets, before the next line dereferences
    // one.
    ASSERT_GT(GameConfigsSO::Instance().petDatas.size(), static_cast<std::size_t>(kGrovePet));
    saved_ = *pet(kMeadowPet);
    ui = std::make_unique<engine::UI>(*world.engine);
    pools = runner_test::AddTestPools(w());
    runner = BuildRunner(w(), nullptr, nullptr);
    land = BuildEndgameLand(w(), nullptr, *runner.player);  // loads every pet's (absent) record
    land.root->transform().setPosition(engine::vec3(0, 0, 100));
    paths_ = world.straightPaths(2);
  }
  // The engine was handed a pointer to the clock, a member of this fixture, so it is cleared
  // before the fixture dies. The data folder setting is likewise dropped before the folder is
  // deleted.
  void TearDown() override {
    pet(kMeadowPet)->petData = saved_.petData;
    // Every pet is reset, not just the two used here, since building the land loads a record for
    // each of them. Catalogue entries may be null.
    for (auto& p : GameConfigsSO::Instance().petDatas)
      if (p) p->currentPetData = {};
    engine::setDeviceClock(nullptr);
    engine::files::setDataDir({});
    fs::remove_all(dir_);
  }

  engine::World& w() { return world.w(); }
  PetSO* pet(int id) { return GameConfigsSO::Instance().Pet(id); }
  PlayerController& player() { return *runner.player; }
  PlayerCartController& cart() { return runner.player->Parts().playerCartController; }
  // Nests without a config are passed over. A miss marks the test as failed but does not stop it;
  // the first nest is returned only because a reference has to be, so the land must have at least
  // one nest.
  PetNestController& nestOf(int petId) {
    for (PetNestController* n : land.nests)
      if (n->Nest() && n->Nest()->petOnNest == petId) return *n;
    ADD_FAILURE() << "no nest for pet " << petId;
    return *land.nests.front();
  }
  // May be called several times in one test, and each call initialises the land again. The pet's
  // record should be set before it. A failed ASSERT leaves this helper, not the test that called
  // it.
  void Visit() {
    player().Init(paths_, {}, {});
    land.controller->InitEndgame(player());
    land.controller->PreStartEndgame();
    world.runFor(2.0f);
    ASSERT_TRUE(land.controller->InVisit());
  }
  void Load(CartItemType kind, int n) {
    for (int i = 0; i < n; ++i) {
      auto* item = dynamic_cast<CartItem*>(pools.items->GetItemFromPool(CartItem::PoolKeyOf(kind)));
      // The cast gives null both for an empty pool and for an object of another type; either ends
      // the loading here instead of crashing below. ASSERT needs a function that returns void,
      // which is why the item is not handed back.
      ASSERT_NE(item, nullptr);
      item->GetItemFromPool(nullptr);
      cart().AddItemToCartInstant(*item);
    }
  }
  // The cart stands in an area until its ring is full (and the area's action ran).
  void StandIn(BaseInteraction& area) {
    // The extra 0.02 seconds carries the run past the end of the ring. The cart is still in the
    // area afterwards, so a caller that wants it out must call OnLeaveCollideWithPlayerCart.
    area.OnCollideWithPlayerCart(player());
    world.runFor(area.CountdownTime() + 0.02f);
  }
  // A pet file as the next start of the game reads it.
  CurrentPetData OnDisk(int id) {
    // Only the id and the authored data are copied. The live record is left out on purpose, so
    // progress that was never written to the file cannot show up in the result.
    PetSO copy;
    copy.petID = id;
    copy.petData = pet(id)->petData;
    copy.eggData = pet(id)->eggData;
    copy.LoadData(clock_);
    return copy.currentPetData;
  }
};


// ---------------------------------------------------------------- deliveries

TEST_F(NestTest, APassTakesWhatTheStepNeedsOneByOneAndLevelsUpOnlyWhenTheStepIsComplete) {
  // The meadow pet at level 2, its next step asking for Meat 3 and Fish 2; the cart
  // holds 5 Meat and 1 or 2 Fish.
  struct Case {
    // With 1 Fish the step stays one short: level 2, Meat 3 and Fish 1 stored. With 2 Fish it
    // completes: level 3 and both counts back to 0. Either way 5 - 3 = 2 Meat stay on the cart.
    int fish;
    int level;       // after the pass
    int meatHave;    // delivered, as stored
    int fishHave;
    int meatLeft;    // on the cart
    bool outOfItems;
  } cases[] = {
      {1, 2, 3, 1, 2, true},
      {2, 3, 0, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fish);
    PetSO& p = *pet(kMeadowPet);
    // Both cases use the same pet and world, so the first case's level and stored food are wiped
    // here.
    p.currentPetData = {};
    p.SetIsPetUnlock(true);
    p.SetCurrentLevelPet(2);
    // Starts again from the authored steps; without this the second case would append its extra
    // step to a list that already has one.
    p.petData.levelUpRequired = saved_.petData.levelUpRequired;
    // Steps are indexed by the level the pet has now, so entry 2 is the one that leads from level
    // 2 to 3.
    p.petData.levelUpRequired[2].itemRequireds = {{CartItemType::Meat, 3}, {CartItemType::Fish, 2}};
    // Entry 2 exists, so the list now has at least four steps and a pet at level 3 is not yet at
    // the end of it.
    p.petData.levelUpRequired.push_back({{{CartItemType::Pig, 4}}});  // a step after it
    Visit();
    // Emptied after the visit has begun, so that Meat left over from an earlier case is not
    // counted.
    cart().ResetItemFromCart();
    Load(CartItemType::Meat, 5);
    Load(CartItemType::Fish, c.fish);
    PetNestController& nest = nestOf(kMeadowPet);
    FeedFoodInteraction& food = *nest.FoodArea();
    ASSERT_TRUE(food.gameObject().activeInHierarchy());
    const int blocksBefore = NormalState::Blocks();
    // Compared as a difference, because the nest object is shared by both cases and its count may
    // not start at zero.
    const int deliveredBefore = nest.Delivered();

    StandIn(food);
    // The first item at once, then one every feedingDelayTime.
    EXPECT_EQ(cart().CountOf(CartItemType::Meat), 4) << "the first Meat comes without a pause";
    world.runFor(0.16f);
    EXPECT_EQ(cart().CountOf(CartItemType::Meat), 3);
    // Two Meat are gone by now. One Meat and one or two Fish are still due, and this wait has to
    // cover them.
    world.runFor(0.5f);
    EXPECT_EQ(cart().CountOf(CartItemType::Meat), c.meatLeft);
    EXPECT_EQ(cart().CountOf(CartItemType::Fish), 0);
    EXPECT_EQ(p.CurrentLevelPet(), c.level);
    EXPECT_EQ(nest.Delivered() - deliveredBefore, 3 + c.fish);

    // Only the case with 2 Fish gets here. Its area gives back its block by itself, while the
    // other case needs the cart to leave.
    if (c.level == 3) {
      EXPECT_TRUE(nest.IsUpgrading());
      EXPECT_EQ(NormalState::Blocks(), blocksBefore + 1) << "the celebration holds one block; the area gave its own back";
      world.runFor(1.5f);  // zoom in and out
      EXPECT_FALSE(nest.IsUpgrading());
      EXPECT_EQ(nest.ShownForm(), 3) << "the pet moved to its next form";
      EXPECT_TRUE(food.gameObject().activeInHierarchy()) << "the areas come back after the celebration";
    } else {
      food.OnLeaveCollideWithPlayerCart(player());
    }
    const CurrentPetData disk = OnDisk(kMeadowPet);
    EXPECT_EQ(disk.currentLevelPet, c.level);
    // -1 stands for no entry at all, so an expected 0 after the level-up also demands that the
    // entry is still in the file.
    int meat = -1, fish = -1;
    for (const ItemTypeAmmount& have : disk.currentFoodHave) {
      if (have.itemType == CartItemType::Meat) meat = have.itemAmmount;
      if (have.itemType == CartItemType::Fish) fish = have.itemAmmount;
    }
    EXPECT_EQ(meat, c.meatHave);
    EXPECT_EQ(fish, c.fishHave);
    EXPECT_EQ(NormalState::Blocks(), 0) << "every block is back once the cart left or the celebration ended";
    // Ends this visit so that the next case can start one of its own.
    land.controller->FinishEndgameEvent();
    world.runFor(0.1f);
  }
}

// Follows the areas as they open in turn: the egg first, then food once the pet is unlocked, then
// health and attack at level 1.
TEST_F(NestTest, HatchingToTheFirstFormOpensTheDexAndTheHealthAndAttackAreas) {
  PetSO& p = *pet(kMeadowPet);
  Visit();
  PetNestController& nest = nestOf(kMeadowPet);
  // No trainer and no egg time: the egg may hatch at once.
  ASSERT_TRUE(nest.EggArea()->gameObject().activeInHierarchy());
  EXPECT_FALSE(nest.FoodArea()->gameObject().activeInHierarchy());
  StandIn(*nest.EggArea());
  EXPECT_TRUE(p.IsPetUnlock());
  EXPECT_TRUE(OnDisk(kMeadowPet).isPetUnlock) << "opening the egg is saved at once";
  nest.EggArea()->OnLeaveCollideWithPlayerCart(player());
  ASSERT_TRUE(nest.FoodArea()->gameObject().activeInHierarchy());
  EXPECT_FALSE(nest.ArmorArea()->gameObject().activeInHierarchy()) << "health and attack wait for level 1";

  // Checked before feeding, so the true value further down must come from reaching level 1.
  EXPECT_FALSE(PreferencesManager::NotifyDex());
  // Loads Meat in the amount of the first entry, so the test relies on the meadow pet's first step
  // asking for Meat and nothing else.
  Load(CartItemType::Meat, p.CurrentFoodRequired().front().itemAmmount);
  StandIn(*nest.FoodArea());
  world.runFor(3.0f);
  EXPECT_EQ(p.CurrentLevelPet(), 1);
  EXPECT_EQ(nest.ShownForm(), 1);
  EXPECT_TRUE(PreferencesManager::NotifyDex());
  EXPECT_TRUE(PreferencesManager::HasShowPokeButton());
  EXPECT_TRUE(nest.ArmorArea()->gameObject().activeInHierarchy());
  EXPECT_TRUE(nest.AttackArea()->gameObject().activeInHierarchy());
}

// The pet starts at level 1 because the health and attack areas stay closed below it.
TEST_F(NestTest, HealthAndAttackStepsRaiseTheirLevelsAndShowTheirGlows) {
  PetSO& p = *pet(kMeadowPet);
  p.SetIsPetUnlock(true);
  p.SetCurrentLevelPet(1);
  Visit();
  PetNestController& nest = nestOf(kMeadowPet);
  struct Case {
    const char* name;
    CartItemType kind;
    BaseInteraction* area;
  } cases[] = {{"health", CartItemType::HealthPiece, nest.ArmorArea()},
               {"attack", CartItemType::AttackPiece, nest.AttackArea()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool health = c.kind == CartItemType::HealthPiece;
    // Read before the delivery, since the requirement belongs to the current level and moves on
    // when that level rises.
    const int need = (health ? p.CurrentArmorRequired() : p.CurrentAttackRequired()).front().itemAmmount;
    // One piece too many is loaded; finding exactly one on the cart afterwards shows that the area
    // takes no more than the step needs.
    Load(c.kind, need + 1);
    StandIn(*c.area);
    // Allows 0.2 seconds for each piece and 2 more for what follows; a need of 5 would give 3
    // seconds.
    world.runFor(0.2f * static_cast<float>(need) + 2.0f);
    EXPECT_EQ(health ? p.CurrentLevelHealthDragon() : p.CurrentLevelAttackDragon(), 1);
    EXPECT_EQ(cart().CountOf(c.kind), 1);
    EXPECT_EQ(health ? OnDisk(kMeadowPet).currentLevelHealthPet : OnDisk(kMeadowPet).currentLevelAttackPet, 1);
    c.area->OnLeaveCollideWithPlayerCart(player());
  }
  auto* form = nest.ShownPet();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->gameObject().find("HealthGlow")->activeSelf());
  EXPECT_TRUE(form->gameObject().find("PowerGlow")->activeSelf());
}

// Level 9 is the last row with a gain. Levels 10, 11 and -1 lie outside the tables and must give 0
// for both values.
TEST(NestBonus, TheGainOfTheNextStepComesFromTheBonusTablesAndStaysInsideThem) {
  struct Case {
    int level;
    int health;
    int attack;
  } cases[] = {{0, 6, 2}, {1, 2, 1}, {9, 32, 1}, {10, 0, 0}, {-1, 0, 0}, {11, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(HealthGainOfStep(c.level), c.health);
    EXPECT_EQ(AttackGainOfStep(c.level), c.attack);
  }
}

// ---------------------------------------------------------------- egg

TEST(EggText, TheCountdownShowsHoursMinutesAndSecondsWithoutWholeDaysInTheLanguageShown) {
  using engine::Language;
  struct Case {
    Language language;
    // The spans are hours, minutes and seconds. Whole days are dropped, so 25 hours reads 1:00:00,
    // and zero or a negative span gives the text for a ready egg.
    engine::TimeSpan left;
    const char* text;
  } cases[] = {
      {Language::Other, engine::TimeSpan(1, 5, 9), "Unlock in\n1:05:09\nor <sprite=0>"},
      {Language::Other, engine::TimeSpan(25, 0, 0), "Unlock in\n1:00:00\nor <sprite=0>"},
      {Language::Other, engine::TimeSpan(0, 0, 0), "Unlock now!"},
      {Language::Other, engine::TimeSpan(0, 0, -3), "Unlock now!"},
      {Language::French, engine::TimeSpan(0, 0, 59), "Éclot dans\n0:00:59\nou <sprite=0>"},
      {Language::Japanese, engine::TimeSpan(23, 59, 0), "解放まで\n23:59:00\nまたは <sprite=0>"},
      {Language::Japanese, engine::TimeSpan(0, 0, 0), "今すぐ解放!"},
      {Language::Arabic, engine::TimeSpan(2, 0, 1), "يُفتح بعد\n2:00:01\nأو <sprite=0>"},
  };
  // The language is global to the process, so it is put back after the loop for the tests that
  // follow.
  const Language saved = engine::currentLanguage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::setLanguage(c.language);
    EXPECT_EQ(EggTimeLeftText(c.left), c.text);
  }
  engine::setLanguage(saved);
}

// Every language the settings offer has its own egg texts, none of them the design's
// Chinese, and each keeps the place the time goes.
TEST(EggText, EveryPickableLanguageHasItsOwnText) {
  const auto unlockIn = LocalizationData::Load("egg_unlock_in");
  const auto unlockNow = LocalizationData::Load("egg_unlock_now");
  const engine::Language saved = engine::currentLanguage();
  for (const PickableLanguage& l : PickableLanguages()) {
    SCOPED_TRACE(l.ownName);
    // The # marks where the time is put in; a translation without it would show no countdown.
    EXPECT_NE(unlockIn->ForLanguage(l.language).find('#'), std::string::npos);
    EXPECT_FALSE(unlockNow->ForLanguage(l.language).empty());
    engine::setLanguage(l.language);
    const std::string waiting = EggTimeLeftText(engine::TimeSpan(0, 1, 0));
    EXPECT_NE(waiting.find("0:01:00"), std::string::npos) << waiting;
    // A language without its own text could fall back to the Chinese one, which this word would
    // reveal. The Japanese 解放 shares only the first character and does not match.
    EXPECT_EQ(waiting.find("解锁"), std::string::npos) << waiting;
    EXPECT_EQ(EggTimeLeftText(engine::TimeSpan(0, 0, 0)).find("解锁"), std::string::npos);
  }
  engine::setLanguage(saved);
}

// An open time further ahead than the egg's full wait can only come from a changed clock. Here 10
// hours are stored for a 5 minute egg, and the wait must shrink to now plus 5 minutes.
TEST_F(NestTest, AnEggWaitsItsTimeOnOneSubscriptionCappedWhenTheClockMovedBack) {
  PetSO& p = *pet(kMeadowPet);
  p.eggData.timeOpenMinute = 5;
  const engine::DateTime now = clock_.nowLocal();
  p.SetEggOpenTime(now + engine::TimeSpan(10, 0, 0));  // written before the clock went back 10 h
  EndgameTimeCounter* ticks = EndgameTimeCounter::Instance();
  ASSERT_NE(ticks, nullptr);
  // Taken before the land is visited, so that only subscriptions added by the visits count.
  const int before = ticks->Subscribers();
  Visit();
  // The Visit after this initialises the land once more, which makes three times in all; an egg
  // that subscribed on each would exceed the limit checked below.
  land.controller->InitEndgame(player());  // a second build of the land
  Visit();
  PetNestController& nest = nestOf(kMeadowPet);
  EXPECT_TRUE(nest.EggSubscribed());
  EXPECT_LE(ticks->Subscribers(), before + 1) << "one egg, one subscription";
  // World time must run for the nest to look at the clock again. The fake clock itself stands
  // still meanwhile, so the capped time can be compared exactly.
  world.runFor(1.1f);
  EXPECT_EQ(p.eggOpenTime(), now + engine::TimeSpan(0, 5, 0)) << "the wait is cut to the egg's full time";
  EXPECT_FALSE(nest.CanUnlockEgg());
  StandIn(*nest.EggArea());
  EXPECT_FALSE(p.IsPetUnlock()) << "an egg before its time is not opened by standing";
  nest.EggArea()->OnLeaveCollideWithPlayerCart(player());

  // One second past the capped time. With the stored 10 hours still in force, 9:54:59 would remain
  // and the egg would stay shut.
  clock_.advance(engine::TimeSpan(0, 5, 1));
  world.runFor(1.1f);
  EXPECT_TRUE(nest.CanUnlockEgg());
  EXPECT_FALSE(nest.EggSubscribed()) << "a ready egg stops listening";
  land.controller->FinishEndgameEvent();
  EXPECT_FALSE(nest.EggSubscribed());
  // TearDown does not restore eggData, and the 5 minute wait would otherwise reach later tests
  // through the shared config.
  p.eggData = saved_.eggData;
}

// ---------------------------------------------------------------- fight

TEST_F(NestTest, NoFightWhileAnotherAreaCountsDown) {
  // The fixture has no scene manager. This one is added so that the fight area's request can be
  // read from its currentNestSO.
  auto& managerObj = w().create("SceneManager");
  auto& scenes = managerObj.addComponent<SingletonSceneManager>();
  Visit();
  PetNestController& nest = nestOf(kGrovePet);
  ASSERT_FALSE(nest.Pet());
  ASSERT_TRUE(nest.FightArea()->gameObject().activeInHierarchy());
  EXPECT_TRUE(nest.TrainerFigure()->activeSelf());

  NormalState::Block other = NormalState::Take();  // another area counting down
  StandIn(*nest.FightArea());
  EXPECT_EQ(scenes.currentNestSO, nullptr) << "no battle was asked for";
  // The cart leaves before the block is released, so the second attempt starts with a fresh entry
  // and a full countdown.
  nest.FightArea()->OnLeaveCollideWithPlayerCart(player());
  NormalState::Release(other);

  // The same steps without the foreign block now ask for the battle, which shows that the block
  // alone held it back.
  StandIn(*nest.FightArea());
  EXPECT_EQ(scenes.currentNestSO.get(), nest.Nest()) << "the nest's trainer is asked for";
  EXPECT_FALSE(scenes.isPvpMode);
}

TEST_F(NestTest, AWinSavesTheEggTimeAtOnceAndTheEggAppearsAfterTheEarthquake) {
  // Must exist before the win, or the first earthquake event would go uncounted.
  runner_test::EventCounter events;
  Visit();
  PetNestController& nest = nestOf(kGrovePet);
  PetSO& p = *pet(kGrovePet);
  // Reports the win straight to the nest; no battle is played.
  nest.OnFightWin();
  EXPECT_TRUE(nest.Nest()->HasUnlockNest());
  // Saved in the same step: a kill now still finds the egg with its full wait.
  const CurrentPetData disk = OnDisk(kGrovePet);
  ASSERT_FALSE(disk.eggOpenTime.empty());
  // The clock has not moved since the win, so the open time must be exactly the full wait from
  // now.
  EXPECT_EQ(p.eggOpenTime(), clock_.nowLocal() + p.eggData.TimeSpanOpenEgg());
  EXPECT_EQ(events.count(AudioMainEventType::EarthQuake), 1);
  EXPECT_EQ(nest.Evolution(), nullptr) << "the egg waits for the earthquake";
  EXPECT_TRUE(PreferencesManager::Land2Unlock()) << "this nest's win raises island 2";

  // The two runs close in on a five second delay: after 4.9 seconds there is no egg yet, after 5.1
  // there is.
  world.runFor(4.9f);
  EXPECT_EQ(nest.Evolution(), nullptr);
  world.runFor(0.2f);
  // Ends the test when the egg is missing, before the shown pet is dereferenced below.
  ASSERT_NE(nest.Evolution(), nullptr);
  EXPECT_EQ(events.count(AudioMainEventType::EarthQuake), 2);
  EXPECT_TRUE(nest.ShownPet()->gameObject().activeInHierarchy()) << "the egg is shown";
  EXPECT_FALSE(nest.TrainerFigure()->activeSelf());
  EXPECT_TRUE(nest.EggArea()->gameObject().activeInHierarchy());
  EXPECT_FALSE(nest.FightArea()->gameObject().activeInHierarchy());
}

}  // namespace
