// The nests' offers paid by a rewarded advert (the instant upgrade, the early egg), the
// tap on a pet and the gain label of a step, on the real land, runner and advert
// service in a headless world with a scripted ad network, a fake clock and a data
// folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/device/fake_clock.h"
#include "engine/fx/particle_effect.h"
#include "engine/fx/particles.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/storage/files.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/core/gameplay_controller.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/attribute_effect.h"
#include "game/meta/ingame_hud.h"
#include "game/endgame/clickable.h"
#include "game/endgame/egg_unlock_popup.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/feed_interactions.h"
#include "game/endgame/instant_upgrade_popup.h"
#include "game/endgame/land_scene_setup.h"
#include "game/endgame/nest_pet_portrait.h"
#include "game/endgame/pet_evolution.h"
#include "game/endgame/pet_nest_controller.h"
#include "game/runner/cart_item.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "game/services/app_open_ad_manager.h"
#include "tests/game/ads_test_support.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
namespace fs = std::filesystem;

namespace {

// Plays visits to the land and checks what the nests offer and what an advert pays for. A test
// enters a visit through Visit or EggWaiting, asks for an offer or stands in an area, then lets
// world time run until the popup or step has answered. Adverts move when the test says so:
// RewardedReady makes one available, then earn and close report its end. The tests write to the
// pet record shared through GameConfigsSO, so each change has to be undone by the row that made it
// or by TearDown.
constexpr int kMeadowPet = 3;  // land1_meadow: no trainer, open from the start

class NestOffersTest : public ::testing::Test {
 protected:
  fs::path dir_;
  // Ticks are ten-millionths of a second, so the seconds since the Unix epoch are multiplied by
  // 10,000,000 before they are added.
  engine::FakeClock clock_{engine::DateTime(engine::DateTime::kUnixEpochTicks + 1'700'000'000LL * 10'000'000LL,
                                            engine::DateTime::Kind::Utc)};
  ads_test::ScriptedNetwork net;  // outlives the world's objects
  runner_test::World world;
  ads_test::AdsService ads;
  // The services from here on are built on world.engine. Members are destroyed in reverse order,
  // so they must stay declared below world to be gone before the engine is.
  std::unique_ptr<engine::UI> ui;
  std::unique_ptr<engine::Particles> particles;
  runner_test::TestPools pools;
  RunnerSetup runner;
  LandSetup land;
  std::vector<engine::SplinePath*> paths_;
  PetSO saved_;

  void SetUp() override {
    // The process id and the test name keep tests that run in parallel processes out of each
    // other's saved files.
    dir_ = fs::temp_directory_path() / ("petloom-nestoffers-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same name may have left, since a leftover save would
    // be loaded as progress.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::files::setDataDir(dir_);
    engine::setDeviceClock(&clock_);
    AppOpenAdManager::ResetForTests();
    ads = ads_test::AddAdsService(w(), net);
    // The scripted network finishes its start when this callback is called; the check covers the
    // case that none was set. The frame after it lets the service take the news in before the land
    // is built.
    if (net.initDone) net.initDone();
    Frame();
    ui = std::make_unique<engine::UI>(*world.engine);
    particles = std::make_unique<engine::Particles>(*world.engine);
    pools = runner_test::AddTestPools(w());
    runner = BuildRunner(w(), nullptr, nullptr);
    // Copied before the land and the test touch the record, because TearDown puts back the id, pet
    // data and egg data from this copy.
    saved_ = *pet(kMeadowPet);
    land = BuildEndgameLand(w(), nullptr, *runner.player);
    land.root->transform().setPosition(engine::vec3(0, 0, 100));
    paths_ = world.straightPaths(2);
  }
  void TearDown() override {
    // The record outlives the fixture, so a changed id or egg time would reach the next test in
    // the same process. Progress is not restored from the copy but emptied for every pet by the
    // loop below.
    pet(kMeadowPet)->petID = saved_.petID;
    pet(kMeadowPet)->petData = saved_.petData;
    pet(kMeadowPet)->eggData = saved_.eggData;
    for (auto& p : GameConfigsSO::Instance().petDatas)
      if (p) p->currentPetData = {};
    AppOpenAdManager::ResetForTests();
    // The device clock points at clock_, a member of this fixture, so it must be taken away before
    // the fixture is destroyed.
    engine::setDeviceClock(nullptr);
    engine::files::setDataDir({});
    fs::remove_all(dir_);
  }

  engine::World& w() { return world.w(); }
  void Frame() { world.engine->frame(1.0f / 60.0f); }
  PetSO& pet() { return *pet(kMeadowPet); }
  PetSO* pet(int id) { return GameConfigsSO::Instance().Pet(id); }
  PlayerController& player() { return *runner.player; }
  // Finds the nest by the pet id in the nest's own data, so it still works while a test has
  // changed the pet record's petID. Without a match it records a failure and returns the first
  // nest, as a reference must refer to something; the list must therefore not be empty.
  PetNestController& nest() {
    for (PetNestController* n : land.nests)
      if (n->Nest() && n->Nest()->petOnNest == kMeadowPet) return *n;
    ADD_FAILURE() << "no nest for the meadow pet";
    return *land.nests.front();
  }
  InstantUpgradePopup& instant() {
    return *land.hudRoot->findDeep("InstantUpgradePopup")->getComponent<InstantUpgradePopup>();
  }
  EggUnlockPopup& eggPopup() { return *land.hudRoot->findDeep("EggUnlockPopup")->getComponent<EggUnlockPopup>(); }

  // A hatched meadow pet at `level`, visiting the land on stored level `storedLevel`.
  void Visit(int level, int storedLevel = 2) {
    // Hatching and level are set before InitEndgame so that the nest starts the visit with the
    // right form. Level 0 is allowed and gives a pet that is unlocked but has no hatched form.
    pet().SetIsPetUnlock(true);
    pet().SetCurrentLevelPet(level);
    player().Init(paths_, {}, {});
    land.controller->InitEndgame(player());
    land.controller->PreStartEndgame();
    world.runFor(2.0f);
    // A failed ASSERT leaves this helper, not the test that called it, so the test goes on and
    // later checks may fail as a consequence.
    ASSERT_TRUE(land.controller->InVisit());
    // Written last, so the offers asked for afterwards read this value whatever the start of the
    // visit stored.
    PreferencesManager::SetLevel(storedLevel);
  }
  void EndVisit() {
    land.controller->FinishEndgameEvent();
    world.runFor(0.1f);
  }
  void Load(CartItemType kind, int n) {
    for (int i = 0; i < n; ++i) {
      // The pool hands out a base type, so the cast also checks that the kind's pool really holds
      // cart items.
      auto* item = dynamic_cast<CartItem*>(pools.items->GetItemFromPool(CartItem::PoolKeyOf(kind)));
      ASSERT_NE(item, nullptr);
      item->GetItemFromPool(nullptr);
      runner.player->Parts().playerCartController.AddItemToCartInstant(*item);
    }
  }
  // Touches the area once and waits out its countdown plus 0.02 s, a little more than one frame of
  // 1/60 s. The player is still standing in the area on return; a test that needs the player gone
  // must call OnLeaveCollideWithPlayerCart itself.
  void StandIn(BaseInteraction& area) {
    area.OnCollideWithPlayerCart(player());
    world.runFor(area.CountdownTime() + 0.02f);
  }
  // Loads a separate record with the same id, so the result shows what was saved and not what the
  // live record holds in memory. The live record is left as it is.
  CurrentPetData OnDisk() {
    PetSO copy;
    copy.petID = kMeadowPet;
    copy.petData = pet().petData;
    copy.eggData = pet().eggData;
    copy.LoadData(clock_);
    return copy.currentPetData;
  }
  // The meadow egg waiting an hour of its two.
  void EggWaiting() {
    pet().eggData.timeOpenEggHour = 2;
    // Set before InitEndgame so that the nest begins with a waiting egg. Hatching is not touched
    // here: the helper relies on the pet's progress being empty at the start of a test.
    pet().SetEggOpenTime(clock_.nowLocal() + engine::TimeSpan(1, 0, 0));
    player().Init(paths_, {}, {});
    land.controller->InitEndgame(player());
    land.controller->PreStartEndgame();
    world.runFor(2.0f);
    // The advert is made ready before the player steps into the area, so the popup finds one when
    // its button is pressed.
    RewardedReady();
    ASSERT_FALSE(nest().CanUnlockEgg());
    StandIn(*nest().EggArea());
    ASSERT_TRUE(eggPopup().IsShown()) << "before its time the egg area offers the advert";
  }
  // Frames until the nest's celebration starts (or ends).
  void UntilUpgrading(bool on) {
    // Gives up after 600 frames, which is 10 s of world time, so a celebration that does not come
    // fails the test instead of hanging it.
    for (int i = 0; i < 600 && nest().IsUpgrading() != on; ++i) Frame();
    ASSERT_EQ(nest().IsUpgrading(), on);
  }
  void RewardedReady() {
    // Answers the service's load request; the frame that follows lets the service see the filled
    // advert.
    net.succeed(AdFormat::Rewarded);
    Frame();
  }
};

// ---------------------------------------------------------------- the offer's rules

TEST_F(NestOffersTest, AnOfferIsMadeOnlyOnEvenLevelsForEarlyPetsOncePerVisitAndNeverAtTheMaximum) {
  using Offer = void (PetNestController::*)();
  // Pointers to members let one table ask for any of the three offers on the nest that the row's
  // visit has set up.
  const Offer health = &PetNestController::StartInstantArmorUpgrade;
  const Offer attack = &PetNestController::StartInstantAttackUpgrade;
  const Offer levelUp = &PetNestController::StartInstantUpgrade;
  enum class Max { None, Health, Attack, Level };
  struct Case {
    const char* name;
    Offer offer;
    int storedLevel;
    int petID;
    Max atMax;
    bool offeredBefore;  // another offer was made earlier in the visit
    bool offered;
  } cases[] = {
      {"even level", health, 2, kMeadowPet, Max::None, false, true},
      {"level 0", health, 0, kMeadowPet, Max::None, false, true},
      {"odd level", health, 3, kMeadowPet, Max::None, false, false},
      {"level 1", levelUp, 1, kMeadowPet, Max::None, false, false},
      {"pet 31", attack, 2, 31, Max::None, false, true},
      {"pet 32", attack, 2, 32, Max::None, false, false},
      {"health at its maximum", health, 2, kMeadowPet, Max::Health, false, false},
      {"attack at its maximum", attack, 2, kMeadowPet, Max::Attack, false, false},
      {"the last form", levelUp, 2, kMeadowPet, Max::Level, false, false},
      {"second offer of the visit", health, 2, kMeadowPet, Max::None, true, false},
  };
  // Each refused row breaks one rule, so a failure points at that rule. Pets 31 and 32 stand on
  // either side of the id limit, and level 0 counts as even.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The id changes on the live record, while the nest keeps its petOnNest, so the same nest is
    // asked about an id of 31 or 32. The end of the row puts the id back.
    pet().petID = c.petID;
    // Both levels are written in every row, so a maximum set by one row does not refuse the offer
    // in the next.
    pet().SetCurrentLevelHealthDragon(c.atMax == Max::Health ? pet().MaxHealthLevel() : 0);
    pet().SetCurrentLevelAttackDragon(c.atMax == Max::Attack ? pet().MaxAttackLevel() : 0);
    Visit(c.atMax == Max::Level ? pet().MaxLevel() : 1, c.storedLevel);
    // The flag is static and an earlier row may have set it, so the start of a visit has to clear
    // it.
    ASSERT_FALSE(PetNestController::HasShowInstantUpgrade()) << "every visit starts without an offer";
    if (c.offeredBefore) {
      // The first offer is the attack one and the row then asks for health, which shows that the
      // limit counts offers of any kind. Closing the popup makes IsShown below speak for the
      // second offer alone.
      nest().StartInstantAttackUpgrade();
      world.runFor(0.3f);
      ASSERT_TRUE(instant().IsShown());
      instant().ClosePopup();
    }
    (nest().*c.offer)();
    // 0.1 s falls inside the popup's delay of 0.2 s, and the further 0.2 s brings the total to 0.3
    // s, past it.
    world.runFor(0.1f);
    EXPECT_FALSE(instant().IsShown()) << "the popup waits 0.2 s";
    world.runFor(0.2f);
    EXPECT_EQ(instant().IsShown(), c.offered);
    // In the last row the second offer is refused, yet the flag stays set from the first.
    EXPECT_EQ(PetNestController::HasShowInstantUpgrade(), c.offered || c.offeredBefore);
    if (c.offered && c.offer == health) {
      EXPECT_TRUE(instant().GainRowShown());
      EXPECT_EQ(instant().HealthGain(), "+6 <sprite=0>") << "health level 0 gains 6";
      EXPECT_TRUE(instant().AttackGain().empty());
      EXPECT_EQ(instant().Picture().pet, &pet());
      EXPECT_EQ(instant().Picture().form, 0) << "level 1 shows its first hatched form";
    }
    instant().ClosePopup();
    EndVisit();
    pet().petID = kMeadowPet;
  }
}

// At level 2 the hatched form has index 1, one less than the level. Health and attack show that
// present form, while the level-up previews index 2. It has no gain row either, as neither gain
// applies to it.
TEST_F(NestOffersTest, EachKindOffersItsOwnGainAndPicture) {
  struct Case {
    const char* name;
    void (PetNestController::*offer)();
    std::string health, attack;
    bool row;
    int form;  // the level-up shows the next form
  } cases[] = {
      {"health", &PetNestController::StartInstantArmorUpgrade, "+6 <sprite=0>", "", true, 1},
      {"attack", &PetNestController::StartInstantAttackUpgrade, "", "+2 <sprite=0>", true, 1},
      {"level-up", &PetNestController::StartInstantUpgrade, "", "", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Visit(2);
    (nest().*c.offer)();
    world.runFor(0.3f);
    ASSERT_TRUE(instant().IsShown());
    EXPECT_EQ(instant().HealthGain(), c.health);
    EXPECT_EQ(instant().AttackGain(), c.attack);
    EXPECT_EQ(instant().GainRowShown(), c.row);
    EXPECT_EQ(instant().Picture().form, c.form);
    // Of the 0.3 s that have run, 0.2 s were the delay, so the offer has been open for 0.1 s and
    // its outline has lost that share of OFFER_TIME. The tolerance covers whole frames.
    EXPECT_NEAR(instant().OutlineFill(), 1.0f - 0.1f / InstantUpgradePopup::OFFER_TIME, 0.01f);
    world.runFor(InstantUpgradePopup::OFFER_TIME);
    EXPECT_FALSE(instant().IsShown()) << "the offer closes by itself when its outline has run down";
    EndVisit();
  }
}

// A health pass that ran out of pieces before the step ends with the offer.
TEST_F(NestOffersTest, AHealthPassThatMadeNoStepEndsWithTheOffer) {
  Visit(1);
  // One piece is less than the first health step costs, so the pass consumes it without reaching
  // health level 1.
  Load(CartItemType::HealthPiece, 1);
  StandIn(*nest().ArmorArea());
  world.runFor(0.5f);
  EXPECT_EQ(pet().CurrentLevelHealthDragon(), 0);
  EXPECT_TRUE(instant().IsShown());
  EndVisit();
  EXPECT_FALSE(instant().IsShown()) << "the end of the visit takes the offer away";
}

// ---------------------------------------------------------------- paid by an advert

TEST_F(NestOffersTest, AnAcceptedOfferUpgradesOnceAfterTheAdvertAndIsOnDiskAtOnce) {
  enum class Advert { Rewards, ClosedEarly, Unavailable };
  struct Case {
    const char* name;
    Advert advert;
    int healthLevel;     // after it
    bool popupOpen;      // still offering
    bool pressable;      // the upgrade button takes a press again
  } cases[] = {
      {"watched to the end", Advert::Rewards, 1, false, false},
      {"closed before its reward", Advert::ClosedEarly, 0, true, true},
      {"no advert ready", Advert::Unavailable, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pet().SetCurrentLevelHealthDragon(0);
    // Saved as well as set, because the first row leaves health level 1 on disk and the later rows
    // expect to read 0 there.
    ASSERT_TRUE(pet().SaveData());
    Visit(1);
    if (c.advert != Advert::Unavailable) RewardedReady();
    nest().StartInstantArmorUpgrade();
    world.runFor(0.3f);
    ASSERT_TRUE(instant().IsShown());
    // The network's count runs on through the rows, so each row compares with its own starting
    // value.
    const int showsBefore = net.shows(AdFormat::Rewarded);

    // Two fast presses: the second finds the button already taken.
    instant().PressUpgrade();
    instant().PressUpgrade();
    Frame();
    if (c.advert != Advert::Unavailable) {
      EXPECT_EQ(net.shows(AdFormat::Rewarded), showsBefore + 1) << "one advert for two presses";
      EXPECT_FALSE(instant().UpgradeInteractable()) << "no press while the advert plays";
      // A third press while the advert plays; the level check below would show if it had bought
      // another step.
      instant().PressUpgrade();
      // A watched advert reports its reward and then closes; one closed early just closes. The
      // short run afterwards lets the result reach the popup and the pet.
      if (c.advert == Advert::Rewards) net.earn(AdFormat::Rewarded);
      net.close(AdFormat::Rewarded);
      world.runFor(0.1f);
    }
    EXPECT_EQ(pet().CurrentLevelHealthDragon(), c.healthLevel);
    EXPECT_EQ(OnDisk().currentLevelHealthPet, c.healthLevel) << "a reload sees what the advert paid for";
    EXPECT_EQ(instant().IsShown(), c.popupOpen);
    if (c.popupOpen) {
      EXPECT_EQ(instant().UpgradeInteractable(), c.pressable);
    }
    // The advert pays once even when its reward is reported again.
    if (c.advert == Advert::Rewards) {
      net.earn(AdFormat::Rewarded);
      world.runFor(0.1f);
      EXPECT_EQ(pet().CurrentLevelHealthDragon(), 1);
    }
    instant().ClosePopup();
    world.runFor(2.0f);  // any celebration ends
    EndVisit();
  }
}

// Two presses must show one advert, and the pet stays locked until the reward is reported. The
// unlock is checked on disk a tenth of a second after the advert closes, before the popup has had
// its full second to go away, so the save must not wait for the hatching to finish.
TEST_F(NestOffersTest, AnEggOpenedEarlyByAnAdvertHatchesOnceAndIsOnDiskAtOnce) {
  PetSO& p = pet();
  EggWaiting();
  EXPECT_EQ(eggPopup().Picture().pet, &p);
  EXPECT_EQ(eggPopup().Picture().form, NestPetPortrait::kEgg);
  const int showsBefore = net.shows(AdFormat::Rewarded);
  eggPopup().OnUnlockButton();
  eggPopup().OnUnlockButton();
  Frame();
  EXPECT_EQ(net.shows(AdFormat::Rewarded), showsBefore + 1);
  EXPECT_FALSE(p.IsPetUnlock()) << "nothing before the advert rewards";
  net.earn(AdFormat::Rewarded);
  net.close(AdFormat::Rewarded);
  world.runFor(0.1f);
  EXPECT_TRUE(p.IsPetUnlock());
  EXPECT_TRUE(OnDisk().isPetUnlock) << "a reload finds the pet hatched";
  world.runFor(1.0f);
  EXPECT_FALSE(eggPopup().IsShown());
  // With the egg hatched, the nest's food area becomes available in the same visit.
  EXPECT_TRUE(nest().FoodArea()->gameObject().activeInHierarchy());
}

// The advert is closed without earn. The buttons are locked while it plays, so they have to be
// released on this path too or the popup would be stuck.
TEST_F(NestOffersTest, AnEggAdvertThatDoesNotRewardGivesTheButtonBack) {
  EggWaiting();
  eggPopup().OnUnlockButton();
  Frame();
  EXPECT_FALSE(eggPopup().ButtonsInteractable());
  net.close(AdFormat::Rewarded);
  world.runFor(0.1f);
  EXPECT_FALSE(pet().IsPetUnlock());
  EXPECT_TRUE(eggPopup().ButtonsInteractable()) << "the player may try again";
}

// ---------------------------------------------------------------- the tap, the gain label

TEST_F(NestOffersTest, ATapOnAHatchedPetBouncesItAndTellsTheGame) {
  struct Case {
    int level;
    bool reacts;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Visit(c.level);
    runner.hud->HideRunInput();  // as the game does when the run ends
    world.runFor(1.6f);  // the pop-in is over
    PetSO* tapped = nullptr;
    // The handler writes to tapped, a local of this loop pass, so it must be removed before the
    // pass ends or a later tap would write through a dead reference.
    const int hook = GameplayController::DragonClickAction.add([&tapped](PetSO* p) { tapped = p; });
    BasePetController* form = nest().ShownPet();
    ASSERT_NE(form, nullptr);
    // Null is the expected answer for level 0, which is why click is used only in the branch for
    // forms that react.
    auto* click = form->gameObject().getComponent<Clickable>();
    EXPECT_EQ(click != nullptr, c.level > 0) << "only hatched forms answer taps";
    // The player's view of the nest, from above and behind its areas.
    auto& camObj = w().create("MainCamera");
    const engine::vec3 pos = form->Model()->transform().position();
    camObj.transform().setPosition(pos + engine::vec3(0, 9, -12));
    camObj.transform().lookAt(pos);
    auto& cam0 = camObj.addComponent<engine::Camera>();
    cam0.isMain = true;
    // The tap is aimed with this camera, so it must be the main one; another main camera would put
    // the screen point somewhere else.
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_EQ(cam, &cam0);
    // Aims one unit above the model's origin, at its body and not the ground under it. The z of
    // the result is the depth in front of the camera, and x and y are of use only when it is
    // positive.
    const engine::vec3 at = cam->worldToScreenPoint(form->Model()->transform().position() + engine::vec3(0, 1.0f, 0));
    ASSERT_GT(at.z, 0.0f) << "the pet is in front of the camera";
    engine::Input::pointerDown(engine::Input::kMouseId, engine::vec2(at.x, at.y));
    // The frame between press and release lets the game see the pointer down. None runs after the
    // release, so the tap must already be counted when it is checked.
    Frame();
    engine::Input::pointerUp(engine::Input::kMouseId, engine::vec2(at.x, at.y));
    if (c.reacts) {
      ASSERT_NE(click, nullptr);
      EXPECT_EQ(click->Taps(), 1);
      EXPECT_EQ(tapped, &pet());
      EXPECT_GT(form->Model()->transform().localScale().x, 1.05f) << "it grows to 1.1 x and shrinks back";
      world.runFor(0.3f);
      EXPECT_NEAR(form->Model()->transform().localScale().x, 1.0f, 0.01f);
    } else {
      EXPECT_EQ(tapped, nullptr);
    }
    GameplayController::DragonClickAction.remove(hook);
    // Removed so that the next pass has just its own main camera.
    w().destroy(camObj);
    EndVisit();
  }
}

// Each row pays for exactly one step and follows it through eating, getting ready, the celebration
// and the label. The effects are checked at the moment IsUpgrading changes, as they play for a
// short time only.
TEST_F(NestOffersTest, AHealthOrAttackStepEndsWithItsGainLabelAndTheFormsPlayTheirEffects) {
  struct Case {
    const char* name;
    CartItemType kind;
    bool health;
    const char* gain;
  } cases[] = {{"health", CartItemType::HealthPiece, true, "+6 "}, {"attack", CartItemType::AttackPiece, false, "+2 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first row raises the health level, so both are set back to 0 and each row pays the price
    // of a first step.
    pet().SetCurrentLevelHealthDragon(0);
    pet().SetCurrentLevelAttackDragon(0);
    Visit(1);
    const int need = (c.health ? pet().CurrentArmorRequired() : pet().CurrentAttackRequired()).front().itemAmmount;
    Load(c.kind, need);
    // The two areas have different types, so both sides are cast to their shared base for the
    // conditional to yield one reference.
    BaseInteraction& area = c.health ? static_cast<BaseInteraction&>(*nest().ArmorArea())
                                     : static_cast<BaseInteraction&>(*nest().AttackArea());
    StandIn(area);
    BasePetController* form = nest().ShownPet();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->EatEffect(), nullptr);
    EXPECT_TRUE(form->EatEffect()->isPlaying()) << "eating bursts at the mouth";
    UntilUpgrading(true);
    EXPECT_TRUE(form->ReadyEffect()->isPlaying()) << "getting ready for the step sparkles";
    UntilUpgrading(false);
    EXPECT_TRUE(form->CompleteEffect()->isPlaying()) << "the completed step bursts";
    engine::GameObject* label = nest().gameObject().findDeep("AttributeBonus");
    ASSERT_NE(label, nullptr);
    auto* effect = label->getComponent<AttributeEffect>();
    EXPECT_TRUE(effect->IsInUsed());
    EXPECT_TRUE(label->activeInHierarchy());
    const std::string& text = label->findDeep("Text")->getComponent<engine::Text>()->text;
    // rfind with position 0 finds the gain only at the very start of the text, so what follows the
    // number is not compared.
    EXPECT_EQ(text.rfind(c.gain, 0), 0u) << text;
    // Ends the standing that StandIn began, so the area is no longer in use while the label lives
    // out its time.
    area.OnLeaveCollideWithPlayerCart(player());
    world.runFor(2.0f);
    EXPECT_FALSE(effect->IsInUsed()) << "the label gives itself back after its life";
    EndVisit();
  }
}

}  // namespace
