// The chest popup after the land and the offer of a collected attach item, on the real
// land, runner and advert service in a headless world with a scripted ad network and a
// data folder of its own: how many keys open the popup and how many it spends, the
// reveal and where the best reward hides, what each chest pays, the advert's keys, the
// money roll, and the content rules of the chests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/assets_dir.h"
#include "engine/storage/files.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/endgame/complete_panel.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/endgame_hud_controller.h"
#include "game/endgame/land_scene_setup.h"
#include "game/meta/box_item.h"
#include "game/meta/chest_reward_popup.h"
#include "game/meta/chest_settings.h"
#include "game/meta/skin_collected_popup.h"
#include "game/runner/attach_item.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "game/services/app_open_ad_manager.h"
#include "tests/game/ads_test_support.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
namespace fs = std::filesystem;

namespace {

// Builds the land, the runner and the advert service for each test and lets the test act as the ad
// network. Saves go to a folder of the test's own, so stored keys, coins and unlocks start fresh.
class ChestTest : public ::testing::Test {
 protected:
  fs::path dir_;
  ads_test::ScriptedNetwork net;  // outlives the world's objects
  runner_test::World world;
  ads_test::AdsService ads;
  // Declared after the world, so it is destroyed before the engine it was built on.
  std::unique_ptr<engine::UI> ui;
  runner_test::TestPools pools;
  RunnerSetup runner;
  LandSetup land;
  std::vector<engine::SplinePath*> paths_;

  void SetUp() override {
    // The process id and the test's name keep tests that run side by side from sharing a folder.
    dir_ = fs::temp_directory_path() / ("petloom-chests-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Set before the services are built, so nothing they load or store touches the real data
    // folder.
    engine::files::setDataDir(dir_);
    AppOpenAdManager::ResetForTests();
    ads = ads_test::AddAdsService(w(), net);
    // The network answers through callbacks that the test fires itself. Firing this one reports
    // that its setup is finished, and the frame after it lets the service go on. The same pattern
    // of a reply followed by frames is used for each advert.
    if (net.initDone) net.initDone();
    Frame();
    ui = std::make_unique<engine::UI>(*world.engine);
    pools = runner_test::AddTestPools(w());
    runner = BuildRunner(w(), nullptr, nullptr);
    // Options() is virtual and is called here rather than in a constructor, so a derived fixture's
    // override takes effect.
    land = BuildEndgameLand(w(), nullptr, *runner.player, Options());
    land.root->transform().setPosition(engine::vec3(0, 0, 100));
    paths_ = world.straightPaths(2);
  }
  void TearDown() override {
    // The pets live in a configuration shared by the whole process. Without this a pet unlocked in
    // one test would count as owned in the next, and the chests would offer something else.
    for (auto& p : GameConfigsSO::Instance().petDatas)
      if (p) p->currentPetData = {};
    AppOpenAdManager::ResetForTests();
    engine::files::setDataDir({});
    fs::remove_all(dir_);
  }

  // A derived fixture overrides this to change how the land is built.
  virtual LandSetupOptions Options() const { return {}; }
  engine::World& w() { return world.w(); }
  void Frame() { world.engine->frame(1.0f / 60.0f); }
  ChestRewardPopup& chests() { return *land.hud->Chests(); }
  SkinCollectedPopup& collected() { return *land.hud->Collected(); }
  bool PanelShown() { return land.hud->Panel()->gameObject().activeSelf(); }

  // A visit of the land ended on the finish pad, holding `keys` keys.
  void FinishWith(int keys, AttachItem* worn = nullptr) {
    // Init puts the runner back on its paths, so the helper can be called again for each case of a
    // loop. The worn item goes on after that and before the visit starts.
    runner.player->Init(paths_, {}, {});
    land.controller->InitEndgame(*runner.player);
    if (worn) runner.player->WearAttachItem(*worn);
    land.controller->PreStartEndgame();
    world.runFor(2.0f);
    // A fatal check in a helper leaves only the helper, and the calling test goes on. Tests that
    // need the popup therefore assert that it is shown.
    ASSERT_TRUE(land.controller->InVisit());
    // Stored once the visit runs and right before it finishes, so the end of the visit sees
    // exactly this count.
    PreferencesManager::SetPlayerKey(keys);
    land.controller->FinishEndgameEvent();
    world.runFor(1.7f);  // the panel's 1 s and the popup's opening
  }
  // Presses chest i and lets it open.
  void Open(int i) {
    // The press acts at once and the wait covers the opening, so a caller can read the wallet and
    // the chest's state straight afterwards.
    chests().OpenChest(i);
    world.runFor(0.6f);
  }
  void SpendOwnKeys() {
    // Opens from chest 0 upwards until the lit keys are gone. With three of them chests 0 to 2 are
    // opened and 3 to 8 remain.
    for (int i = 0; chests().HasKeyLeft(); ++i) Open(i);
  }
  void RewardedReady() {
    // Completes the load of a rewarded advert. Without this call the service has none to show,
    // which is how the tests play "no advert ready".
    net.succeed(AdFormat::Rewarded);
    Frame();
  }
  // Plays an advert watched to the end. The reward is reported before the close, because a close
  // without one counts as leaving early and gives no keys.
  void AdvertKeys() {
    RewardedReady();
    chests().OnClick_Buy3Key();
    Frame();
    net.earn(AdFormat::Rewarded);
    net.close(AdFormat::Rewarded);
    world.runFor(0.1f);
  }
  static void AllRewardPetsUnlocked() {
    // Ids that are not in the catalogue give no pet and are passed over.
    for (int id : GameConfigsSO::Instance().petsRewardIndex)
      if (PetSO* p = GameConfigsSO::Instance().Pet(id)) p->SetIsPetUnlock(true);
  }
  // In SetSkinUnlock the flag means "still locked", as IsSkinLocking reads it back. False
  // therefore makes each item owned, and true makes it one that can be offered.
  static void AllItemsOwned() {
    for (std::size_t i = 0; i < GameConfigsSO::Instance().iconItems.size(); ++i)
      PreferencesManager::SetSkinUnlock(static_cast<int>(i), false);
  }
};

// ---------------------------------------------------------------- keys

TEST_F(ChestTest, TheStoredKeysDecideWhetherThePopupShowsAndHowManyChestsOpen) {
  // The numbers in the cases below rest on these two, so the test stops here if the settings
  // change.
  ASSERT_EQ(chests().KeySlots(), 3);
  ASSERT_EQ(chests().Items().size(), 9u);
  // With five keys the row of three slots takes three, opens three chests and leaves two stored.
  // Two keys do not fill the row, so no popup appears and nothing is spent.
  struct Case {
    const char* name;
    int stored;
    bool popup;
    int opened;    // chests that open with the player's own keys
    int keysLeft;  // read back as the game reads keys
  } cases[] = {
      {"three keys, three slots", 3, true, 3, 0},
      {"five keys: two stay for the next popup", 5, true, 3, 2},
      {"two keys: straight to the complete panel", 2, false, 0, 2},
      {"a damaged count of -1 reads as none", -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A capture per case, so a warning from an earlier one cannot satisfy this one's check.
    engine::LogCapture log;
    FinishWith(c.stored);
    EXPECT_EQ(chests().IsShown(), c.popup);
    EXPECT_EQ(PanelShown(), !c.popup);
    if (c.stored < 0) {
      EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "player_key"));
    }
    if (!c.popup) {
      EXPECT_EQ(Wallet::Keys(), c.keysLeft);
      // No popup means there is nothing to open, and the complete panel is already showing for the
      // next case.
      continue;
    }
    const int coinBefore = Wallet::Coin();
    int expected = 0;
    for (int i = 0; i < 9; ++i) {
      // Both values are read before the press: the press may spend the last key, and the sum has
      // to hold what the chest promised beforehand.
      const bool hadKey = chests().HasKeyLeft();
      const int money = chests().Item(i)->CurrentRewardMoney();
      chests().OpenChest(i);  // two fast taps on one chest open it once
      Open(i);
      // Counted once although the chest was pressed twice, so a double payment would show up in
      // the coin total below.
      if (hadKey) expected += money;
      // Without keys a chest only shakes.
      EXPECT_EQ(chests().Item(i)->CanOpen(), !hadKey) << "chest " << i;
    }
    EXPECT_EQ(9 - static_cast<int>(chests().UnopenChestIndexList().size()), c.opened);
    EXPECT_EQ(Wallet::Coin() - coinBefore, expected) << "the player's own keys open money only";
    EXPECT_EQ(Wallet::Keys(), c.keysLeft);
    // Out of keys: the rest is revealed once, and the advert and no thanks appear.
    EXPECT_TRUE(chests().HasInitPreview());
    EXPECT_FALSE(chests().KeyRowShown());
    EXPECT_TRUE(chests().Shown(chests().BuyKeyButton()));
    EXPECT_TRUE(chests().Shown(chests().NoThanksButton()));
    EXPECT_FALSE(chests().Shown(chests().CloseButton()));
    for (int i : chests().UnopenChestIndexList()) {
      EXPECT_TRUE(chests().Item(i)->FaceShown());
      // The revealed rewards are drawn faintly, which sets them apart from chests that were opened
      // and paid.
      EXPECT_FLOAT_EQ(chests().Item(i)->FaceOpacity(), 0.6f);
    }
    // No thanks goes on to the complete panel.
    chests().NoThanksButton()->click();
    world.runFor(0.6f);
    EXPECT_FALSE(chests().IsShown());
    EXPECT_TRUE(PanelShown());
  }
}

TEST_F(ChestTest, TheBestRewardNeverHidesInTheLastChestOfTheRowWhileTwoOrMoreRemain) {
  FinishWith(3);
  ASSERT_TRUE(chests().IsShown());
  ASSERT_EQ(chests().BestRewardType(), RewardType::Pet);
  // The rewards are laid out anew on each round, so one good result proves little. If the place
  // were drawn evenly among the six chests left, it would avoid the last one 24 times in a row in
  // about 1.3% of runs ((5/6)^24).
  for (int visit = 0; visit < 24; ++visit) {
    // The last round spent the keys, so they are stored again before Init sets up the popup.
    PreferencesManager::SetPlayerKey(3);
    chests().Init();
    SpendOwnKeys();
    const std::vector<int> unopened = chests().UnopenChestIndexList();
    ASSERT_EQ(unopened.size(), 6u);
    const int best = chests().BestRewardBoxIndex();
    ASSERT_NE(std::find(unopened.begin(), unopened.end(), best), unopened.end()) << "an unopened chest holds it";
    // The list is in row order, so its last entry is the last chest still closed.
    EXPECT_NE(best, unopened.back());
    EXPECT_EQ(chests().Item(best)->FaceType(), RewardType::Pet);
  }
}

// ---------------------------------------------------------------- what a chest pays

TEST_F(ChestTest, AfterTheAdvertKeysEachChestPaysWhatItsRevealShowed) {
  enum class Best { Pet, Skin, None };
  // The cases share their saves and each one takes more away: first the pets, then the items too.
  // An unlock is not undone between cases, so the order of the rows matters.
  struct Case {
    const char* name;
    Best best;
  } cases[] = {{"a locked reward pet", Best::Pet}, {"a locked attach item", Best::Skin}, {"nothing left", Best::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.best != Best::Pet) AllRewardPetsUnlocked();
    if (c.best == Best::None) AllItemsOwned();
    // Cleared first, so that finding it set later shows that this prize set it.
    PreferencesManager::SetNotifyPet(false);
    FinishWith(3);
    ASSERT_TRUE(chests().IsShown());
    EXPECT_EQ(chests().BestRewardShown(), c.best != Best::None);
    SpendOwnKeys();
    // With nothing left to win the chosen chest holds money like the rest.
    const int best = c.best == Best::None ? -1 : chests().BestRewardBoxIndex();
    // Kept now, because it is needed to check the unlock after the chest has been opened.
    const int prize = chests().BestRewardPrizeIndex();
    if (c.best == Best::None) {
      EXPECT_EQ(chests().BestRewardType(), RewardType::Money);
    } else {
      EXPECT_EQ(chests().BestRewardType(), c.best == Best::Pet ? RewardType::Pet : RewardType::Skin);
      ASSERT_GE(best, 0);
    }
    // What the reveal showed, chest by chest.
    std::vector<int> shown(9, -1);
    // Chests already opened and the one with the best reward keep -1, an amount no chest pays, so
    // a mix-up between chests would fail the comparison.
    for (int i : chests().UnopenChestIndexList()) {
      BoxItem* box = chests().Item(i);
      if (box->FaceType() != RewardType::Money) continue;
      shown[static_cast<std::size_t>(i)] = box->CurrentRewardMoney();
      EXPECT_EQ(box->gameObject().findDeep("RewardText")->getComponent<engine::Text>()->text,
                "+ " + std::to_string(box->CurrentRewardMoney()));
    }
    AdvertKeys();
    EXPECT_EQ(Wallet::Keys(), 3) << "three keys for the advert";
    EXPECT_TRUE(chests().KeyRowShown());
    // The faces are covered again before the new keys are used, but the amounts behind them must
    // not be drawn anew.
    for (int i : chests().UnopenChestIndexList()) EXPECT_FALSE(chests().Item(i)->FaceShown()) << "hidden again";

    // The best chest first (when there is one), then two money chests.
    std::vector<int> order;
    if (best >= 0) order.push_back(best);
    for (int i : chests().UnopenChestIndexList())
      if (i != best && order.size() < 3) order.push_back(i);
    // The three chests match the three advert keys. With no best reward left, all three are money
    // chests.
    for (int i : order) {
      const int coin = Wallet::Coin();
      Open(i);
      if (i == best) {
        EXPECT_EQ(Wallet::Coin(), coin) << "the best reward gives no money";
        if (c.best == Best::Pet) {
          PetSO* pet = GameConfigsSO::Instance().Pet(prize);
          EXPECT_TRUE(pet->IsPetUnlock());
          EXPECT_TRUE(PreferencesManager::NotifyPet());
          // A fresh object loaded from storage shows that the unlock was written to disk. The
          // shared pet would look unlocked even if the save had failed.
          PetSO copy;
          copy.petID = prize;
          copy.LoadData();
          EXPECT_TRUE(copy.currentPetData.isPetUnlock) << "the pet is saved";
        } else {
          EXPECT_FALSE(PreferencesManager::IsSkinLocking(prize));
          // An item won from a chest is marked as collected as well as owned, so both flags are
          // checked.
          EXPECT_TRUE(PreferencesManager::IsSkinCollected(prize));
        }
      } else {
        EXPECT_EQ(Wallet::Coin() - coin, shown[static_cast<std::size_t>(i)]) << "chest " << i;
      }
    }
    // Closes the popup so the next case starts from a finished visit.
    chests().OnClick_NoThanks();
    world.runFor(0.6f);
  }
}

TEST_F(ChestTest, ARewardPetMissingFromTheCatalogueIsWarnedAndPassedOver) {
  GameConfigsSO& cfg = GameConfigsSO::Instance();
  const std::vector<int> saved = cfg.petsRewardIndex;
  // The list belongs to the shared configuration. The destructor puts it back even when a fatal
  // check leaves the test early.
  struct Restore {
    GameConfigsSO& cfg;
    std::vector<int> saved;
    ~Restore() { cfg.petsRewardIndex = saved; }
  } restore{cfg, saved};
  // In the first row the missing id is skipped and the next id in the list is used. In the second
  // the list runs out, and the choice falls through to an attach item.
  struct Case {
    const char* name;
    std::vector<int> rewards;
    RewardType type;
  } cases[] = {
      {"the next reward pet instead", {9999, saved.front()}, RewardType::Pet},
      {"only a missing pet: an attach item instead", {9998}, RewardType::Skin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cfg.petsRewardIndex = c.rewards;
    engine::LogCapture log;
    FinishWith(3);
    ASSERT_TRUE(chests().IsShown());
    // The warning has to name the missing id, so that whoever edits the list can find the entry.
    EXPECT_TRUE(log.contains(engine::LogLevel::Warn, std::to_string(c.rewards.front())));
    EXPECT_EQ(chests().BestRewardType(), c.type);
    if (c.type == RewardType::Pet) {
      EXPECT_EQ(chests().BestRewardPrizeIndex(), saved.front());
    }
    chests().OnClick_NoThanks();
    world.runFor(0.6f);
  }
}

TEST_F(ChestTest, TheKeysAdvertPaysOnceAndGivesItsButtonBackWhenItDoesNotReward) {
  enum class Advert { Rewards, ClosedEarly, Unavailable };
  // The three outcomes differ in what the network reports: a reward and then a close, a close
  // alone, or nothing at all.
  struct Case {
    const char* name;
    Advert advert;
    int keys;
  } cases[] = {{"watched to the end", Advert::Rewards, 3},
               {"closed before its reward", Advert::ClosedEarly, 0},
               {"no advert ready", Advert::Unavailable, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinishWith(3);
    SpendOwnKeys();
    ASSERT_EQ(Wallet::Keys(), 0);
    if (c.advert != Advert::Unavailable) RewardedReady();
    // The network counts over the whole test, so each case compares with the count at its own
    // start.
    const int showsBefore = net.shows(AdFormat::Rewarded);
    engine::Button* buy = chests().BuyKeyButton();
    chests().OnClick_Buy3Key();
    // Pressed again before a frame runs, as a fast double tap would be.
    chests().OnClick_Buy3Key();
    Frame();
    if (c.advert != Advert::Unavailable) {
      EXPECT_EQ(net.shows(AdFormat::Rewarded), showsBefore + 1) << "one advert for two presses";
      EXPECT_FALSE(buy->interactable) << "no press while the advert plays";
      if (c.advert == Advert::Rewards) net.earn(AdFormat::Rewarded);
      net.close(AdFormat::Rewarded);
      world.runFor(0.1f);
      // Networks can report a reward late or twice. The keys were paid for this advert already, so
      // the count must stay at 3.
      net.earn(AdFormat::Rewarded);  // a reward reported again pays nothing more
      world.runFor(0.1f);
    }
    EXPECT_EQ(Wallet::Keys(), c.keys);
    // CurrentKey is the index of the last lit key and not a count: 3 keys give 2, and none gives
    // -1.
    EXPECT_EQ(chests().CurrentKey(), c.keys - 1);
    if (c.advert != Advert::Rewards) {
      EXPECT_TRUE(chests().Shown(buy));
      EXPECT_TRUE(buy->interactable) << "the player may try again";
    } else {
      // After a rewarded advert the offer is gone, while after a failed one it stays and can be
      // pressed.
      EXPECT_FALSE(chests().Shown(buy));
    }
    chests().OnClick_NoThanks();
    world.runFor(0.6f);
  }
}

// Each band is tested at its first and last roll. Rolls 1 to 49 give 20, 50 to 69 give 40, 70 to
// 79 give 60, 80 to 89 give 80, 90 to 96 give 100 and 97 to 100 give 150. Over the 100 rolls that
// averages 44.8 a chest, a figure that moves with any band that is shifted.
TEST(ChestMoneyTest, TheRollPicksTheBandItFallsIn) {
  struct Case {
    int r, money;
  } cases[] = {{1, 20}, {49, 20}, {50, 40}, {69, 40}, {70, 60}, {79, 60}, {80, 80},
               {89, 80}, {90, 100}, {96, 100}, {97, 150}, {100, 150}};
  for (const Case& c : cases) EXPECT_EQ(ChestMoneyForRoll(c.r), c.money) << "r = " << c.r;
}

// ---------------------------------------------------------------- the collected item

TEST_F(ChestTest, AnItemPickedUpOnTheRoadIsOfferedAfterTheChestsAndBoughtOnceWithAnAdvert) {
  auto& itemObj = w().create("Worn");
  auto& worn = itemObj.addComponent<AttachItem>();
  worn.skinId = 4;
  // True means locked here, so the item can still be offered. The next line clears the collected
  // mark to show later that the offer itself sets it.
  PreferencesManager::SetSkinUnlock(4, true);
  PreferencesManager::SetSkinCollected(4, false);
  // Kept to show that buying an item does not change what the player wears.
  const int wornBefore = PreferencesManager::CurrentAttachSkin();

  // With keys the chests come first; no thanks leads to the offer, not yet to the panel.
  FinishWith(3, &worn);
  ASSERT_TRUE(chests().IsShown());
  EXPECT_FALSE(collected().IsShown());
  chests().OnClick_NoThanks();
  world.runFor(0.6f);
  ASSERT_TRUE(collected().IsShown());
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(collected().Id(), 4);
  EXPECT_TRUE(PreferencesManager::IsSkinCollected(4)) << "offering it marks it collected";

  RewardedReady();
  const int showsBefore = net.shows(AdFormat::Rewarded);
  collected().OnClick_Ads();
  collected().OnClick_Ads();
  Frame();
  EXPECT_EQ(net.shows(AdFormat::Rewarded), showsBefore + 1) << "one advert for two presses";
  net.earn(AdFormat::Rewarded);
  net.close(AdFormat::Rewarded);
  // Gives the offer time to close and the complete panel time to appear.
  world.runFor(0.7f);
  EXPECT_FALSE(PreferencesManager::IsSkinLocking(4)) << "owned";
  EXPECT_EQ(PreferencesManager::CurrentAttachSkin(), wornBefore) << "owned, not put on";
  EXPECT_FALSE(collected().IsShown());
  EXPECT_TRUE(PanelShown());

  // Owned now: the next level goes straight to the panel.
  FinishWith(0, &worn);
  // The runner wears the same item again, so it is ownership that holds the offer back. With no
  // keys there is no chest popup in between either.
  EXPECT_FALSE(collected().IsShown());
  EXPECT_TRUE(PanelShown());
}

TEST_F(ChestTest, AnItemAdvertThatDoesNotRewardLeavesTheOfferOpenAndItsButtonBack) {
  auto& itemObj = w().create("Worn");
  auto& worn = itemObj.addComponent<AttachItem>();
  worn.skinId = 2;
  PreferencesManager::SetSkinUnlock(2, true);
  FinishWith(0, &worn);
  ASSERT_TRUE(collected().IsShown());
  RewardedReady();
  collected().OnClick_Ads();
  Frame();
  EXPECT_FALSE(collected().AdsButton()->interactable);
  // Closed without a reward being earned, so the item stays locked and the button must come back.
  net.close(AdFormat::Rewarded);
  world.runFor(0.2f);
  EXPECT_TRUE(PreferencesManager::IsSkinLocking(2));
  EXPECT_TRUE(collected().IsShown());
  EXPECT_TRUE(collected().AdsButton()->interactable);
}

TEST_F(ChestTest, AnItemOfferClosedWithoutBuyingIsNotOfferedAgainOnTheCompletePanel) {
  auto& itemObj = w().create("Worn");
  auto& worn = itemObj.addComponent<AttachItem>();
  worn.skinId = 3;
  PreferencesManager::SetSkinUnlock(3, true);
  FinishWith(0, &worn);
  ASSERT_TRUE(collected().IsShown());
  ASSERT_NE(collected().CloseButton(), nullptr);
  collected().CloseButton()->click();
  world.runFor(0.7f);
  ASSERT_TRUE(PanelShown());
  ASSERT_NE(land.hud->Panel(), nullptr);
  // An id of -1 means the panel has no item to offer. Without this the player would be asked again
  // about the item just refused.
  EXPECT_EQ(land.hud->Panel()->ItemId(), -1) << "the same item is not offered twice in one visit";
  EXPECT_TRUE(PreferencesManager::IsSkinLocking(3));
}

// ---------------------------------------------------------------- the bot

// The land bot at the chest popup, pressing through the real buttons.
class ChestBotTest : public ChestTest {
 protected:
  // With autoplay on, the land is built with its bot, and the rest of the fixture stays the same.
  LandSetupOptions Options() const override {
    LandSetupOptions o;
    o.autoplay = true;
    return o;
  }
  // Checks before each frame and once more after the last, and stops in the frame where the
  // condition first holds, so the test can act at that moment. The time is counted in frames of
  // 1/60 s: 20 seconds are at most 1200 frames.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  int Opened() { return static_cast<int>(chests().Items().size() - chests().UnopenChestIndexList().size()); }
};

TEST_F(ChestBotTest, AfterItsOwnKeysItTakesTheAdvertKeysOnceWhenAnAdvertIsReadyThenLeavesByNoThanks) {
  ASSERT_NE(land.bot, nullptr);
  enum class Advert { Watched, ClosedEarly, NotReady };
  // The own keys open three chests, and a watched advert adds three more for a total of 6. In the
  // other two cases the bot has to leave with 3.
  struct Case {
    const char* name;
    Advert advert;
    int opened;
  } cases[] = {
      {"an advert ready and watched: three chests more", Advert::Watched, 6},
      {"an advert closed before its reward", Advert::ClosedEarly, 3},
      {"no advert ready", Advert::NotReady, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinishWith(3);
    ASSERT_TRUE(chests().IsShown());
    if (c.advert != Advert::NotReady) RewardedReady();
    const int shows = net.shows(AdFormat::Rewarded);
    if (c.advert != Advert::NotReady) {
      ASSERT_TRUE(RunUntil([&] { return net.shows(AdFormat::Rewarded) > shows; }, 20.0f)) << "the offer was not taken";
      EXPECT_EQ(Opened(), 3) << "its own keys first";
      EXPECT_EQ(Wallet::Keys(), 0);
      world.runFor(1.0f);
      // The bot keeps running during this second, so a press on the offer would show as a second
      // advert.
      EXPECT_EQ(net.shows(AdFormat::Rewarded), shows + 1) << "no press while the advert plays";
      if (c.advert == Advert::Watched) net.earn(AdFormat::Rewarded);
      net.close(AdFormat::Rewarded);
      Frame();
    }
    // Counted again after the advert, so from here on a further show means the bot took the offer
    // twice.
    const int showsAtTheChests = net.shows(AdFormat::Rewarded);
    ASSERT_TRUE(RunUntil([&] { return !chests().IsShown(); }, 20.0f)) << "the bot never left the chests";
    EXPECT_EQ(net.shows(AdFormat::Rewarded), showsAtTheChests) << "the offer is taken once a popup";
    EXPECT_EQ(Opened(), c.opened);
    EXPECT_EQ(Wallet::Keys(), 0) << "every key the popup lit was spent";
  }
}

// ---------------------------------------------------------------- content

TEST(ChestContentTest, ShippedChestsPassAndBrokenSettingsAreNamed) {
  std::vector<std::string> shipped;
  const ChestSettings s = LoadChestSettings(assetsDir(), shipped, true);
  // GoogleTest evaluates the streamed text only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(shipped.empty()) << shipped.front();
  EXPECT_EQ(s.chests, 9);
  EXPECT_EQ(s.keySlots, 3);

  const fs::path dir = fs::temp_directory_path() / ("petloom-chest-content-" + std::to_string(getpid()));
  // Each broken file must give exactly one problem that names the place at fault. A bad value
  // falls back on its own: with 4 chests and 5 slots the 4 is kept and the slots go back to 3. A
  // file that cannot be used as a whole gives 9 and 3.
  struct Case {
    const char* json;  // nullptr: no file
    const char* names;
    int chests, keySlots;  // what the game uses then
  } cases[] = {
      {R"({"chests": 9, "keySlots": 0})", "/keySlots", 9, 3},
      {R"({"chests": 9, "keySlots": -1})", "/keySlots", 9, 3},
      {R"({"chests": 4, "keySlots": 5})", "/keySlots", 4, 3},
      {R"({"chests": 0, "keySlots": 3})", "/chests", 9, 3},
      {R"({"chests": 40, "keySlots": 3})", "/chests", 9, 3},
      {R"({"chests": "nine"})", "/chests", 9, 3},
      {"[1, 2]", "scenes/ChestRewardPopup.json", 9, 3},
      {nullptr, "scenes/ChestRewardPopup.json", 9, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json ? c.json : "(no file)");
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is loaded.
    if (c.json) std::ofstream(dir / kChestSettingsFile) << c.json;
    std::vector<std::string> problems;
    const ChestSettings got = LoadChestSettings(dir, problems, true);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.names), std::string::npos) << problems[0];
    EXPECT_EQ(got.chests, c.chests);
    EXPECT_EQ(got.keySlots, c.keySlots);
  }
  // An attach item the chests could offer with no look to draw.
  GameConfigsSO cfg;
  // A local configuration leaves the shared one untouched. Fifteen icons are items 0 to 14, and
  // the check is expected to fault two of them, starting with 13.
  cfg.iconItems.assign(15, "spr");
  std::vector<std::string> out;
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / kChestSettingsFile) << R"({"chests": 9, "keySlots": 3})";
  // The return value is the number of problems found, and it has to agree with what was added to
  // the list.
  EXPECT_EQ(CheckChestContent(dir, cfg, out), 2);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out[0].find("/iconItems/13"), std::string::npos) << out[0];
  fs::remove_all(dir);
}

}  // namespace
