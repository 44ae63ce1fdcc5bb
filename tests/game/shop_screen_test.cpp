// The shop screen: its tabs and grid, the draw over the locked entries (settled and
// paid at the press, then played back), the advert path, and the bot's shopping.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/rng.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/gameplay_controller.h"
#include "game/data/wallet.h"
#include "game/meta/shop_draw.h"
#include "game/meta/shop_screen.h"
#include "game/meta/shop_screens_build.h"
#include "game/meta/shop_autoplay.h"
#include "game/meta/shop_selection.h"
#include "game/runner/autoplay_bot.h"
#include "game/core/advanced_observer.h"
#include "tests/game/shop_test_support.h"

using namespace petloom;
using PM = PreferencesManager;

namespace {

class ShopScreenTest : public shop_test::ShopFixture {
 protected:
  // The fixed seed makes runs repeatable, but the tests read the winner from LastDraw() instead of
  // relying on a certain one.
  engine::Rng rng{11};
  ShopScreen* shop = nullptr;
  // The advert the screen asks for: what it returns, the reward it was given.
  bool advertReady = true;
  // Running `pendingReward` does not lower this; a test sets it to false itself when the advert is
  // to end.
  bool advertUp = false;
  int advertRequests = 0;
  std::function<void()> pendingReward;

  // The screen keeps a pointer to `rng` and callbacks that capture this fixture, so it may be used
  // only while the fixture lives. The default grid matches the catalogue: six skins and the four
  // pets sold as eggs.
  void Build(ShopGridSizes grid = {6, 4}) {
    ShopScreenOptions o;
    o.gridFromContent = false;
    o.grid = grid;
    o.rng = &rng;
    // A refused request is counted but leaves `advertUp` and `pendingReward` as they were. The
    // owner is ignored, so a test can run the reward even after the screen has closed.
    o.showReward = [this](std::function<void()> reward, engine::Ref<engine::GameObject>) {
      ++advertRequests;
      if (!advertReady) return false;
      advertUp = true;
      pendingReward = std::move(reward);
      return true;
    };
    o.advertShowing = [this] { return advertUp; };
    shop = &BuildShopScreen(world.w(), nullptr, std::move(o));
  }
  void Open() {
    shop->Show();
    run(1.0f);  // the grid has loaded
  }
  // The index is a place in the grid, not an ID: on the eggs tab slot 0 holds pet 4.
  ShopSelection& slot(int i) { return *shop->Selections()[static_cast<size_t>(i)]; }
  bool skinOwned(int id) const { return ShopEntryUnlocked(cfg(), ShopTab::Skins, id); }
  // 100 is far above the six skins, so the result is every locked skin whatever grid the test has
  // built.
  std::vector<int> lockedSkins() const { return ShopCandidates(cfg(), ShopTab::Skins, 100); }
};

// `owned` comes on top of skin 0, so with six skins the locked ones number 5 minus its size, and
// `highlights` is one less than that.
struct DrawCase {
  const char* name;
  std::vector<int> owned;  // skins owned besides skin 0
  int money;
  int moneyAfter;
  size_t highlights;
  bool buyInteractableAfter;
  bool buttonsAfter;
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class ShopDrawCases : public ShopScreenTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ShopDrawCases, TheBuyPaysOnceLightsTheOthersInTurnAndUnlocksTheLastOne) {
  const DrawCase c = GetParam();
  for (int id : c.owned) OwnSkins({id});
  PM::SetCoin(c.money);
  Build();
  Open();
  const std::vector<int> before = lockedSkins();
  ASSERT_TRUE(shop->BuyButtonsShown());

  shop->BuyButton()->click();
  // Settled at the press: the winner is owned and the money taken before anything plays.
  const ShopDrawPlan plan = shop->LastDraw();
  ASSERT_GE(plan.winner, 0);
  EXPECT_TRUE(skinOwned(plan.winner));
  EXPECT_EQ(Wallet::Coin(), c.moneyAfter);
  EXPECT_EQ(plan.highlights.size(), c.highlights);
  // The lit skins and the winner together make up all that was locked before: 4 + 1 = 5 in the
  // first case.
  EXPECT_EQ(plan.highlights.size() + 1, before.size());
  for (int id : plan.highlights) {
    EXPECT_NE(id, plan.winner);
    EXPECT_FALSE(skinOwned(id)) << "a lit skin stays locked";
  }

  // Each lit slot lights 0.15 s after the one before; the buttons stay hidden meanwhile.
  std::vector<int> litAtFrame;
  std::vector<int> litOrder;
  // 120 frames of 0.01 s cap the wait at 1.2 s. The longest case lights four slots, about 0.45 s
  // from first to last, so a draw that never ends fails the check after the loop instead of
  // hanging.
  for (int frame = 0; frame < 120 && shop->Drawing(); ++frame) {
    // On the skins tab the slot index equals the skin ID, which is why the recorded order can be
    // compared directly with the planned IDs. A slot is recorded only when first seen lit.
    for (size_t i = 0; i < 6; ++i)
      if (slot(static_cast<int>(i)).Highlighted() &&
          std::find(litOrder.begin(), litOrder.end(), static_cast<int>(i)) == litOrder.end()) {
        litOrder.push_back(static_cast<int>(i));
        litAtFrame.push_back(frame);
      }
    EXPECT_FALSE(shop->BuyButtonsShown());
    world.engine->frame(0.01f);
  }
  EXPECT_FALSE(shop->Drawing());
  EXPECT_EQ(litOrder, plan.highlights);
  // 0.15 s at 0.01 s a frame is 15 frames; the tolerance of one absorbs rounding in the summed
  // frame times.
  for (size_t i = 1; i < litAtFrame.size(); ++i) EXPECT_NEAR(litAtFrame[i] - litAtFrame[i - 1], 15, 1);
  run(0.5f);
  EXPECT_FALSE(slot(plan.winner).Locked());
  EXPECT_TRUE(slot(plan.winner).IconShown());
  EXPECT_EQ(Wallet::Coin(), c.moneyAfter) << "the draw charges once";
  // The buy button follows the money and the pair of buttons follows what is left: 500 left is
  // below the price of 1000, so the buy is disabled but still shown, while with nothing locked
  // both buttons go.
  EXPECT_EQ(shop->BuyButton()->interactable, c.buyInteractableAfter);
  EXPECT_EQ(shop->BuyButtonsShown(), c.buttonsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Skins, ShopDrawCases,
    ::testing::Values(DrawCase{"FiveLocked1500Money", {}, 1500, 500, 4, false, true},
                      DrawCase{"OneLockedIsUnlockedAtOnce", {1, 2, 3, 4}, 1000, 0, 0, false, false},
                      DrawCase{"TwoLockedEnoughForAnother", {1, 2, 3}, 2600, 1600, 1, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopScreenTest, OneLockedSkinIsOwnedTheMomentTheBuyIsPressed) {
  OwnSkins({1, 2, 3, 4});
  // Exactly the price, so this also shows that a balance equal to it is enough.
  PM::SetCoin(1000);
  Build();
  Open();
  // No frame runs after this click, so everything checked below has to happen inside the press
  // itself.
  shop->BuyButton()->click();
  EXPECT_TRUE(skinOwned(5));
  EXPECT_FALSE(slot(5).Locked()) << "no highlights: the slot opens at once";
  EXPECT_FALSE(shop->Drawing());
  EXPECT_FALSE(shop->BuyButtonsShown());
}

TEST_F(ShopScreenTest, TooLittleMoneyBuysNothingAndDisablesTheBuy) {
  PM::SetCoin(999);
  Build();
  Open();
  EXPECT_TRUE(shop->BuyButtonsShown()) << "the advert can still draw";
  EXPECT_FALSE(shop->BuyButton()->interactable);
  // Calls the handler directly, past the disabled button, so the handler's own money check is what
  // has to refuse.
  shop->OnClick_Buy();
  EXPECT_EQ(Wallet::Coin(), 999);
  EXPECT_EQ(lockedSkins().size(), 5u);
  EXPECT_FALSE(shop->Drawing());
}

TEST_F(ShopScreenTest, RapidPressesDuringADrawPayNothingMoreAndChangeNothing) {
  OwnSkins({1});
  PM::SetCoin(5000);
  Build();
  Open();
  shop->OnClick_Buy();
  ASSERT_TRUE(shop->Drawing());
  // From here to the end of the draw every press must be ignored. The first one took 5000 to 4000
  // and left 3 of the 4 locked skins, and those numbers must not move.
  shop->OnClick_Buy();
  shop->OnClick_AdsBuy();
  shop->OnSelect_Eggs();
  slot(1).OnClick_Select();  // an owned skin, tapped mid-draw
  run(0.05f);
  shop->OnClick_Buy();
  EXPECT_EQ(Wallet::Coin(), 4000);
  EXPECT_EQ(lockedSkins().size(), 3u);
  EXPECT_EQ(advertRequests, 0);
  EXPECT_TRUE(shop->IsSkinTab) << "the tab stays while the draw plays";
  EXPECT_EQ(PM::CurrentSkin(), 0);
  run(2.0f);
  shop->OnClick_Buy();  // the draw is over: a new purchase is allowed
  EXPECT_EQ(Wallet::Coin(), 3000);
  run(2.0f);
  slot(1).OnClick_Select();
  EXPECT_EQ(PM::CurrentSkin(), 1);
}

TEST_F(ShopScreenTest, LeavingDuringTheDrawKeepsTheUnlockAndTheChargeTogether) {
  PM::SetCoin(1500);
  Build();
  Open();
  // Drops the writes made by the setup, so the list holds only what this purchase saves, in order.
  prefs.durableKeys.clear();
  shop->OnClick_Buy();
  const int winner = shop->LastDraw().winner;
  // Both writes are durable, the unlock first: a kill between them leaves the skin
  // without the charge, never the charge without the skin.
  ASSERT_EQ(prefs.durableKeys.size(), 2u);
  EXPECT_EQ(prefs.durableKeys[0], "skin_unlocked_" + std::to_string(winner));
  EXPECT_EQ(prefs.durableKeys[1], std::string(PM::COIN_KEY_PREF));
  run(0.2f);
  ASSERT_TRUE(shop->Drawing());
  shop->OnClick_HomeScreen();  // mid-draw
  EXPECT_TRUE(skinOwned(winner));
  EXPECT_EQ(Wallet::Coin(), 500);
  // Back on the screen: the skin shows as owned, nothing more was charged or drawn.
  Open();
  EXPECT_FALSE(shop->Drawing());
  EXPECT_FALSE(slot(winner).Locked());
  // Five skins were locked at the start and one was drawn; 4 shows that reopening neither lost the
  // unlock nor continued the draw.
  EXPECT_EQ(lockedSkins().size(), 4u);
  EXPECT_EQ(Wallet::Coin(), 500);
}

TEST_F(ShopScreenTest, TheEggsTabStartsAtPetFourAndSellsOnlyPetsFromThere) {
  // Pet 3 is locked but never sold; pets 4..7 are the tab.
  PM::SetCoin(4000);
  Build();
  Open();
  shop->OnSelect_Eggs();
  run(1.0f);
  EXPECT_FALSE(shop->IsSkinTab);
  EXPECT_EQ(shop->price, 2000);
  EXPECT_EQ(slot(0).ID, 4);
  EXPECT_EQ(slot(3).ID, 7);
  EXPECT_EQ(shop->GetLockedIDs(), (std::vector<int>{4, 5, 6, 7}));
  shop->BuyButton()->click();
  const int winner = shop->LastDraw().winner;
  ASSERT_GE(winner, 4);
  EXPECT_EQ(Wallet::Coin(), 2000);
  run(1.0f);
  EXPECT_FALSE(slot(winner - 4).Locked());
  // After a reload from the save files the egg is still owned.
  PetSO& pet = *cfg().Pet(winner);
  // Clears the flag in memory first, so the true that follows LoadData can only have come from the
  // save file.
  pet.SetIsPetUnlock(false);
  pet.LoadData();
  EXPECT_TRUE(pet.IsPetUnlock());
  EXPECT_FALSE(cfg().Pet(3)->IsPetUnlock());
}

TEST_F(ShopScreenTest, NoBuyButtonsWhenTheTabHasNothingLeftToDraw) {
  // Everything from pet 4 on is owned; pet 3 (never sold) is the only locked pet.
  OwnPets({4, 5, 6, 7});
  OwnSkins({1, 2, 3, 4, 5});
  PM::SetCoin(9000);
  Build();
  Open();
  EXPECT_FALSE(shop->BuyButtonsShown());
  shop->OnSelect_Eggs();
  // This list still holds pet 3, so the buttons cannot go by it; they depend on what the tab can
  // actually sell.
  EXPECT_FALSE(cfg().GetLockedEggs().empty());
  EXPECT_FALSE(shop->BuyButtonsShown());
  shop->OnClick_Buy();
  shop->OnClick_AdsBuy();
  EXPECT_EQ(Wallet::Coin(), 9000) << "nothing to draw, nothing paid";
  EXPECT_EQ(advertRequests, 0);
  EXPECT_FALSE(cfg().Pet(3)->IsPetUnlock());
}

TEST_F(ShopScreenTest, ActivationOpensTheSkinTabAndWritesThePriceAndMoney) {
  PM::SetCoin(1234);
  Build();
  Open();
  // Leaves the screen from the eggs tab, so the checks below fail if reopening keeps the last tab
  // or its price of 2000.
  shop->OnSelect_Eggs();
  shop->OnClick_HomeScreen();
  Open();
  EXPECT_TRUE(shop->IsSkinTab);
  EXPECT_EQ(shop->price, 1000);
  auto* price = shop->gameObject().findDeep("Price")->getComponent<engine::Text>();
  EXPECT_EQ(price->text, "1000 <sprite=0>");
  auto* count = shop->gameObject().findDeep("Count")->getComponent<engine::Text>();
  EXPECT_EQ(count->text, "1234");
}

TEST_F(ShopScreenTest, SlotsBeyondTheCatalogueAreComingSoonAndTheDrawKeepsToTheGrid) {
  // A grid of 8 skin slots over 6 skins, 2 egg slots over 4 sellable pets.
  PM::SetCoin(100000);
  Build({8, 2});
  Open();
  EXPECT_EQ(slot(6).ID, -1);
  EXPECT_TRUE(slot(6).ComingSoon());
  EXPECT_FALSE(slot(6).Locked());
  EXPECT_FALSE(slot(6).IconShown());
  shop->OnSelect_Eggs();
  run(1.0f);
  // Two egg slots starting at pet 4 give only pets 4 and 5, although 6 and 7 are locked and for
  // sale too.
  EXPECT_EQ(shop->GetLockedIDs(), (std::vector<int>{4, 5}));
  shop->OnClick_Buy();
  run(1.0f);
  shop->OnClick_Buy();
  run(1.0f);
  EXPECT_TRUE(cfg().Pet(4)->IsPetUnlock());
  EXPECT_TRUE(cfg().Pet(5)->IsPetUnlock());
  EXPECT_FALSE(cfg().Pet(6)->IsPetUnlock()) << "pets the grid does not show are never drawn";
  EXPECT_FALSE(shop->BuyButtonsShown());
  // A third press with plenty of money left: the total stays at two eggs, 2 x 2000 = 4000, because
  // the grid has nothing more to draw.
  shop->OnClick_Buy();
  EXPECT_EQ(Wallet::Coin(), 100000 - 4000);
}

TEST_F(ShopScreenTest, WearingAnOwnedSkinIsFreeAndLockedOrComingSoonSlotsDoNothing) {
  OwnSkins({2});
  PM::SetCoin(50);
  int changes = 0;
  // The action is static while the hook refers to a local of this test, so it has to be removed
  // before the test returns; a later skin change would otherwise write to a dead variable.
  const int hook = GameplayController::SkinChangedAction.add([&] { ++changes; });
  Build({8, 4});
  Open();
  EXPECT_TRUE(slot(0).Selected());
  slot(1).OnClick_Select();  // locked
  slot(7).OnClick_Select();  // coming soon
  EXPECT_EQ(PM::CurrentSkin(), 0);
  EXPECT_EQ(changes, 0);
  slot(2).OnClick_Select();
  EXPECT_EQ(PM::CurrentSkin(), 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Wallet::Coin(), 50);
  EXPECT_TRUE(slot(2).Selected());
  EXPECT_FALSE(slot(0).Selected());
  GameplayController::SkinChangedAction.remove(hook);
}

TEST_F(ShopScreenTest, TheAdvertDrawsForFreeOncePerAdvert) {
  PM::SetCoin(0);
  Build();
  Open();
  shop->OnClick_AdsBuy();
  shop->OnClick_AdsBuy();  // a second press while the advert is up
  EXPECT_EQ(advertRequests, 1);
  EXPECT_FALSE(shop->AdsBuyButton()->interactable);
  EXPECT_EQ(lockedSkins().size(), 5u) << "nothing before the reward";
  // The advert goes down before its reward runs, so afterwards the screen finds neither an advert
  // showing nor one pending and enables the button again.
  advertUp = false;
  pendingReward();
  EXPECT_EQ(lockedSkins().size(), 4u);
  EXPECT_EQ(Wallet::Coin(), 0);
  EXPECT_TRUE(shop->AdsBuyButton()->interactable);
}

TEST_F(ShopScreenTest, TheAdvertButtonComesBackWhenNoAdvertRewards) {
  PM::SetCoin(0);
  Build();
  Open();
  // The request fails at once, so the button must be back without a frame having run.
  advertReady = false;  // none loaded
  shop->OnClick_AdsBuy();
  EXPECT_FALSE(shop->AdvertPending());
  EXPECT_TRUE(shop->AdsBuyButton()->interactable);
  // A closed advert sends the screen no call; it can learn of it only by asking advertShowing as
  // frames pass. So the request stays pending for as long as the advert is up, and ends within 0.1
  // s of it closing.
  advertReady = true;  // shown, then closed early
  shop->OnClick_AdsBuy();
  run(0.2f);
  EXPECT_TRUE(shop->AdvertPending());
  advertUp = false;
  run(0.1f);
  EXPECT_FALSE(shop->AdvertPending());
  EXPECT_TRUE(shop->AdsBuyButton()->interactable);
  EXPECT_EQ(lockedSkins().size(), 5u);
}

TEST_F(ShopScreenTest, ARewardArrivingAfterTheScreenClosedStillUnlocks) {
  PM::SetCoin(0);
  Build();
  Open();
  shop->OnClick_AdsBuy();
  shop->OnClick_HomeScreen();
  advertUp = false;
  // The screen is already hidden, yet the player has watched the advert, so the unlock is settled
  // here without any playback.
  pendingReward();
  EXPECT_EQ(lockedSkins().size(), 4u);
  EXPECT_FALSE(shop->Drawing()) << "nothing plays on a hidden screen";
}

TEST(ShopDrawPlanTest, EveryCandidateButOneIsLitAndTheSameSeedDrawsTheSame) {
  // Two generators with the same seed, because drawing twice from one would carry on its sequence
  // instead of repeating it.
  engine::Rng a(5), b(5);
  const ShopDrawPlan pa = PlanShopDraw({1, 2, 3, 4, 5}, a);
  const ShopDrawPlan pb = PlanShopDraw({1, 2, 3, 4, 5}, b);
  EXPECT_EQ(pa.highlights, pb.highlights);
  EXPECT_EQ(pa.winner, pb.winner);
  std::vector<int> all = pa.highlights;
  all.push_back(pa.winner);
  // Sorted, the lit IDs plus the winner must equal the candidates, so none is lost, repeated or
  // both lit and won.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(PlanShopDraw({9}, a).winner, 9);
  EXPECT_TRUE(PlanShopDraw({9}, a).highlights.empty());
  // With no candidates the winner is -1, which callers must check before using it as an ID.
  EXPECT_EQ(PlanShopDraw({}, a).winner, -1);
}

class ShopPayTest : public shop_test::ShopFixture {};

TEST_F(ShopPayTest, APetWhoseSaveCannotBeWrittenStaysLockedAndCostsNothing) {
  PM::SetCoin(3000);
  // The save folder is a file: the pet's save cannot be written.
  std::filesystem::create_directories(dir);
  // A plain file takes the name the save folder needs, so nothing can be created beneath it. The
  // coins must stay at 3000, so a failed save may not end in a charge.
  std::ofstream(dir / "PetData") << "not a folder";
  EXPECT_EQ(PayShopWin(cfg(), ShopTab::Eggs, 4, 2000), ShopPayResult::NotSaved);
  EXPECT_FALSE(cfg().Pet(4)->IsPetUnlock());
  EXPECT_EQ(Wallet::Coin(), 3000);
  EXPECT_EQ(PayShopWin(cfg(), ShopTab::Eggs, 3, 2000), ShopPayResult::NotLocked) << "pet 3 is not sold";
  EXPECT_EQ(PayShopWin(cfg(), ShopTab::Skins, 0, 1000), ShopPayResult::NotLocked) << "owned already";
  // An ID past the catalogue gets the same answer as an owned entry, not a lookup out of range.
  EXPECT_EQ(PayShopWin(cfg(), ShopTab::Skins, 99, 1000), ShopPayResult::NotLocked);
  EXPECT_EQ(PayShopWin(cfg(), ShopTab::Skins, 1, 5000), ShopPayResult::NotEnoughMoney);
  EXPECT_EQ(Wallet::Coin(), 3000);
}

}  // namespace

namespace {

class ShopAutoplayTest : public ShopScreenTest {
 protected:
  AutoplayBot* bot = nullptr;
  ShopAutoplay* shopper = nullptr;
  // The base SetUp comes first because Build needs its world. Connect comes last, as it ties the
  // finished screen to the bot through the bot's start hook.
  void SetUp() override {
    ShopScreenTest::SetUp();
    Build();
    auto& botObject = world.w().create("AutoplayBot");
    botObject.setActive(false);  // only its start hook is used here
    bot = &botObject.addComponent<AutoplayBot>();
    shopper = &world.w().create("ShopAutoplay").addComponent<ShopAutoplay>();
    shopper->Connect(*shop, *bot);
  }
  // Holds the start as the bot asks before each press, until the shopper lets go.
  int holdUntilFree() {
    int frames = 0;
    // Each pass asks the hook again and steps one frame, so the shopper can open the screen, buy
    // and leave in between. The cap of 2000 frames is 20 s, and a return of 2000 means it never
    // let go.
    while (bot->holdBeforeStart() && frames < 2000) {
      world.engine->frame(0.01f);
      ++frames;
    }
    return frames;
  }
};

TEST_F(ShopAutoplayTest, BuysOnceWhenItHasSavedEnoughThenLetsTheRunStart) {
  PM::SetCoin(2500);
  EXPECT_GT(holdUntilFree(), 0);
  EXPECT_EQ(shopper->Purchases(), 1);
  EXPECT_EQ(Wallet::Coin(), 1500);
  EXPECT_EQ(lockedSkins().size(), 4u);
  EXPECT_FALSE(shop->gameObject().activeSelf()) << "back on the main screen";
  // The same visit does not shop again; the next one (after a run) does.
  EXPECT_FALSE(bot->holdBeforeStart());
  // A started run is what opens a new visit. The 1500 left then buys a second skin and leaves 500,
  // too little for a third.
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  holdUntilFree();
  EXPECT_EQ(shopper->Purchases(), 2);
  EXPECT_EQ(Wallet::Coin(), 500);
}

TEST_F(ShopAutoplayTest, BuysEggsWhenTheSkinsAreAllOwnedAndNothingWithoutTheMoneyOrAnythingLeft) {
  OwnSkins({1, 2, 3, 4, 5});
  // One coin short of an egg at 2000. The shopper must not hold the start for a purchase it cannot
  // make.
  PM::SetCoin(1999);
  EXPECT_FALSE(bot->holdBeforeStart()) << "1999 buys no egg, and no skin is left";
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  PM::SetCoin(2000);
  holdUntilFree();
  EXPECT_EQ(shopper->Purchases(), 1);
  EXPECT_EQ(Wallet::Coin(), 0);
  // One of the four pets for sale was bought, which leaves 3; the limit of 10 is above four and
  // cuts nothing off.
  EXPECT_EQ(ShopCandidates(cfg(), ShopTab::Eggs, 10).size(), 3u);
  OwnPets({4, 5, 6, 7});
  PM::SetCoin(90000);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  EXPECT_FALSE(bot->holdBeforeStart()) << "nothing left to draw";
  EXPECT_EQ(Wallet::Coin(), 90000);
}

}  // namespace
