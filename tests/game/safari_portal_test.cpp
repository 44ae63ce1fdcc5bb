// The portals to the safari land and back, and the popup that pays for the trip, on
// the real land and runner in a headless world with islands 2 and 3 up. Adverts come
// from the real advert service on a network the tests answer by hand.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_service.h"
#include "game/core/event_register.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/base_interaction.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/endgame_land.h"
#include "game/endgame/endgame_player_movement.h"
#include "game/endgame/land_scene_setup.h"
#include "game/endgame/safari_portals.h"
#include "game/endgame/teleport_safari_popup.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "tests/game/ads_test_support.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using engine::vec3;

namespace {

struct MoneyShown : EventListener<HUDEvent> {
  int slowly = 0;
  MoneyShown() { AdvancedObserver::AddListener<HUDEvent>(this); }
  ~MoneyShown() override { AdvancedObserver::RemoveListener<HUDEvent>(this); }
  void OnEvent(HUDEvent e) override {
    if (e.hudEventType == HUDEventType::UpdateMoneySlowly && e.moneyCount == -1 && e.UI3DPos == vec3(0.0f)) ++slowly;
  }
};

class SafariTest : public ::testing::Test {
 protected:
  ads_test::ScriptedNetwork net;  // outlives the world's objects
  runner_test::World world;
  ads_test::AdsService ads;
  std::unique_ptr<engine::UI> ui;
  runner_test::TestPools pools;
  RunnerSetup runner;
  LandSetup land;
  std::vector<engine::SplinePath*> paths_;

  void SetUp() override {
    AppOpenAdManager::ResetForTests();
    ads = ads_test::AddAdsService(w(), net);
    if (net.initDone) net.initDone();
    Frame();
    ui = std::make_unique<engine::UI>(*world.engine);
    pools = runner_test::AddTestPools(w());
    runner = BuildRunner(w(), nullptr, nullptr);
    land = BuildEndgameLand(w(), nullptr, *runner.player);
    land.root->transform().setPosition(vec3(0, 0, 100));
    paths_ = world.straightPaths(2);
    PreferencesManager::SetLand2Unlock(true);
    PreferencesManager::SetLand3Unlock(true);
    ASSERT_NE(land.safariPortal, nullptr) << "the shipped layout has the portal on island 3";
  }
  void TearDown() override { AppOpenAdManager::ResetForTests(); }

  engine::World& w() { return world.w(); }
  void Frame() { world.engine->frame(1.0f / 60.0f); }
  PlayerController& player() { return *runner.player; }
  TeleToSafariPortal& portal() { return *land.safariPortal; }
  TeleportSafariPopup& popup() { return *land.teleportPopup; }

  // A fresh build at a stored level, then the arrival.
  void Visit(int level) {
    PreferencesManager::SetLevel(level);
    player().Init(paths_, {}, {});
    land.controller->InitEndgame(player());
    land.controller->PreStartEndgame();
    world.runFor(2.0f);
    ASSERT_TRUE(land.controller->InVisit());
  }
  vec3 cartAt() { return player().gameObject().transform().position(); }
  vec3 pointAt(const char* name) {
    engine::GameObject* o = land.root->findDeep(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->transform().position() : vec3(0.0f);
  }
  // The cart put down on an area, facing along the land, standing until it acts.
  void StandOn(BaseInteraction& area) {
    player().gameObject().transform().setPosition(area.gameObject().transform().position());
    world.runFor(area.CountdownTime() + 0.2f);
  }
  static float flat(vec3 a, vec3 b) { return glm::length(engine::vec2(a.x - b.x, a.z - b.z)); }
  void ExpectIn(vec3 at, const char* name, float within = 0.05f) { EXPECT_LT(flat(cartAt(), pointAt(name)), within) << name; }
  // A portal's trip from its start: the cart is held through 1.8 s + 0.2 s, then lands.
  void RunTrip() { world.runFor(PortalTeleport::EFFECT_TIME + PortalTeleport::EFFECT_END_TIME + 0.1f); }
  void Fill() {
    net.succeed(AdFormat::Rewarded);
    Frame();
  }
};

// ---------------------------------------------------------------- the portal's looks

TEST_F(SafariTest, PortalIsLockedBelowStoredLevelNineAndHiddenOutsideTheVisit) {
  struct Case {
    int level;
    bool locked;
  } cases[] = {{1, true}, {8, true}, {9, false}, {14, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    PreferencesManager::SetLevel(c.level);
    player().Init(paths_, {}, {});
    land.controller->InitEndgame(player());
    EXPECT_FALSE(portal().IsLocked()) << "nothing shows before the visit";
    EXPECT_FALSE(portal().IsUsable());
    land.controller->PreStartEndgame();
    world.runFor(2.0f);
    EXPECT_EQ(portal().IsLocked(), c.locked);
    EXPECT_EQ(portal().IsUsable(), !c.locked);
    // The locked portal's pad is hidden with its look: standing there opens nothing.
    StandOn(*portal().Area());
    EXPECT_EQ(popup().IsShown(), !c.locked);
    if (popup().IsShown()) popup().gameObject().setActive(false);
    land.controller->FinishEndgameEvent();
    EXPECT_FALSE(portal().IsLocked());
    EXPECT_FALSE(portal().IsUsable());
  }
}

// ---------------------------------------------------------------- paying for the trip

TEST_F(SafariTest, TheFirstTripIsFreeThenItCostsMoneyOrAnAdvertBelowThreeHundred) {
  MoneyShown shown;
  struct Case {
    bool hintDone;
    int money;
    bool free, withMoney, withAds;
    int moneyAfter;  // after a press on the button shown
    bool trip;
  } cases[] = {
      {false, 1000, true, false, false, 1000, true},  // free whatever the balance
      {false, 0, true, false, false, 0, true},
      {true, 300, false, true, false, 0, true},
      {true, 1000, false, true, false, 700, true},
      {true, 299, false, false, true, 299, false},  // no advert ready: no trip, the button comes back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hintDone << " " << c.money);
    PreferencesManager::SetIsCompleteTut6(c.hintDone);
    PreferencesManager::SetCoin(c.money);
    Visit(9);
    const int before = shown.slowly;
    portal().OpenPopup(player());
    ASSERT_TRUE(popup().IsShown());
    EXPECT_EQ(popup().ShowsFree(), c.free);
    EXPECT_EQ(popup().ShowsMoney(), c.withMoney);
    EXPECT_EQ(popup().ShowsAds(), c.withAds);
    if (c.free) popup().OnButtonClick_TeleFree();
    else if (c.withMoney) popup().OnButtonClick_TeleWithMoney();
    else popup().OnButtonClick_TeleWithAds();
    EXPECT_EQ(PreferencesManager::Coin(), c.moneyAfter);
    EXPECT_EQ(shown.slowly - before, c.withMoney ? 1 : 0) << "the counter catches up after a money trip";
    EXPECT_EQ(portal().Teleporting(), c.trip);
    if (c.free) {
      EXPECT_TRUE(PreferencesManager::IsCompleteTut6()) << "the free trip is used up";
    }
    if (!c.trip) {
      EXPECT_TRUE(popup().TakesPresses());
    }
    RunTrip();
    EXPECT_EQ(land.safari->IsShown(), c.trip);
  }
  // After the free trip the next one is paid.
  PreferencesManager::SetIsCompleteTut6(false);
  PreferencesManager::SetCoin(500);
  Visit(9);
  portal().OpenPopup(player());
  popup().OnButtonClick_TeleFree();
  RunTrip();
  Visit(10);
  portal().OpenPopup(player());
  EXPECT_FALSE(popup().ShowsFree());
  EXPECT_TRUE(popup().ShowsMoney());
}

// Fast taps in one press window, and buttons that stay on screen during the advert.
TEST_F(SafariTest, ASecondPressNeitherChargesNorTeleportsTwice) {
  MoneyShown shown;
  PreferencesManager::SetIsCompleteTut6(true);
  PreferencesManager::SetCoin(1000);
  Visit(9);
  portal().OpenPopup(player());
  popup().OnButtonClick_TeleWithMoney();
  popup().OnButtonClick_TeleWithMoney();
  EXPECT_EQ(PreferencesManager::Coin(), 700);
  EXPECT_EQ(shown.slowly, 1);
  RunTrip();
  ExpectIn(cartAt(), "SafariArrivalPoint");

  // The advert: one is shown for two presses, and it teleports once when it rewards.
  PreferencesManager::SetCoin(120);
  Visit(9);
  Fill();
  portal().OpenPopup(player());
  ASSERT_TRUE(popup().ShowsAds());
  popup().OnButtonClick_TeleWithAds();
  popup().OnButtonClick_TeleWithAds();
  popup().OnButtonClick_TeleWithMoney();  // hidden, and pressed anyway
  EXPECT_EQ(net.shows(AdFormat::Rewarded), 1);
  EXPECT_FALSE(popup().TakesPresses()) << "the buttons wait while the advert plays";
  world.runFor(0.5f);
  EXPECT_FALSE(popup().TakesPresses());
  EXPECT_FALSE(portal().Teleporting()) << "not before the reward";
  net.earn(AdFormat::Rewarded);
  net.close(AdFormat::Rewarded);
  Frame();
  EXPECT_TRUE(portal().Teleporting());
  EXPECT_EQ(PreferencesManager::Coin(), 120);
  RunTrip();
  EXPECT_TRUE(land.safari->IsShown());
}

TEST_F(SafariTest, AnAdvertClosedBeforeItsRewardGivesTheButtonBackAndNoTrip) {
  PreferencesManager::SetIsCompleteTut6(true);
  PreferencesManager::SetCoin(0);
  Visit(9);
  Fill();
  portal().OpenPopup(player());
  popup().OnButtonClick_TeleWithAds();
  EXPECT_FALSE(popup().TakesPresses());
  net.close(AdFormat::Rewarded);
  Frame();
  Frame();
  EXPECT_TRUE(popup().TakesPresses());
  EXPECT_FALSE(popup().WaitsForAdvert());
  EXPECT_FALSE(portal().Teleporting());
  EXPECT_TRUE(popup().IsShown());
}

TEST_F(SafariTest, ABalanceThatFellBelowThePriceSinceTheOpeningIsNotCharged) {
  PreferencesManager::SetIsCompleteTut6(true);
  PreferencesManager::SetCoin(300);
  Visit(9);
  portal().OpenPopup(player());
  ASSERT_TRUE(popup().ShowsMoney());
  PreferencesManager::SetCoin(250);  // spent elsewhere while the popup was open
  popup().OnButtonClick_TeleWithMoney();
  EXPECT_EQ(PreferencesManager::Coin(), 250);
  EXPECT_FALSE(portal().Teleporting());
  EXPECT_TRUE(popup().ShowsAds()) << "the advert is offered instead";
  EXPECT_FALSE(popup().ShowsMoney());
  EXPECT_TRUE(popup().TakesPresses());
}

// ---------------------------------------------------------------- the trip

// There and back on foot: the areas open the popup and start the trip, the stick is off
// while it runs, and the cart walks on the safari land and comes back to island 3.
TEST_F(SafariTest, TheCartWalksOnTheSafariLandAndComesBack) {
  PreferencesManager::SetIsCompleteTut6(false);
  Visit(9);
  EXPECT_FALSE(land.safari->IsShown());
  StandOn(*portal().Area());
  ASSERT_TRUE(popup().IsShown());
  popup().OnButtonClick_TeleFree();
  EXPECT_FALSE(land.movement->enabled()) << "the stick is off during the trip";
  world.runFor(PortalTeleport::EFFECT_TIME + 0.1f);
  EXPECT_FALSE(land.safari->IsShown()) << "still leaving";
  world.runFor(PortalTeleport::EFFECT_END_TIME);
  EXPECT_TRUE(land.safari->IsShown());
  ExpectIn(cartAt(), "SafariArrivalPoint");
  EXPECT_TRUE(land.movement->enabled());
  EXPECT_FALSE(popup().IsShown());

  // Standing where it arrived starts no trip back.
  world.runFor(3.0f);
  EXPECT_FALSE(land.backPortal->Teleporting());
  // It walks: ahead for a second, then toward the right fence, which holds it.
  const vec3 from = cartAt();
  land.movement->SetScriptedDirection({0.0f, 1.0f});
  world.runFor(1.0f);
  EXPECT_GT(cartAt().z - from.z, 5.0f);
  land.movement->SetScriptedDirection({1.0f, 0.0f});
  world.runFor(3.0f);
  land.movement->SetScriptedDirection({0.0f, 0.0f});
  const float safariX = pointAt("SafariArrivalPoint").x;
  EXPECT_GT(cartAt().x, safariX + 8.0f);
  EXPECT_LT(cartAt().x, safariX + kIslandSize * 0.5f) << "the safari's fence stops the cart";

  StandOn(*land.backPortal->Area());
  EXPECT_TRUE(land.backPortal->Teleporting());
  RunTrip();
  EXPECT_FALSE(land.safari->IsShown());
  ExpectIn(cartAt(), "SafariReturnPoint");
  EXPECT_TRUE(land.movement->enabled());
  world.runFor(3.0f);
  EXPECT_FALSE(popup().IsShown()) << "coming back does not open the popup again";
  EXPECT_FALSE(portal().Teleporting());
}

TEST_F(SafariTest, AVisitEndingDuringTheTripOrOnTheSafariLeavesTheCartOnFloor) {
  PreferencesManager::SetIsCompleteTut6(true);
  PreferencesManager::SetCoin(900);
  Visit(9);
  const vec3 before = cartAt();
  portal().OpenPopup(player());
  popup().OnButtonClick_TeleWithMoney();
  world.runFor(1.0f);
  land.controller->FinishEndgameEvent();
  RunTrip();
  EXPECT_LT(flat(cartAt(), before), 0.05f) << "a trip cut short does not land";
  EXPECT_FALSE(land.safari->IsShown());
  EXPECT_FALSE(land.movement->enabled()) << "the finish keeps the stick off";

  // Ended on the safari land: it stays under the cart until the next build.
  Visit(9);
  portal().OpenPopup(player());
  popup().OnButtonClick_TeleWithMoney();
  RunTrip();
  ASSERT_TRUE(land.safari->IsShown());
  land.controller->FinishEndgameEvent();
  EXPECT_TRUE(land.safari->IsShown());
  EXPECT_FALSE(land.backPortal->IsUsable());
  land.controller->InitEndgame(player());
  EXPECT_FALSE(land.safari->IsShown());
}

}  // namespace
