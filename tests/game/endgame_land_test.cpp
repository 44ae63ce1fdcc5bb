// The endgame land: its build, the arrival, the finish and its money, the claims, the
// wheel, the attach-item offer, the islands, the areas' queue and the shops, on the
// real land and runner in a headless world. Adverts come from the real advert
// service on a network the tests answer by hand; nothing is filled unless a test says so.
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/virtual_camera.h"
#include "engine/device/language.h"
#include "engine/path/spline_path.h"
#include "engine/physics/body.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/core/event_register.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/base_interaction.h"
#include "game/endgame/complete_panel.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/endgame_hud_controller.h"
#include "game/endgame/endgame_land.h"
#include "game/endgame/endgame_player_movement.h"
#include "game/endgame/endgame_popups.h"
#include "game/endgame/endgame_shops.h"
#include "game/endgame/land_scene_setup.h"
#include "game/endgame/land_triggers.h"
#include "game/endgame/normal_state.h"
#include "game/meta/skin_collected_popup.h"
#include "game/runner/attach_item.h"
#include "game/runner/cart_item.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "tests/game/ads_test_support.h"
#include "tests/game/analytics_test_support.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using engine::vec3;

namespace {

struct HudEvents : EventListener<HUDEvent> {
  std::vector<HUDEvent> seen;
  HudEvents() { AdvancedObserver::AddListener<HUDEvent>(this); }
  ~HudEvents() override { AdvancedObserver::RemoveListener<HUDEvent>(this); }
  void OnEvent(HUDEvent e) override { seen.push_back(e); }
  int count(HUDEventType t) const {
    int n = 0;
    for (auto& e : seen) n += e.hudEventType == t;
    return n;
  }
  const HUDEvent* last(HUDEventType t) const {
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
      if (it->hudEventType == t) return &*it;
    return nullptr;
  }
};

class LandTest : public ::testing::Test {
 protected:
  ads_test::ScriptedNetwork net;  // outlives the world's objects
  runner_test::World world;
  ads_test::AdsService ads;
  std::unique_ptr<engine::UI> ui;
  runner_test::TestPools pools;
  RunnerSetup runner;
  LandSetup land;

  void SetUp() override {
    AppOpenAdManager::ResetForTests();
    ads = ads_test::AddAdsService(w(), net);
    if (net.initDone) net.initDone();
    Frame();  // the service starts up and asks for its first adverts, unfilled
    ui = std::make_unique<engine::UI>(*world.engine);
    pools = runner_test::AddTestPools(w());
    runner = BuildRunner(w(), nullptr, nullptr);
    land = BuildEndgameLand(w(), nullptr, *runner.player);
    land.root->transform().setPosition(vec3(0, 0, 100));
    paths_ = world.straightPaths(2);
    Rebuild();
  }
  void TearDown() override { AppOpenAdManager::ResetForTests(); }

  engine::World& w() { return world.w(); }
  // One frame: the advert service runs what the network posted to the main thread.
  void Frame() { world.engine->frame(1.0f / 60.0f); }

  // The network fills the advert the service is waiting for.
  void Fill(AdFormat format) {
    ads_test::ScriptedNetwork::Ad* ad = net.last(format);
    ASSERT_NE(ad, nullptr) << "the service asked for no advert of this kind";
    ASSERT_FALSE(ad->shown);
    net.succeed(format);
    Frame();
  }
  void RewardedReady() { Fill(AdFormat::Rewarded); }
  void InterstitialReady() { Fill(AdFormat::Interstitial); }
  void ExpectOnScreen(AdFormat format) {
    ads_test::ScriptedNetwork::Ad* ad = net.last(format);
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(ad->shown) << "no advert of this kind was shown";
  }
  // The rewarded advert on screen is watched to the end: it rewards, then closes.
  void FinishRewarded() {
    ExpectOnScreen(AdFormat::Rewarded);
    net.earn(AdFormat::Rewarded);
    net.close(AdFormat::Rewarded);
    Frame();
  }
  // The rewarded advert on screen is closed before its reward.
  void CloseRewardedEarly() {
    ExpectOnScreen(AdFormat::Rewarded);
    net.close(AdFormat::Rewarded);
    Frame();
  }
  void CloseInterstitial() {
    ExpectOnScreen(AdFormat::Interstitial);
    net.close(AdFormat::Interstitial);
    Frame();
  }
  EndgameController& ctrl() { return *land.controller; }
  PlayerController& player() { return *runner.player; }
  PlayerCartController& cart() { return *runner.cart; }
  CompletePanel& panel() { return *land.hud->Panel(); }

  void Rebuild() {
    player().Init(paths_, {}, {});
    ctrl().InitEndgame(player());
  }
  // The arrival, then the visit.
  void Arrive() {
    ctrl().PreStartEndgame();
    world.runFor(2.0f);
    ASSERT_TRUE(ctrl().InVisit());
  }
  void Load(CartItemType kind, int n) {
    for (int i = 0; i < n; ++i) {
      auto* item = dynamic_cast<CartItem*>(pools.items->GetItemFromPool(CartItem::PoolKeyOf(kind)));
      ASSERT_NE(item, nullptr);
      item->GetItemFromPool(nullptr);
      cart().AddItemToCartInstant(*item);
    }
  }
  void Finish() {
    ctrl().FinishEndgameEvent();
    world.runFor(1.1f);  // the complete panel comes after 1 s
  }
  // A locked item picked up on the road is offered on its own before the complete
  // panel; closing that offer goes on to the panel.
  void PassOnCollectedItem() {
    SkinCollectedPopup* offer = land.hud->Collected();
    if (!offer || !offer->IsShown()) return;
    offer->OnClick_Close();
    world.runFor(0.6f);
  }
  // Points the wheel at the band of `index` and lets the panel step to it.
  void PointWheelAt(int index) {
    const auto& wheel = panel().Wheel();
    panel().setEnabled(false);  // hold the swing: the angle is set by hand
    panel().setEnabled(true);
    panel().setEnabled(false);
    for (int i = 1; i <= index; ++i) {
      panel().SetPointerAngle(wheel[static_cast<std::size_t>(i)].lowerAngle - 1.0f);
      panel().OnUpdateWheel();
    }
    ASSERT_EQ(panel().WheelIndex(), index);
  }

  std::vector<engine::SplinePath*> paths_;
};

// ---------------------------------------------------------------- build and arrival

TEST_F(LandTest, BuildHidesTheVisitControlsAndTheArrivalMovesTheCartToTheEntryPoint) {
  EndgameHUDController& hud = *land.hud;
  EXPECT_FALSE(hud.Stick()->activeSelf());
  EXPECT_FALSE(hud.CompleteButton()->gameObject().activeSelf());
  EXPECT_FALSE(panel().gameObject().activeSelf());
  for (int n = 2; n <= 5; ++n) {
    EXPECT_FALSE(ctrl().Land(n)->gameObject().activeSelf()) << "island " << n << " is down until unlocked";
    EXPECT_FALSE(ctrl().LandCamera(n)->gameObject().activeSelf()) << "camera " << n;
  }
  EXPECT_FALSE(land.buyShop->IsOpen()) << "shops wait for the visit";
  const vec3 off = ctrl().EndgameCamera()->followOffset;
  EXPECT_NEAR(off.y, 20.0f, 1e-4f);
  EXPECT_NEAR(off.z, -20.0f, 1e-4f);

  Arrive();
  const vec3 entry = ctrl().EntryPoint()->transform().position();
  const vec3 at = player().gameObject().transform().position();
  EXPECT_NEAR(at.x, entry.x, 1e-3f);
  EXPECT_NEAR(at.z, entry.z, 1e-3f);
  EXPECT_TRUE(hud.Stick()->activeSelf());
  EXPECT_TRUE(hud.CompleteButton()->interactable);
  EXPECT_TRUE(ctrl().EndgameCamera()->gameObject().activeSelf());
  EXPECT_TRUE(land.buyShop->IsOpen());
  EXPECT_TRUE(land.movement->isActiveAndEnabled());
  EXPECT_FALSE(player().Parts().cartRigidBody.kinematic) << "the walk drives the simulated body";
  EXPECT_TRUE(EndgameController::NormalState());
}

// ---------------------------------------------------------------- the finish

TEST_F(LandTest, FinishTurnsTheItemsLeftIntoMoneyAndFliesAtMostSixCoins) {
  struct Case {
    int items;
    int money;
    int coins;
    int eatCoin;
  } cases[] = {{0, 0, 0, 0}, {12, 12, 6, 1}, {3, 3, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    PreferencesManager::SetCoin(0);
    Rebuild();
    Arrive();
    Load(CartItemType::Meat, c.items);
    HudEvents huds;
    runner_test::EventCounter events;
    Finish();
    EXPECT_EQ(PreferencesManager::Coin(), c.money);
    const HUDEvent* fly = huds.last(HUDEventType::ClaimUpdateMoney3D);
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->moneyCount, c.coins);
    EXPECT_EQ(events.count(AudioMainEventType::EatCoin), c.eatCoin);
    EXPECT_EQ(cart().TotalItemCount(), 0);
    EXPECT_FALSE(EndgameController::NormalState()) << "the finish blocks the land";
    EXPECT_TRUE(panel().gameObject().activeSelf());
    EXPECT_FALSE(land.hud->Stick()->activeSelf());
    EXPECT_FALSE(land.buyShop->IsOpen());
    EXPECT_TRUE(player().Parts().cartRigidBody.kinematic);
  }
}

TEST_F(LandTest, CompleteButtonFinishesOnceAndIsDisabledAtItsFirstPress) {
  Arrive();
  Load(CartItemType::Fish, 4);
  engine::Button& done = *land.hud->CompleteButton();
  done.click();
  done.click();
  EXPECT_FALSE(done.interactable);
  EXPECT_TRUE(ctrl().Finished());
  EXPECT_EQ(PreferencesManager::Coin(), 4) << "the second press pays nothing more";
  ctrl().FinishEndgameEvent();
  EXPECT_EQ(PreferencesManager::Coin(), 4) << "nor does the finish pad after it";
}

// ---------------------------------------------------------------- claims

TEST_F(LandTest, PlainClaimPaysOnceAfterTheInterstitialAndRestartsTwoSecondsLater) {
  Arrive();
  Finish();
  PreferencesManager::SetCoin(50);
  InterstitialReady();
  RewardedReady();  // so a rewarded advert asked for by mistake would show
  HudEvents huds;
  runner_test::EventCounter events;
  land.hud->ClaimButton()->click();
  land.hud->ClaimButton()->click();  // during the advert
  land.hud->X3ClaimButton()->click();
  EXPECT_EQ(PreferencesManager::Coin(), 50) << "nothing before the interstitial closes";
  EXPECT_FALSE(land.hud->ClaimButton()->interactable);
  EXPECT_FALSE(land.hud->X3ClaimButton()->interactable);
  CloseInterstitial();
  EXPECT_EQ(PreferencesManager::Coin(), 150);
  EXPECT_EQ(net.shows(AdFormat::Interstitial), 1);
  EXPECT_EQ(net.shows(AdFormat::Rewarded), 0);
  ASSERT_NE(huds.last(HUDEventType::ClaimUpdateMoneyUI), nullptr);
  EXPECT_EQ(huds.last(HUDEventType::ClaimUpdateMoneyUI)->moneyCount, 9);
  world.runFor(1.9f);
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 0);
  world.runFor(0.2f);
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 1);
}

// The multiplied claim pays 100 x the wheel's value when the advert rewards, not
// when it was asked for; a reward arriving twice pays once.
TEST_F(LandTest, MultipliedClaimPaysTheWheelValueAtTheMomentOfTheReward) {
  Arrive();
  Finish();
  PreferencesManager::SetCoin(0);
  RewardedReady();
  InterstitialReady();  // so an interstitial asked for by mistake would show
  PointWheelAt(1);  // x3
  land.hud->X3ClaimButton()->click();
  land.hud->ClaimButton()->click();  // ignored while the advert runs
  PointWheelAt(2);                   // the pointer swung on to x5
  HudEvents huds;
  FinishRewarded();
  EXPECT_EQ(PreferencesManager::Coin(), 500);
  EXPECT_EQ(huds.last(HUDEventType::ClaimUpdateMoneyUI)->moneyCount, 6);
  ctrl().PayX3Claim();  // a second reward event
  ctrl().PayClaim();
  EXPECT_EQ(PreferencesManager::Coin(), 500);
  EXPECT_EQ(net.shows(AdFormat::Interstitial), 0);
}

TEST_F(LandTest, MultipliedClaimWithoutAnAdvertLeavesMoneyAndButtonsForAnotherTry) {
  Arrive();
  Finish();
  PreferencesManager::SetCoin(7);
  land.hud->X3ClaimButton()->click();  // no advert ready
  EXPECT_EQ(PreferencesManager::Coin(), 7);
  EXPECT_TRUE(land.hud->X3ClaimButton()->interactable);
  EXPECT_TRUE(land.hud->ClaimButton()->interactable);
  EXPECT_FALSE(ctrl().Claimed());

  // An advert that is closed early: the buttons come back a moment later.
  RewardedReady();
  land.hud->X3ClaimButton()->click();
  EXPECT_FALSE(land.hud->ClaimButton()->interactable);
  CloseRewardedEarly();
  world.runFor(EndgameController::UNREWARDED_RETRY_DELAY + 0.1f);
  EXPECT_TRUE(land.hud->ClaimButton()->interactable);
  land.hud->ClaimButton()->click();
  EXPECT_EQ(PreferencesManager::Coin(), 107);
}

TEST_F(LandTest, ARewardFromTheLastLevelPaysNothingInTheNext) {
  Arrive();
  Finish();
  PreferencesManager::SetCoin(0);
  RewardedReady();
  land.hud->X3ClaimButton()->click();
  CloseRewardedEarly();  // nothing came of it...
  ASSERT_FALSE(ads.ads->RewardedLoaded()) << "the next rewarded advert is asked for but not filled";
  world.runFor(EndgameController::UNREWARDED_RETRY_DELAY + 0.1f);
  land.hud->X3ClaimButton()->click();  // no advert now
  RewardedReady();
  land.hud->X3ClaimButton()->click();  // ...and this one's reward comes only after the next build
  land.hud->ClaimButton()->click();
  EXPECT_EQ(PreferencesManager::Coin(), 0) << "the plain claim waits while the advert runs";
  world.runFor(EndgameController::UNREWARDED_RETRY_DELAY + 0.1f);
  land.hud->ClaimButton()->click();
  EXPECT_EQ(PreferencesManager::Coin(), 100);
  Rebuild();
  Arrive();
  Finish();
  FinishRewarded();
  EXPECT_EQ(PreferencesManager::Coin(), 100) << "the stale reward is dropped";
  EXPECT_FALSE(ctrl().Claimed());
}

TEST_F(LandTest, ClaimSumsSaturateInsteadOfWrapping) {
  Arrive();
  Load(CartItemType::Pig, 5);
  PreferencesManager::SetCoin(2147483600);
  Finish();
  EXPECT_EQ(PreferencesManager::Coin(), 2147483605);
  land.hud->ClaimButton()->click();
  EXPECT_EQ(PreferencesManager::Coin(), 2147483647);
}

// ---------------------------------------------------------------- the wheel

TEST_F(LandTest, WheelStepsThroughItsBandsAndTurnsAtBothEnds) {
  Arrive();
  Finish();
  panel().setEnabled(false);  // the angles below are set by hand
  // Angles the pointer passes, swinging from 150 down to 30 and back up.
  struct Step {
    float angle;
    int index;
    int direction;
  } steps[] = {{140, 0, 1}, {126, 1, 1}, {110, 1, 1}, {100, 2, 1}, {70, 3, 1}, {50, 4, -1},
               {40, 4, -1}, {60, 3, -1}, {80, 2, -1}, {110, 1, -1}, {130, 0, 1}, {120, 1, 1}};
  int changes = 0;
  panel().onWheelChangeValue.add([&changes](int) { ++changes; });
  for (const Step& s : steps) {
    panel().SetPointerAngle(s.angle);
    panel().OnUpdateWheel();
    EXPECT_EQ(panel().WheelIndex(), s.index) << "at " << s.angle;
    EXPECT_EQ(panel().Direction(), s.direction) << "at " << s.angle;
  }
  EXPECT_EQ(changes, 9);
  EXPECT_EQ(panel().CurrentWheelMulValue(), 3);
}

TEST_F(LandTest, WheelLabelsShowTheMultiplierAndItsMoneyInTheLanguageShown) {
  const engine::Language saved = engine::currentLanguage();
  engine::setLanguage(engine::Language::Other);
  Arrive();
  Finish();
  PointWheelAt(2);
  engine::GameObject* claim = &land.hud->X3ClaimButton()->gameObject();
  auto* label = claim->children().front()->getComponent<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Claim x5");
  engine::GameObject* money = land.hud->X3ClaimButton()->gameObject().parent()->children()[1];
  EXPECT_EQ(money->getComponent<engine::Text>()->text, "+500");
  engine::setLanguage(engine::Language::German);
  PointWheelAt(1);  // each step writes the label again, in the language now shown
  EXPECT_EQ(label->text, "Abholen x3");
  engine::setLanguage(saved);
}

// ---------------------------------------------------------------- the attach-item offer

TEST_F(LandTest, TheWornItemIsOfferedOnlyWhileLockedAndMarkedCollectedWhenOffered) {
  auto& itemObj = w().create("Worn");
  auto& worn = itemObj.addComponent<AttachItem>();
  worn.skinId = 3;
  struct Case {
    bool locked;
    bool offered;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locked);
    PreferencesManager::SetSkinUnlock(3, c.locked);
    PreferencesManager::SetSkinCollected(3, false);
    Rebuild();
    player().WearAttachItem(worn);
    Arrive();
    Finish();
    // The collected-item popup offers it first; passing on it, the panel does not ask again.
    EXPECT_EQ(land.hud->Collected()->IsShown(), c.offered);
    PassOnCollectedItem();
    EXPECT_EQ(panel().ItemId(), -1);
    EXPECT_EQ(PreferencesManager::IsSkinCollected(3), c.offered);
  }
  // The panel's own offer (a panel shown again for the same worn item): watching the
  // advert for it makes it owned and worn.
  PreferencesManager::SetSkinUnlock(3, true);
  Rebuild();
  player().WearAttachItem(worn);
  Arrive();
  Finish();
  PassOnCollectedItem();
  panel().Show();
  ASSERT_EQ(panel().ItemId(), 3);
  RewardedReady();
  engine::Button* getItem = panel().gameObject().findDeep("GetItem")->getComponent<engine::Button>();
  ASSERT_NE(getItem, nullptr);
  panel().OnClick_GetItem();
  panel().OnClick_GetItem();
  EXPECT_FALSE(getItem->interactable) << "held while the advert runs";
  FinishRewarded();
  EXPECT_FALSE(PreferencesManager::IsSkinLocking(3));
  EXPECT_EQ(PreferencesManager::CurrentAttachSkin(), 3);
  EXPECT_EQ(panel().ItemId(), -1);
  EXPECT_EQ(net.shows(AdFormat::Rewarded), 1) << "the second press during the advert is ignored";
}

// ---------------------------------------------------------------- islands

TEST_F(LandTest, RaisingAnIslandStoresItOnceAndOnlyTheFirstTwoSetTheBadgeFlags) {
  Arrive();
  struct Case {
    int island;
    bool badge;
  } cases[] = {{2, true}, {3, true}, {4, false}, {5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.island);
    PreferencesManager::SetHasShowBadgeButton(false);
    PreferencesManager::SetNotifyBadge(false);
    ctrl().UnlockLand(c.island);
    EndgameLand& island = *ctrl().Land(c.island);
    EXPECT_TRUE(island.gameObject().activeSelf());
    EXPECT_TRUE(ctrl().LandCamera(c.island)->gameObject().activeSelf());
    EXPECT_TRUE(land.hud->BlockPanel()->activeSelf());
    EXPECT_NEAR(island.Root()->transform().localPosition().y, island.BuiltPosition().y - 5.0f, 1e-4f);
    EXPECT_EQ(PreferencesManager::HasShowBadgeButton(), c.badge);
    EXPECT_EQ(PreferencesManager::NotifyBadge(), c.badge);
    world.runFor(5.1f);
    EXPECT_NEAR(island.Root()->transform().localPosition().y, island.BuiltPosition().y, 1e-4f);
    EXPECT_FALSE(ctrl().LandCamera(c.island)->gameObject().activeSelf());
    EXPECT_FALSE(land.hud->BlockPanel()->activeSelf());

    // Again: already up, so no camera and no rise.
    ctrl().UnlockLand(c.island);
    EXPECT_FALSE(ctrl().LandCamera(c.island)->gameObject().activeSelf());
    EXPECT_FALSE(island.IsRising());
  }
  EXPECT_TRUE(PreferencesManager::Land5Unlock());
  // Risen islands stay up for the next level.
  Rebuild();
  for (int n = 2; n <= 5; ++n) EXPECT_TRUE(ctrl().Land(n)->gameObject().activeSelf());
}

TEST_F(LandTest, MapShowsALockOverEachIslandStillDown) {
  PreferencesManager::SetLand2Unlock(true);
  Arrive();
  land.hud->MapButton()->click();
  MapPopup& map = *land.hud->Map();
  EXPECT_TRUE(map.IsShown());
  EXPECT_FALSE(map.LockShown(1)) << "island 2 is up";
  for (int m = 2; m <= 4; ++m) EXPECT_TRUE(map.LockShown(m)) << m;
}

TEST_F(LandTest, HighGroundViewShowsItsCameraAndBlocksInputForTwoSeconds) {
  Arrive();
  ctrl().StartInpectHighGround();
  EXPECT_TRUE(ctrl().InspectCamera()->gameObject().activeSelf());
  EXPECT_TRUE(land.hud->BlockPanel()->activeSelf());
  world.runFor(1.9f);
  EXPECT_TRUE(ctrl().InspectCamera()->gameObject().activeSelf());
  world.runFor(0.2f);
  EXPECT_FALSE(ctrl().InspectCamera()->gameObject().activeSelf());
  EXPECT_FALSE(land.hud->BlockPanel()->activeSelf());
}

// ---------------------------------------------------------------- the walk

TEST_F(LandTest, WalkSpeedIsTheStepTimesTheFixedStepAndTheFencesStopTheCart) {
  Arrive();
  struct Case {
    bool buff;
    float unitsPerSecond;
  } cases[] = {{false, 10.0f}, {true, 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buff);
    land.movement->SetStep(c.buff);
    const vec3 from = player().gameObject().transform().position();
    land.movement->SetScriptedDirection({0.0f, 1.0f});  // straight ahead
    world.runFor(0.2f);
    const vec3 mid = player().gameObject().transform().position();
    world.runFor(0.3f);
    const vec3 to = player().gameObject().transform().position();
    land.movement->SetScriptedDirection({0.0f, 0.0f});
    EXPECT_NEAR((to.z - mid.z) / 0.3f, c.unitsPerSecond, c.unitsPerSecond * 0.08f);
    EXPECT_GT(to.z, from.z);
    world.runFor(0.1f);
    EXPECT_EQ(player().Parts().cartRigidBody.velocity, vec3(0.0f)) << "let go: the cart stops";
    // Back to the entry point for the next case.
    player().gameObject().transform().setPosition(ctrl().EntryPoint()->transform().position());
  }
  // Walking left for 3 s would cover 30 units; the island's fence stops it.
  land.movement->SetStep(false);
  land.movement->SetScriptedDirection({-1.0f, 0.0f});
  world.runFor(3.0f);
  const float x = player().gameObject().transform().position().x;
  EXPECT_GT(x, -kIslandSize * 0.5f - 0.5f);
  EXPECT_LT(x, -kIslandSize * 0.5f + 3.0f);
}

// While the next island is down its bridge is closed; once it is up the cart walks across.
TEST_F(LandTest, TheBridgeToAnIslandStillDownIsClosed) {
  struct Case {
    bool island2Up;
    bool crosses;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.island2Up);
    PreferencesManager::SetLand2Unlock(c.island2Up);
    Rebuild();
    Arrive();
    // Past the finish pad's side, straight ahead toward island 2.
    player().gameObject().transform().setPosition(land.root->transform().position() + IslandCentre(1));
    land.movement->SetScriptedDirection({0.0f, 1.0f});
    world.runFor(2.5f);
    land.movement->SetScriptedDirection({0.0f, 0.0f});
    const float z = player().gameObject().transform().position().z - land.root->transform().position().z;
    const float fence = IslandCentre(1).z + kIslandSize * 0.5f;
    if (c.crosses) EXPECT_GT(z, fence + 2.0f);
    else EXPECT_LT(z, fence);
  }
}

// With every island up, a walk from the entry point to the far fence of the fifth
// island takes under 20 s at the normal step.
TEST_F(LandTest, AWalkFromEndToEndTakesUnderTwentySeconds) {
  for (auto set : {&PreferencesManager::SetLand2Unlock, &PreferencesManager::SetLand3Unlock,
                   &PreferencesManager::SetLand4Unlock, &PreferencesManager::SetLand5Unlock})
    set(true);
  Rebuild();
  Arrive();
  const float farFence = IslandCentre(5).z + kIslandSize * 0.5f - 2.0f;
  land.movement->SetScriptedDirection({0.0f, 1.0f});
  float seconds = 0.0f;
  while (seconds < 25.0f &&
         player().gameObject().transform().position().z - land.root->transform().position().z < farFence) {
    world.runFor(0.25f);
    seconds += 0.25f;
  }
  EXPECT_LT(seconds, 20.0f);
  EXPECT_GT(seconds, 12.0f) << "the land is not trivially small either";
}

// A boundary's path takes the walk over: to the path's start, along it at 6 units per
// second, then the stick again.
TEST_F(LandTest, ABoundaryPathCarriesTheWalkAndThenLetsGo) {
  Arrive();
  auto& pathObj = w().create("BoundaryPath");
  // Beside the middle path, clear of the finish pad and the areas: 12 units along +z.
  pathObj.transform().setPosition(player().gameObject().transform().position() + vec3(4, 0, 1));
  auto& path = pathObj.addComponent<engine::SplinePath>();
  path.setBezier({vec3(0, 0, 0), vec3(0, 0, 4), vec3(0, 0, 8), vec3(0, 0, 12)});
  auto& boundaryObj = w().create("Boundary");
  auto& boundary = boundaryObj.addComponent<TransactionBoundery>();
  boundary.Connect({&path, land.movement});
  boundary.OnCollideWithPlayerCart(player());
  EXPECT_FALSE(land.movement->CanMove());
  world.runFor(0.5f);
  EXPECT_TRUE(land.movement->IsMovingPath());
  boundary.OnCollideWithPlayerCart(player());  // already on a path: ignored
  const float z0 = player().gameObject().transform().position().z;
  world.runFor(1.0f);
  EXPECT_NEAR(player().gameObject().transform().position().z - z0, 6.0f, 0.3f);
  world.runFor(1.2f);
  EXPECT_FALSE(land.movement->IsMovingPath());
  EXPECT_TRUE(land.movement->CanMove());
  EXPECT_NEAR(player().gameObject().transform().position().z, pathObj.transform().position().z + 12.0f, 0.05f);
  EXPECT_FALSE(ctrl().Finished());
}

// ---------------------------------------------------------------- areas and their queue

TEST_F(LandTest, OnlyTheFirstAreaEnteredCountsDownAndLeavingItStartsTheNextFromEmpty) {
  Arrive();
  int actions[2] = {0, 0}, leaves[2] = {0, 0};
  BaseInteraction* a = land.areas[0];
  BaseInteraction* b = land.areas[1];
  for (int i = 0; i < 2; ++i)
    (i ? b : a)->Init([&actions, i](PlayerController&) { ++actions[i]; },
                      [&leaves, i](PlayerController&) { ++leaves[i]; });
  a->OnCollideWithPlayerCart(player());
  b->OnCollideWithPlayerCart(player());
  world.runFor(0.5f);
  EXPECT_TRUE(a->IsCountdown());
  EXPECT_FALSE(b->IsCountdown());
  EXPECT_NEAR(a->Fill(), 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(b->Fill(), 0.0f);
  EXPECT_EQ(NormalState::Blocks(), 1);

  a->OnLeaveCollideWithPlayerCart(player());  // before its ring is full
  EXPECT_EQ(leaves[0], 1);
  EXPECT_EQ(actions[0], 0);
  EXPECT_FLOAT_EQ(a->Fill(), 0.0f);
  EXPECT_TRUE(b->IsCountdown());
  EXPECT_LT(b->Fill(), 0.05f) << "the next area starts from an empty ring";
  EXPECT_EQ(NormalState::Blocks(), 1) << "a's block went back, b took its own";

  world.runFor(1.1f);
  EXPECT_EQ(actions[1], 1);
  world.runFor(2.0f);
  EXPECT_EQ(actions[1], 1) << "one action per visit";
  b->OnLeaveCollideWithPlayerCart(player());
  EXPECT_TRUE(player().Interactions().empty());
  EXPECT_TRUE(EndgameController::NormalState());
}

TEST_F(LandTest, HidingACountingAreaStopsItAndGivesBackOnlyItsBlock) {
  Arrive();
  NormalState::Block celebration = NormalState::Take();
  BaseInteraction* a = land.areas[0];
  int leaves = 0;
  a->Init({}, [&leaves](PlayerController&) { ++leaves; });
  a->OnCollideWithPlayerCart(player());
  EXPECT_EQ(NormalState::Blocks(), 2);
  a->gameObject().setActive(false);
  EXPECT_EQ(leaves, 1);
  EXPECT_FALSE(a->IsCountdown());
  EXPECT_EQ(NormalState::Blocks(), 1) << "the celebration's block is still held";
  EXPECT_FALSE(EndgameController::NormalState());
  NormalState::Release(celebration);
  EXPECT_TRUE(EndgameController::NormalState());
  NormalState::Release(celebration);  // a block given back twice does nothing
  EXPECT_TRUE(EndgameController::NormalState());
}

TEST(NormalStateTest, BuildClearsEveryBlockAndOldBlocksThenGiveBackNothing) {
  NormalState::ClearAll();
  NormalState::Block a = NormalState::Take();
  NormalState::Block b = NormalState::Take();
  NormalState::ClearAll();
  EXPECT_TRUE(NormalState::IsNormal());
  NormalState::Block c = NormalState::Take();
  NormalState::Release(a);
  NormalState::Release(b);
  EXPECT_FALSE(NormalState::IsNormal()) << "blocks from before the build do not release the new one";
  NormalState::Release(c);
  EXPECT_TRUE(NormalState::IsNormal());
}

TEST_F(LandTest, FinishPadLeftBeforeItFillsCancelsAndStartsAgainFromEmpty) {
  Arrive();
  FinishLevelInteraction& pad = *land.finish;
  pad.OnCollideWithPlayerCart(player());
  world.runFor(0.6f);
  EXPECT_GT(pad.Fill(), 0.4f);
  pad.OnLeaveCollideWithPlayerCart(player());
  EXPECT_FLOAT_EQ(pad.Fill(), 0.0f);
  world.runFor(1.0f);
  EXPECT_FALSE(ctrl().Finished());
  pad.OnCollideWithPlayerCart(player());
  world.runFor(0.9f);
  EXPECT_FALSE(ctrl().Finished()) << "a full second again, from 0";
  world.runFor(0.2f);
  EXPECT_TRUE(ctrl().Finished());
  EXPECT_FLOAT_EQ(pad.Fill(), 1.0f);
  Rebuild();  // the cart leaves no trace of standing on the pad
  EXPECT_FLOAT_EQ(pad.Fill(), 0.0f);
}

// ---------------------------------------------------------------- shops

TEST_F(LandTest, BuyShopOffersTheAdvertBelow500AndChargesAtTheMomentOfTheClaim) {
  Arrive();
  BuyItemPopup& popup = *land.buyPopup;
  struct Case {
    int money;
    bool adsClaim;
    int moneyAfter;
    int items;
  } cases[] = {{499, true, 499, 0}, {500, false, 0, 10}, {1200, false, 700, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    cart().ResetItemFromCart();
    PreferencesManager::SetCoin(c.money);
    land.buyShop->Buy(CartItemType::Fish, player());
    ASSERT_TRUE(popup.IsShown());
    EXPECT_EQ(popup.ShowsAdsClaim(), c.adsClaim);
    EXPECT_EQ(popup.NumberText(), "+ 10");
    popup.OnClaimButton();
    popup.OnClaimButton();  // a second tap
    EXPECT_EQ(PreferencesManager::Coin(), c.moneyAfter);
    EXPECT_EQ(cart().CountOf(CartItemType::Fish), c.items);
    // No advert available: the popup stays with its buttons back.
    EXPECT_EQ(popup.ButtonsInteractable(), c.adsClaim);
    world.runFor(0.6f);
    if (popup.IsShown()) popup.gameObject().setActive(false);
  }
  // Opened with 500, but the money dropped before the claim: no charge, the advert instead.
  PreferencesManager::SetCoin(500);
  land.buyShop->Buy(CartItemType::Meat, player());
  PreferencesManager::SetCoin(499);
  RewardedReady();
  popup.OnClaimButton();
  EXPECT_EQ(PreferencesManager::Coin(), 499);
  EXPECT_EQ(cart().CountOf(CartItemType::Meat), 0);
  FinishRewarded();
  EXPECT_EQ(cart().CountOf(CartItemType::Meat), 10);
  EXPECT_EQ(PreferencesManager::Coin(), 499);
}

TEST_F(LandTest, DoublingShopIgnoresAnEmptyCartAndDoublesOnceAfterTheReward) {
  Arrive();
  FoodX2Popup& popup = *land.doublingPopup;
  land.doublingShop->DoubleFruit(player());
  EXPECT_FALSE(popup.IsShown()) << "nothing to double";
  Load(CartItemType::Pig, 3);
  land.doublingShop->DoubleFruit(player());
  ASSERT_TRUE(popup.IsShown());
  RewardedReady();
  popup.OnClaimButtonClick();
  popup.OnClaimButtonClick();
  FinishRewarded();
  EXPECT_EQ(cart().CountOf(CartItemType::Pig), 6);
  EXPECT_FALSE(land.doublingShop->gameObject().activeSelf()) << "one use per visit";
}

TEST_F(LandTest, SpeedShopBoostsTheWalkForTheVisitAndTheNextBuildResetsIt) {
  Arrive();
  land.speedShop->BuffSpeed(player());
  RewardedReady();
  land.speedPopup->OnClaimButtonClick();
  EXPECT_FLOAT_EQ(land.movement->CurrentStep(), 500.0f) << "not before the advert rewards";
  FinishRewarded();
  EXPECT_FLOAT_EQ(land.movement->CurrentStep(), 1500.0f);
  EXPECT_FALSE(land.speedShop->gameObject().activeSelf());
  Rebuild();
  EXPECT_FLOAT_EQ(land.movement->CurrentStep(), 500.0f);
}

TEST_F(LandTest, ExchangeShopTurnsTheWholeCartIntoOneKindAfterTheInterstitial) {
  Arrive();
  Load(CartItemType::Meat, 4);
  Load(CartItemType::Fish, 2);
  InterstitialReady();
  land.exchangeShop->Exchange(CartItemType::Pig, player());
  EXPECT_FALSE(land.exchangePopup->IsShown()) << "after the interstitial";
  CloseInterstitial();
  ASSERT_TRUE(land.exchangePopup->IsShown());
  EXPECT_EQ(land.exchangePopup->NumberText(), "+ 6");
  land.exchangePopup->OnButtonClaimClick();
  EXPECT_EQ(cart().CountOf(CartItemType::Pig), 6);
  EXPECT_EQ(cart().TotalItemCount(), 6);
}

TEST_F(LandTest, AShopWithoutItsPopupStaysHidden) {
  auto& obj = w().create("LoneShop");
  auto& group = w().create("Group", &obj);
  auto& shop = obj.addComponent<Shopx2Fruit>();
  shop.Connect({&group, nullptr});
  shop.Init(nullptr);
  shop.OnStartEndgame();
  EXPECT_FALSE(group.activeSelf());
  EXPECT_FALSE(shop.HasPopup());
}

}  // namespace

// The claims report the stored money total after them, not what they paid: 50 + 100 for
// the plain claim, then 150 + 3 x 100 for the multiplied one of the next visit.
TEST_F(LandTest, ClaimsReportTheMoneyTotalAfterThemToAnalytics) {
  analytics_test::OpenPlatform platform;
  Arrive();
  Finish();
  PreferencesManager::SetCoin(50);
  InterstitialReady();
  land.hud->ClaimButton()->click();
  CloseInterstitial();
  EXPECT_EQ(platform.analytics(), std::vector<std::string>{"money_income money=150"});

  world.runFor(2.1f);  // the restart
  Rebuild();
  Arrive();
  Finish();
  RewardedReady();
  PointWheelAt(1);  // x3
  land.hud->X3ClaimButton()->click();
  FinishRewarded();
  EXPECT_EQ(PreferencesManager::Coin(), 450);
  EXPECT_EQ(platform.analytics(), (std::vector<std::string>{"money_income money=150", "money_income money=450"}));
}
