// The follower nest and the roaming pets of the land, on the real land and runner in a
// headless world with a data folder of its own: the follower's way between the cart
// and its nest, the pets' walk over their waypoints, the fight a touch starts and what
// a win, a loss and bad content do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/files.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/core/advanced_observer.h"
#include "game/core/event_register.h"
#include "game/core/game_events.h"
#include "game/core/gameplay_controller.h"
#include "game/core/singleton_config_asset.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/endgame_land.h"
#include "game/endgame/endgame_mobs_controller.h"
#include "game/endgame/land_pets_check.h"
#include "game/endgame/land_pets_settings.h"
#include "game/endgame/land_pets_setup.h"
#include "game/endgame/land_scene_setup.h"
#include "game/endgame/normal_state.h"
#include "game/endgame/pet_evolution.h"
#include "game/endgame/pet_follow_nest_controller.h"
#include "game/endgame/pet_follow_path.h"
#include "game/endgame/pet_follow_unacquire.h"
#include "game/endgame/pet_unlock_popup.h"
#include "game/runner/monster_scene_setup.h"
#include "game/runner/player_controller.h"
#include "game/runner/player_pet_follow_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
namespace fs = std::filesystem;

namespace {

// Drives the land's pets by calling their handlers and stepping the world, then reads the scene
// manager, the cart, the nest and the stored preferences. A test calls Build once, then goes round
// a cycle: BuildLevel sets up the player and the endgame, Visit does the same and also starts the
// visit, and FinishEndgameEvent ends it so that another can begin. Pet records sit in a shared
// catalogue that outlives each world, so the fixture resets them after every test. Battles do not
// open here, so their outcomes are fed in through the win, lose and no-result handlers.
constexpr int kIslandOnePet = 12;  // roams the first island, no trainer
constexpr int kLegendPet = 30;     // roams the safari land, fought through trainer 8
constexpr int kStarter = 1;        // a follower pet owned from the start

// Counts slow money updates that carry a moneyCount of -1 and lets other HUD events pass. It is
// registered by pointer, so the test has to stop listening before the object goes out of scope.
struct SlowMoney : EventListener<HUDEvent> {
  int count = 0;
  void OnEvent(HUDEvent e) override {
    if (e.hudEventType == HUDEventType::UpdateMoneySlowly && e.moneyCount == -1) ++count;
  }
};

class LandPetsTest : public ::testing::Test {
 protected:
  fs::path dir_;
  // Declared ahead of the UI, pools and setups built on it: members are destroyed in reverse
  // order, so the world outlives them.
  runner_test::World world;
  std::unique_ptr<engine::UI> ui;
  runner_test::TestPools pools;
  RunnerSetup runner;
  MonsterSceneSetup monsters;
  LandSetup land;
  std::vector<engine::SplinePath*> paths_;

  void SetUp() override {
    // The process id and the test's name keep runs that share the temporary folder from reading
    // each other's saves.
    dir_ = fs::temp_directory_path() / ("petloom-landpets-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an interrupted run with the same name would bring old saves into this test.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::files::setDataDir(dir_);
    ui = std::make_unique<engine::UI>(*world.engine);
    pools = runner_test::AddTestPools(w());
  }
  // The runner with the follower it is built with (as the main scene builds it), then the land.
  void Build() {
    // Kept out of SetUp so that a test can store preferences first, such as which follower is
    // chosen, and have the build meet them.
    runner = BuildRunner(w(), nullptr, nullptr);
    MonsterSceneOptions mo;
    mo.createPools = false;
    mo.buildLosePopup = false;
    monsters = BuildMonstersAndPet(w(), nullptr, *runner.player, mo);
    // The built follower boards the cart before the land exists. That gives the nest's own
    // follower something to replace, which the count of active followers on the cart later checks.
    if (monsters.pet) runner.player->InitMonsterFollowToCart(*monsters.pet, monsters.petData);
    land = BuildEndgameLand(w(), nullptr, *runner.player);
    land.root->transform().setPosition(engine::vec3(0, 0, 100));
    paths_ = world.straightPaths(2);
  }
  void TearDown() override {
    // Unlocks and levels left in the catalogue would change who roams and who can follow in the
    // next test of this process.
    for (auto& p : GameConfigsSO::Instance().petDatas)
      if (p) p->currentPetData = {};
    engine::files::setDataDir({});
    fs::remove_all(dir_);
  }

  engine::World& w() { return world.w(); }
  PetSO* pet(int id) { return GameConfigsSO::Instance().Pet(id); }
  PlayerController& player() { return *runner.player; }
  PetFollowNestController& nest() { return *land.followNest; }
  // A missing pet is recorded as a failure but does not stop the test: a reference has to be
  // returned, so the first roaming pet stands in. The list must therefore not be empty.
  PetFollowUnacquire& roamer(int petId) {
    for (PetFollowUnacquire* p : land.roamingPets)
      if (p->Pet() && p->Pet()->petID == petId) return *p;
    ADD_FAILURE() << "pet " << petId << " does not roam";
    return *land.roamingPets.front();
  }
  void BuildLevel() {
    player().Init(paths_, {}, {});
    land.controller->InitEndgame(player());
  }
  // The two seconds give the visit time to begin. A failed ASSERT returns only from this helper,
  // so the calling test still runs on after it.
  void Visit() {
    BuildLevel();
    land.controller->PreStartEndgame();
    world.runFor(2.0f);
    ASSERT_TRUE(land.controller->InVisit());
  }
  // Each call creates another manager, so a test calls this once and keeps the reference.
  SingletonSceneManager& Scenes() { return w().create("SceneManager").addComponent<SingletonSceneManager>(); }
  // Loads into a separate PetSO with the same id and petData, so the answer comes from what was
  // saved and not from the live record in memory.
  bool OnDiskUnlocked(int id) {
    PetSO copy;
    copy.petID = id;
    copy.petData = pet(id)->petData;
    copy.LoadData();
    return copy.currentPetData.isPetUnlock;
  }
  // Inactive followers are left out of the search, so one that has stepped aside does not count
  // even if it still hangs under the cart.
  int ActiveFollowersOnCart() {
    std::vector<PlayerPetFollowController*> all;
    player().Parts().playerPetFollowTrans.getComponentsInChildren<PlayerPetFollowController>(all, false);
    return static_cast<int>(all.size());
  }
};

// ---------------------------------------------------------------- paths

TEST(PetFollowPathSteps, AFourPointPathSteppingPastItsEnds) {
  // From 0 without loop, r 7 is odd and asks for a step back; nothing lies before 0, so the pet
  // turns round to 1. With loop, r 99 from 0 wraps to 3 instead. At the other end an even r turns
  // 3 back to 2 without loop and wraps it to 0 with loop.
  struct Case {
    int current;
    bool loop;
    int r;  // odd steps back, even forward
    int next;
  } cases[] = {
      {0, false, 7, 1},  {3, false, 42, 2}, {1, false, 3, 0}, {2, false, 0, 3},
      {0, true, 99, 3},  {3, true, 98, 0},  {1, true, 1, 0},  {2, true, 2, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PetFollowPath::NextIndex(c.current, 4, c.loop, c.r), c.next)
        << "from " << c.current << (c.loop ? " with" : " without") << " loop, r " << c.r;
  for (bool loop : {false, true}) EXPECT_EQ(PetFollowPath::NextIndex(0, 1, loop, 1), 0) << "one waypoint: it stays";
}

TEST_F(LandPetsTest, ARoamingPetWaitsAtItsWaypointThenWalksToTheNextWithRunOn) {
  Build();
  Visit();
  PetFollowUnacquire& p = roamer(kIslandOnePet);
  PetFollowPath& path = *p.Path();
  ASSERT_TRUE(p.gameObject().activeInHierarchy());
  auto* anim = p.gameObject().getComponentInChildren<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  // The visit began 2 s ago; step until it sets off from a waypoint.
  int frames = 0;
  while (!p.Walking() && frames++ < 600) world.runFor(1.0f / 60.0f);
  // The stepping gives up after 600 frames, 10 s at 60 a second, so a pet that never sets off
  // fails here instead of hanging the test.
  ASSERT_TRUE(p.Walking());
  EXPECT_TRUE(anim->getBool("Run"));
  const engine::vec3 start = p.transform().position();
  // Once the pet is walking, the path's current point is already the one it is heading for, not
  // the one it left.
  const engine::vec3 goal = path.GetCurrentPoint()->transform().position();
  const float length = glm::length(goal - start);
  ASSERT_GT(length, 1.0f);
  // Half the distance divided by the speed is half the walking time: a 4 unit leg at speed 2 would
  // be checked after 1 s, 2 units along. The tolerance allows for time passing in whole frames.
  world.runFor(0.5f * length / path.speed);
  EXPECT_NEAR(glm::length(p.transform().position() - start), 0.5f * length, 0.15f) << "a straight walk at its speed";
  // The extra 0.1 s covers frame rounding at the arrival, yet is short enough to catch the pet
  // before it sets off again.
  world.runFor(0.5f * length / path.speed + 0.1f);
  EXPECT_FALSE(p.Walking());
  EXPECT_LT(glm::length(p.transform().position() - goal), 0.05f);
  EXPECT_FALSE(anim->getBool("Run")) << "waiting at the waypoint";
}

// ---------------------------------------------------------------- who roams

TEST_F(LandPetsTest, OnlyLockedPetsThatWereNotChosenFirstRoam) {
  struct Case {
    const char* name;
    int firstMonster;
    bool owned;
    bool shown;
  } cases[] = {
      {"locked", 0, false, true},
      {"chosen as the first pet", kIslandOnePet, false, false},
      {"owned", 0, true, false},
  };
  Build();
  // The land is built once and the same pet goes through three visits, so this also shows that who
  // roams is decided at each visit. Both inputs are written anew every round, before Visit, so
  // nothing carries over from the previous case.
  for (const Case& c : cases) {
    PreferencesManager::SetFirstMonsterId(c.firstMonster);
    pet(kIslandOnePet)->SetIsPetUnlock(c.owned);
    Visit();
    EXPECT_EQ(roamer(kIslandOnePet).gameObject().activeSelf(), c.shown) << c.name;
    land.controller->FinishEndgameEvent();
    EXPECT_FALSE(roamer(kIslandOnePet).gameObject().activeSelf()) << c.name << ": hidden at the finish";
  }
}

// ---------------------------------------------------------------- fights

TEST_F(LandPetsTest, ATouchAsksForItsBattleOnlyWhileTheLandIsNormal) {
  Build();
  SingletonSceneManager& scenes = Scenes();
  Visit();
  PetFollowUnacquire& p = roamer(kIslandOnePet);
  // Set to true so that its change to false proves a touch was accepted; a blocked touch has to
  // leave it alone.
  scenes.isPvpMode = true;
  // The block holds the land out of its normal state until this same token is released, so the two
  // touches differ in nothing else.
  NormalState::Block countdown = NormalState::Take();  // an area counting down
  p.OnCollideWithPlayerCart(player());
  EXPECT_EQ(scenes.currentPetSO, nullptr) << "no battle while an area counts down";
  EXPECT_TRUE(scenes.isPvpMode);
  NormalState::Release(countdown);
  p.OnCollideWithPlayerCart(player());
  EXPECT_EQ(scenes.currentPetSO.get(), pet(kIslandOnePet));
  EXPECT_FALSE(scenes.isPvpMode);
  EXPECT_FALSE(p.FightUnsettled()) << "the battle scene could not load here, so nothing stays pending";
}

TEST_F(LandPetsTest, ALegendaryPetIsFoughtThroughItsTrainer) {
  Build();
  SingletonSceneManager& scenes = Scenes();
  Visit();
  // The legendary pet belongs to the safari land, so the safari has to start before the pet is
  // active in the hierarchy and can be touched.
  land.safari->StartSafari();
  PetFollowUnacquire& p = roamer(kLegendPet);
  ASSERT_TRUE(p.IsLegend());
  ASSERT_TRUE(p.gameObject().activeInHierarchy());
  p.OnCollideWithPlayerCart(player());
  ASSERT_NE(scenes.currentNestSO, nullptr);
  ASSERT_NE(scenes.currentNestSO->trainerSO, nullptr);
  EXPECT_EQ(scenes.currentNestSO->trainerSO->id, 8);
  // A fight through a trainer is asked for by the nest alone; the pet request stays empty, the
  // reverse of what touching an ordinary roaming pet does.
  EXPECT_EQ(scenes.currentPetSO, nullptr);
}

TEST_F(LandPetsTest, AWinUnlocksAndSavesThePetSetsTheNoticesAndShowsThePopupOnce) {
  SlowMoney money;
  EventRegister::EventStartListening<HUDEvent>(&money);
  Build();
  Visit();
  PetFollowUnacquire& p = roamer(kIslandOnePet);
  ASSERT_FALSE(PreferencesManager::HasShowPokeButton());
  ASSERT_FALSE(nest().HasModel(kIslandOnePet));
  // Called directly in place of a battle's result. The checks before it show that the notice and
  // the nest model were absent, so what follows is the win's own doing.
  p.OnWinPet();
  EXPECT_TRUE(nest().HasModel(kIslandOnePet)) << "it can be chosen to follow the cart at once";
  EXPECT_TRUE(pet(kIslandOnePet)->IsPetUnlock());
  EXPECT_TRUE(OnDiskUnlocked(kIslandOnePet)) << "saved at once: the next start of the game has it";
  EXPECT_FALSE(p.gameObject().activeSelf());
  EXPECT_EQ(money.count, 1);
  EXPECT_TRUE(PreferencesManager::HasShowPokeButton());
  EXPECT_TRUE(PreferencesManager::NotifyPet());
  EXPECT_TRUE(PreferencesManager::NotifyDex());
  ASSERT_NE(land.petUnlockPopup, nullptr);
  EXPECT_TRUE(land.petUnlockPopup->IsShown());
  EXPECT_EQ(land.petUnlockPopup->ShownPet(), pet(kIslandOnePet));
  auto* name = land.petUnlockPopup->gameObject().find("Panel/NameText")->getComponent<engine::Text>();
  EXPECT_EQ(name->text, pet(kIslandOnePet)->petName);

  // A second win reported for the same pet pays and shows nothing again.
  land.petUnlockPopup->Close();
  // Gives the popup time to close, so that finding it hidden afterwards says something about the
  // second win.
  world.runFor(1.0f);
  p.OnWinPet();
  EXPECT_EQ(money.count, 1);
  EXPECT_FALSE(land.petUnlockPopup->IsShown());
  EventRegister::EventStopListening<HUDEvent>(&money);

  // The next visit leaves the won pet off the land.
  land.controller->FinishEndgameEvent();
  // The unlock from the win is still in the pet's record, and that alone keeps it hidden when the
  // visit starts.
  Visit();
  EXPECT_FALSE(roamer(kIslandOnePet).gameObject().activeSelf());
}

TEST_F(LandPetsTest, ALostFightCanBeChallengedAgainAfterOneSecondNotBefore) {
  Build();
  SingletonSceneManager& scenes = Scenes();
  Visit();
  PetFollowUnacquire& p = roamer(kIslandOnePet);
  for (bool lose : {true, false}) {  // a loss, then a battle left without a result
    // The accepted touch at the end of the first round leaves its pet here; without the reset the
    // second round's "too soon" check would see that old request.
    scenes.currentPetSO.reset();
    if (lose) p.OnLosePet();
    else p.OnNonePet();
    // The touches come at 0.9 s and 1.1 s, either side of the one second wait. The early touch
    // must not restart the wait, or only 0.2 s would have passed at the second one.
    world.runFor(0.9f);
    p.OnCollideWithPlayerCart(player());
    EXPECT_EQ(scenes.currentPetSO, nullptr) << (lose ? "lost" : "no result") << ": too soon";
    world.runFor(0.2f);
    p.OnCollideWithPlayerCart(player());
    EXPECT_EQ(scenes.currentPetSO.get(), pet(kIslandOnePet)) << (lose ? "lost" : "no result") << ": after 1 s";
    EXPECT_FALSE(pet(kIslandOnePet)->IsPetUnlock());
  }
}

// ---------------------------------------------------------------- the follower nest

TEST_F(LandPetsTest, TheFollowerRidesTheCartAloneAndWalksBackToItsNestAtTheVisit) {
  // Stored before Build so that the nest finds an owned follower when the level is set up.
  PreferencesManager::SetCurrentPetFollow(kStarter);
  Build();
  ASSERT_NE(land.followNest, nullptr);
  BuildLevel();
  PlayerPetFollowController* follower = nest().ShownFollower();
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(player().CurrentPetFollow(), follower) << "the nest's form rides on the cart";
  EXPECT_EQ(ActiveFollowersOnCart(), 1) << "the one the runner was built with steps aside";
  // The follower's scale depends on where it is: followOnRoadScale on the cart, onNestScale once
  // it is home.
  EXPECT_EQ(follower->transform().localScale(), follower->petFollowData.followOnRoadScale);

  land.controller->PreStartEndgame();
  world.runFor(2.0f);
  // After two seconds the walk may still be going on or may already be over, so either state
  // passes; three more seconds must bring it to an end.
  ASSERT_TRUE(nest().Returning() || follower->gameObject().isChildOf(nest().Model()->gameObject()));
  world.runFor(3.0f);
  EXPECT_FALSE(nest().Returning());
  EXPECT_EQ(follower->gameObject().parent(), &nest().Model()->gameObject());
  // Parented to the model with a local position near zero, the follower stands exactly at the nest
  // model's own origin.
  EXPECT_LT(glm::length(follower->transform().localPosition()), 1e-3f);
  EXPECT_EQ(follower->transform().localScale(), follower->petFollowData.onNestScale);
  EXPECT_EQ(ActiveFollowersOnCart(), 0);

  // The next level puts it back on the cart.
  land.controller->FinishEndgameEvent();
  // No new Build is needed: setting up the next level is enough to take the follower out of the
  // nest again.
  BuildLevel();
  EXPECT_EQ(player().CurrentPetFollow(), nest().ShownFollower());
  EXPECT_EQ(ActiveFollowersOnCart(), 1);
}

TEST_F(LandPetsTest, AFollowerLevelUpShowsTheNextFormWithItsDataAndLeavesTheDexAlone) {
  PreferencesManager::SetCurrentPetFollow(kStarter);
  Build();
  Visit();
  world.runFor(3.0f);  // home in the nest
  ASSERT_EQ(nest().ShownForm(), 0);
  nest().UpgradeDragon();
  world.runFor(3.0f);  // the celebration
  EXPECT_EQ(nest().ShownForm(), 1);
  EXPECT_EQ(pet(kStarter)->CurrentLevelPet(), 1);
  // These are notices that winning a roaming pet sets. A level-up concerns a pet already owned, so
  // both must stay unset.
  EXPECT_FALSE(PreferencesManager::HasShowPokeButton());
  EXPECT_FALSE(PreferencesManager::NotifyDex());
  PlayerPetFollowController* follower = nest().ShownFollower();
  ASSERT_NE(follower, nullptr);
  // The follower data is indexed by level counted from 0, so entry 1 belongs to the form shown
  // after one upgrade from form 0.
  const PetFollowData& levelOne = pet(kStarter)->petFollowSOs[1]->petFollowData;
  EXPECT_EQ(follower->petFollowData.onNestScale, levelOne.onNestScale);
  EXPECT_EQ(follower->transform().localScale(), levelOne.onNestScale);
  EXPECT_TRUE(follower->gameObject().activeInHierarchy());
}

TEST_F(LandPetsTest, AStoredFollowerWithoutAModelLeavesTheNestEmptyAndTheCartAsItWas) {
  struct Case {
    const char* name;
    int stored;
  } cases[] = {{"a nest pet", 3}, {"outside the catalogue", 999}, {"a follower not owned", 20}};
  // Stored before Build too, so that the build itself also meets a follower the nest cannot show.
  PreferencesManager::SetCurrentPetFollow(cases[0].stored);
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreferencesManager::SetCurrentPetFollow(c.stored);
    // A new capture for each round, so a warning from an earlier case cannot satisfy this one.
    engine::LogCapture log;
    Visit();
    world.runFor(2.0f);
    EXPECT_EQ(nest().Model(), nullptr);
    EXPECT_EQ(nest().ShownFollower(), nullptr);
    EXPECT_FALSE(log.warnings().empty());
    // The cart may be empty or keep the follower the runner was built with. What is ruled out is a
    // pet that hangs under the nest.
    PlayerPetFollowController* onCart = player().CurrentPetFollow();
    EXPECT_TRUE(!onCart || !onCart->gameObject().isChildOf(nest().gameObject())) << "nothing from the nest rides";
    land.controller->FinishEndgameEvent();
  }
}

TEST_F(LandPetsTest, ChoosingAnotherFollowerSwapsTheModelAndTheCartsPet) {
  PreferencesManager::SetCurrentPetFollow(0);
  Build();
  BuildLevel();
  // The nest reacts to the change event only between this call and StopSelectPetFollow. The same
  // event sent afterwards with pet 2 must leave the key at kStarter.
  nest().StartSelectPetFollow();
  GameplayController::Invoke(GameplayController::PetFollowChangedAction, kStarter);
  EXPECT_EQ(nest().CurrentPetFollowKey(), kStarter);
  ASSERT_NE(nest().ShownFollower(), nullptr);
  EXPECT_EQ(player().CurrentPetFollow(), nest().ShownFollower());
  EXPECT_EQ(nest().Pet(), pet(kStarter));
  EXPECT_EQ(ActiveFollowersOnCart(), 1);
  nest().StopSelectPetFollow();
  GameplayController::Invoke(GameplayController::PetFollowChangedAction, 2);
  EXPECT_EQ(nest().CurrentPetFollowKey(), kStarter) << "no longer listening";

  // A choice stored while the nest was not listening takes effect at the next build.
  PreferencesManager::SetCurrentPetFollow(2);
  BuildLevel();
  EXPECT_EQ(nest().Pet(), pet(2));
  EXPECT_EQ(player().CurrentPetFollow(), nest().ShownFollower());
  EXPECT_EQ(ActiveFollowersOnCart(), 1);

  // A pet bought later gets its model when the nest is told.
  ASSERT_FALSE(nest().HasModel(20));
  pet(20)->SetIsPetUnlock(true);
  // The unlock on its own does not build the model; this shared event is what makes the nest look
  // again at which followers are owned.
  PetFollowNestController::onChangePetFollowUnlock.invoke();
  EXPECT_TRUE(nest().HasModel(20));
}

// ---------------------------------------------------------------- bad content

TEST(LandPetsContent, EachBadEntryIsANamedError) {
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  // The defaults describe a looping pet without a trainer, so each case spells out only what
  // matters to it.
  auto roam = [](int id, std::vector<engine::vec3> points, bool loop = true, int trainer = -1) {
    RoamingPetSettings p;
    p.petID = id;
    p.loop = loop;
    p.trainer = trainer;
    p.waypoints = std::move(points);
    return p;
  };
  const std::vector<engine::vec3> two = {{0, 0, 0}, {2, 0, 0}};
  struct Case {
    const char* name;
    std::vector<RoamingPetSettings> pets;
    const char* error;  // "" for none
  } cases[] = {
      {"good", {roam(12, two), roam(13, {{1, 0, 1}})}, ""},
      {"nest pet", {roam(3, two)}, "is a nest pet"},
      {"two places", {roam(12, two), roam(12, two)}, "already roams"},
      {"one waypoint without loop", {roam(12, {{1, 0, 1}}, false)}, "without loop needs at least two"},
      {"no waypoint", {roam(12, {})}, "at least one waypoint"},
      {"unknown trainer", {roam(30, two, true, 77)}, "trainer 77 does not exist"},
  };
  for (const Case& c : cases) {
    LandPetsSettings s;
    s.roamingPets = c.pets;
    std::vector<std::string> out;
    const int errors = CheckLandPetsRules(s, cfg, out);
    if (!*c.error) {
      EXPECT_EQ(errors, 0) << c.name << ": " << (out.empty() ? "" : out.front());
      continue;
    }
    // Exactly one: a bad entry must not set off further errors, and in the pair sharing pet 12
    // only the repeat counts. Being an ASSERT, it also guarantees that front() has a line to read.
    ASSERT_EQ(errors, 1) << c.name;
    EXPECT_NE(out.front().find(c.error), std::string::npos) << c.name << ": " << out.front();
    EXPECT_EQ(out.front().rfind(kLandPetsFile, 0), 0u) << c.name;
  }

  // A follower pet missing the follower data of one of its levels.
  GameConfigsSO& mutableCfg = GameConfigsSO::Instance();
  // The catalogue is shared, so the list is copied and put back before the ASSERT below, which
  // could otherwise leave the test with pet 14 still cut short.
  auto kept = mutableCfg.Pet(14)->petFollowSOs;
  // Removes the data of the highest level. Levels count from 0, so the error naming level 2 means
  // that entries 0 and 1 remain.
  mutableCfg.Pet(14)->petFollowSOs.pop_back();
  std::vector<std::string> out;
  EXPECT_EQ(CheckLandPetsRules(LandPetsSettings{}, mutableCfg, out), 1);
  mutableCfg.Pet(14)->petFollowSOs = kept;
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out.front().find("follower pet 14 has no follower data for level 2"), std::string::npos) << out.front();

  // The shipped file passes.
  out.clear();
  EXPECT_EQ(CheckLandPetsContent(cfg, assetsDir(), out), 0) << (out.empty() ? "" : out.front());
}

TEST_F(LandPetsTest, AtBuildBadEntriesAreLeftOutWithAWarning) {
  Build();
  LandPetsSettings s;
  RoamingPetSettings ok;
  ok.petID = 13;
  ok.waypoints = {{0, 0, 0}, {2, 0, 0}};
  // Three copies of the good entry, each refused for its own reason: nestPet gets the id of a nest
  // pet, again stays identical and so repeats pet 13, and nowhere loses its waypoints.
  RoamingPetSettings nestPet = ok, again = ok, nowhere = ok;
  nestPet.petID = 3;
  nowhere.petID = 14;
  nowhere.waypoints.clear();
  // Order matters: ok comes before again, so the first entry for pet 13 is placed and the later
  // one is the repeat.
  s.roamingPets = {ok, nestPet, again, nowhere};
  // Starts after Build, so warnings from building the full land are not counted among those
  // expected here.
  engine::LogCapture log;
  std::set<int> placed;
  auto& holder = w().create("TestLand");
  EndgameMobsController& mobs = BuildLandMobs(w(), holder, 1, s, nullptr, placed);
  ASSERT_EQ(mobs.Pets().size(), 1u);
  EXPECT_EQ(mobs.Pets().front()->Pet()->petID, 13);
  // Four entries go in and one is placed, which leaves one warning for each of the three left out.
  EXPECT_EQ(log.warnings().size(), 3u);
}

}  // namespace
