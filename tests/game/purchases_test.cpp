// Purchases through the local store: the dialog's answers, grants by product and
// transaction, the journal across restarts, the pack's whole grant, the removal of
// adverts, and the sale offer's clock with its button and popup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/fake_clock.h"
#include "engine/device/language.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "engine/ui/text.h"
#include "game/core/gameplay_controller.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/game_configs_so.h"
#include "game/data/json_fields.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/simple_save.h"
#include "game/endgame/pet_follow_nest_controller.h"
#include "game/meta/iap_button.h"
#include "game/meta/main_hud_setup.h"
#include "game/meta/sale_off_popup.h"
#include "game/meta/sale_off_popup_build.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/iap_manager.h"
#include "game/services/local_store.h"
#include "game/services/local_store_dialog.h"
#include "game/services/purchase_grants.h"
#include "game/services/purchase_journal.h"
#include "game/services/sale_offer_clock.h"
#include "game/services/store_services_setup.h"
#include "game/scenes/ui_build.h"
#include "tests/game/ads_test_support.h"
#include "tests/support/durable_recording_prefs.h"

using namespace petloom;
using PM = PreferencesManager;
using State = PurchaseJournal::State;

namespace {

// Tests buy by index, not by name: kNoAds is product 0 and kPack is product 1 because
// StoreSettings lists them in that order. Swapping them there would make each BuyProductID call
// buy the other product.
constexpr const char* kNoAds = "game.corvane.petloom.removeads";
constexpr const char* kPack = "game.corvane.petloom.monsterpack";

// A memory store whose multi-key durable writes can be made to fail (nothing stored)
// from the n-th one on, as a full disk would.
class FailingPrefs : public test_support::DurableRecordingPrefs {
 public:
  // Zero is a lasting state: once the count runs down, each further multi-key write fails until a
  // test sets the field again. With 1, the first write passes and drops the count to 0, and the
  // second is refused.
  int togetherLeftBeforeFailure = -1;  // -1: never fails
 protected:
  bool storeTogetherDurable(std::span<const Write> writes) override {
    // The refusal comes before the base class is called, so a failed write leaves neither stored
    // values nor an entry in the recorded keys.
    if (togetherLeftBeforeFailure == 0) return false;
    if (togetherLeftBeforeFailure > 0) --togetherLeftBeforeFailure;
    return DurableRecordingPrefs::storeTogetherDurable(writes);
  }
};

// The defaults give a store that needs no start-up time, asks through the dialog and delivers
// without delay, so a test changes only the setting it is about.
LocalStoreSettings StoreSettings(LocalStoreAnswer answer = LocalStoreAnswer::Ask, float delay = 0.0f) {
  LocalStoreSettings s;
  s.products = {{kNoAds, "No Adverts", "no adverts", "$2.99"}, {kPack, "Monster Pack", "a pet and two items", "$4.99"}};
  s.initSeconds = 0.0f;
  s.answer = answer;
  s.purchaseDelaySeconds = delay;
  return s;
}

// Filled by the callbacks that SetUp and Launch install. It collects across launches within one
// test, since nothing clears it.
struct Seen {
  std::vector<std::string> steps;  // the pack's live effects, in order
  int adsGranted = 0;
  int petFollowed = -1;
};

class PurchasesTest : public ::testing::Test {
 public:
  ads_test::AdsWorld ads;
  FailingPrefs prefs;
  std::filesystem::path dir;
  Seen seen;
  engine::GameObject* storeRoot = nullptr;
  // Handles returned when the two static events are subscribed to; TearDown needs them to
  // unsubscribe.
  int unlockHook = 0, followHook = 0;

  void SetUp() override {
    engine::setPrefs(&prefs);
    // The process id and the test name keep test processes running side by side from sharing a
    // save directory, and the removal below clears what an aborted run with the same name may have
    // left.
    dir = std::filesystem::temp_directory_path() /
          ("petloom-purchases-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    engine::files::setDataDir(dir);
    auto cfg = std::make_unique<GameConfigsSO>();
    // Builds pets 0 up to and including the pack's pet, so a pet's position in petDatas equals its
    // petID. Pets 0 to 2 are unlocked and can follow from the start; the pack's pet can follow but
    // starts locked, so only a grant can unlock it.
    for (int i = 0; i <= MonsterPack::PET_ID; ++i) {
      auto p = std::make_shared<PetSO>();
      p->petID = i;
      p->isUnlockDefault = i <= 2;
      p->isPetFollow = i <= 2 || i == MonsterPack::PET_ID;
      cfg->petDatas.push_back(p);
    }
    GameConfigsSO::SetInstance(std::move(cfg));
    // Both events are static and outlive the fixture, while the lambdas capture this. They record
    // in the same list as the pack's own callbacks, which lets a test check the order across all
    // of them.
    unlockHook = PetFollowNestController::onChangePetFollowUnlock.add([this] { seen.steps.push_back("unlock hook"); });
    followHook = GameplayController::PetFollowChangedAction.add([this](int id) {
      seen.steps.push_back("follow " + std::to_string(id));
      seen.petFollowed = id;
    });
  }
  void TearDown() override {
    // Without these removals the next test's events would call into a destroyed fixture.
    PetFollowNestController::onChangePetFollowUnlock.remove(unlockHook);
    GameplayController::PetFollowChangedAction.remove(followHook);
    GameConfigsSO::ResetInstance();
    engine::files::setDataDir({});
    std::filesystem::remove_all(dir);
  }

  // One launch of the purchase service (the previous one goes first), ready when it returns.
  IAPManager& Launch(const LocalStoreSettings& s = StoreSettings(), bool canAsk = true) {
    // Preferences and files are left alone here, so a second call in one test acts as a restart
    // with the saved state kept. The frame after destroy lets the old service go before its
    // successor is built. References returned by an earlier Launch must not be used afterwards.
    if (IAPManager* old = IAPManager::Instance()) {
      ads.world.w().destroy(old->gameObject());
      frames(1);
    }
    // The settings are passed by address. A temporary given by the caller, or the default
    // argument, lives until the full expression containing the Launch call ends, so the pointer
    // holds for the whole of this function.
    IAPManager& iap = BuildStoreServices(ads.world.w(), {&s, canAsk});
    storeRoot = &iap.gameObject();
    // Both grants are registered before the frames below run, so a purchase left pending by an
    // earlier launch finds its grant as soon as the store is ready.
    iap.SetGrant(kNoAds, RemoveAdsGrant({[this] { ++seen.adsGranted; }}));
    MonsterPackGrantParts pack;
    pack.StartSelectPetFollow = [this] { seen.steps.push_back("select"); };
    pack.StopSelectPetFollow = [this] { seen.steps.push_back("stop select"); };
    // Here afterGrant only records a step; it closes nothing.
    pack.afterGrant = [this] { seen.steps.push_back("close"); };
    iap.SetGrant(kPack, MonsterPackGrant(std::move(pack)));
    frames(2);
    return iap;
  }
  // The default step is a sixtieth of a second, so 60 frames are one second of game time; tests
  // with delays count on this.
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) ads.frame(dt);
  }
  // Call only after Launch: the pointer is dereferenced without a check.
  LocalStoreDialog& dialog() { return *LiveStoreDialog(); }
  // The pet's unlock lives in a save file of its own, apart from the preferences. The two cannot
  // be written together, which is why a launch may find the flags stored and this file absent.
  bool PetSaved32() {
    return SimpleSave::LoadData<CurrentPetData>("Pets32", PetSO::PET_DICTIONARY_NAME).isPetUnlock;
  }
  bool PackWhole() {
    // HasIAP reads true while the pack is still on offer, so a granted pack means false. NotifyPet
    // is part of the check on purpose: a test can clear it after a grant and then tell from this
    // result whether a second grant set it again.
    return !PM::HasIAP() && PM::NotifyPet() && PM::CurrentPetFollow() == MonsterPack::PET_ID &&
           PM::IsSkinCollected(12) && PM::IsSkinCollected(6) && !PM::IsSkinLocking(12) && !PM::IsSkinLocking(6) &&
           PetSaved32();
  }
};

// ---- the dialog's answers ----

struct AnswerCase {
  const char* name;
  LocalStoreAnswer answer;
  // The preset answers ignore this field.
  bool pressBuy;  // with Ask: Buy (true) or Cancel (false)
  bool granted;
  State journal;  // of transaction 1
};

class DialogAnswers : public PurchasesTest, public ::testing::WithParamInterface<AnswerCase> {};

// Each case buys the removal of adverts once and checks the saved flag, the follow-up, the grant
// count and the journal together, so a refusal that leaks into just one of them still fails.
TEST_P(DialogAnswers, OnlyABoughtPurchaseGrantsAndRunsItsFollowUp) {
  const AnswerCase c = GetParam();
  IAPManager& iap = Launch(StoreSettings(c.answer));
  int followUps = 0;
  iap.BuyProductID(0, [&] { ++followUps; });
  frames(1);
  if (c.answer == LocalStoreAnswer::Ask) {
    ASSERT_TRUE(dialog().DialogShown());
    ASSERT_NE(dialog().store().Dialog(), nullptr);
    EXPECT_EQ(dialog().store().Dialog()->title, "No Adverts");
    EXPECT_EQ(dialog().store().Dialog()->localizedPrice, "$2.99");
    c.pressBuy ? dialog().OnClick_Buy() : dialog().OnClick_Cancel();
    // The first press has already settled the purchase. If the second were accepted, a bought case
    // would show two follow-ups or two grants instead of one.
    c.pressBuy ? dialog().OnClick_Buy() : dialog().OnClick_Cancel();  // a second press is ignored
  }
  frames(3);
  EXPECT_FALSE(dialog().DialogShown());
  EXPECT_EQ(PM::IsAdsRemoved(), c.granted);
  EXPECT_EQ(followUps, c.granted ? 1 : 0);
  EXPECT_EQ(iap.GrantsStored(), c.granted ? 1 : 0);
  // Transaction numbers start at 1 in an empty journal, so the first purchase is local-1. A
  // cancelled or failed one reads None, because no row was opened for it.
  EXPECT_EQ(PurchaseJournal::Read("local-1").state, c.journal);
  // The callback has to be dropped after a refusal as well, or a later purchase could run the
  // follow-up of this one.
  EXPECT_EQ(iap.buyComplete, nullptr);
}

// Each case's name becomes part of the test's name, so it must be unique within the suite and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Purchases, DialogAnswers,
    ::testing::Values(AnswerCase{"BuyPressed", LocalStoreAnswer::Ask, true, true, State::Confirmed},
                      AnswerCase{"CancelPressed", LocalStoreAnswer::Ask, false, false, State::None},
                      AnswerCase{"SetToBuy", LocalStoreAnswer::Buy, false, true, State::Confirmed},
                      AnswerCase{"SetToCancel", LocalStoreAnswer::Cancel, false, false, State::None},
                      AnswerCase{"SetToFail", LocalStoreAnswer::Fail, false, false, State::None}),
    [](const auto& i) { return std::string(i.param.name); });

// The dialog writes the product's texts in the language shown when it opens; a language
// the store has no text for reads English.
TEST_F(PurchasesTest, TheDialogShowsTheProductInThePlayersLanguage) {
  struct Case {
    engine::Language language;
    const char* title;
    const char* gives;
  };
  const Case cases[] = {{engine::Language::French, "Sans publicité", "Plus de publicité"},
                        {engine::Language::Japanese, "広告なし", "no adverts"},
                        {engine::Language::Other, "No Adverts", "no adverts"}};
  LocalStoreSettings s = StoreSettings();
  const auto fr = static_cast<std::size_t>(engine::Language::French);
  const auto ja = static_cast<std::size_t>(engine::Language::Japanese);
  // Translations are set before Launch because the store is built from these settings. French gets
  // both texts and Japanese only a title, so the Japanese case mixes a translated title with the
  // English description.
  s.products[0].titles[fr] = "Sans publicité";
  s.products[0].givesIn[fr] = "Plus de publicité";
  s.products[0].titles[ja] = "広告なし";  // what it gives has no Japanese text
  IAPManager& iap = Launch(s);
  // The two objects are looked up once and read again on each opening, so the dialog must reuse
  // its objects and not build new ones.
  engine::GameObject* title = ads.world.w().findPath("IAPManager/StoreDialog/Dialog/Card/Title");
  engine::GameObject* gives = ads.world.w().findPath("IAPManager/StoreDialog/Dialog/Card/Gives");
  ASSERT_TRUE(title && gives);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::languageCode(c.language)));
    // The language has to change before the purchase opens the dialog, since the texts are written
    // at that moment.
    engine::setLanguage(c.language);
    iap.BuyProductID(0, [] {});
    frames(1);
    ASSERT_TRUE(dialog().DialogShown());
    EXPECT_EQ(title->getComponent<engine::Text>()->text, c.title);
    EXPECT_EQ(gives->getComponent<engine::Text>()->text, c.gives);
    // Cancelling ends the purchase, so the next round can open the dialog afresh.
    dialog().OnClick_Cancel();
    frames(2);
  }
  // The language is global and would otherwise carry over into later tests.
  engine::setLanguage(engine::Language::Other);
}

TEST_F(PurchasesTest, HeadlessRunsNeverOpenTheDialog) {
  // The answer is still Ask, but nobody can be asked. The purchase then ends without a grant, and
  // the store must not stay busy waiting for a press that cannot come.
  IAPManager& iap = Launch(StoreSettings(), /*canAsk=*/false);
  iap.BuyProductID(1, [] {});
  frames(3);
  EXPECT_FALSE(dialog().DialogShown());
  EXPECT_TRUE(PM::HasIAP());
  EXPECT_FALSE(dialog().store().Busy());
}

TEST_F(PurchasesTest, CancelledDialogThenTheOtherProductRunsOnlyTheOthersGrant) {
  IAPManager& iap = Launch();
  int removeFollowUps = 0, packFollowUps = 0;
  iap.BuyProductID(0, [&] { ++removeFollowUps; });
  frames(1);
  dialog().OnClick_Cancel();
  // No frame runs between the cancel and this purchase, so the store must be free again as soon as
  // the cancel returns. The first product's callback must be gone too, or buying the pack would
  // run it.
  iap.BuyProductID(1, [&] { ++packFollowUps; });
  frames(1);
  ASSERT_EQ(dialog().store().Dialog()->id, kPack);
  dialog().OnClick_Buy();
  frames(2);
  EXPECT_EQ(removeFollowUps, 0);
  EXPECT_EQ(packFollowUps, 1);
  EXPECT_FALSE(PM::IsAdsRemoved());
  EXPECT_TRUE(PackWhole());
}

TEST_F(PurchasesTest, APurchaseBeforeTheStoreIsReadyDoesNothing) {
  LocalStoreSettings s = StoreSettings();
  // Launch runs two frames, about 0.03 seconds, so the store is still starting when it returns.
  // The 90 frames further down make 1.5 seconds, well past the one second needed.
  s.initSeconds = 1.0f;
  IAPManager& iap = Launch(s);
  ASSERT_FALSE(iap.IsInitialized());
  int followUps = 0;
  iap.BuyProductID(1, [&] { ++followUps; });
  // The early request is dropped, not queued: its callback is not kept, and no dialog opens once
  // the store becomes ready.
  EXPECT_EQ(iap.buyComplete, nullptr);
  EXPECT_EQ(iap.GetPriceCountry(1), std::nullopt);
  frames(90);
  ASSERT_TRUE(iap.IsInitialized());
  EXPECT_FALSE(dialog().DialogShown());
  EXPECT_EQ(followUps, 0);
  EXPECT_TRUE(PM::HasIAP());
  // Once ready, the numeric operations answer for indexes 0 and 1 only.
  EXPECT_EQ(iap.GetPriceCountry(1), "$4.99");
  EXPECT_EQ(iap.GetPackageID(0), kNoAds);
  // There are two products, so 2 is the first index past the end and -1 lies before the start.
  // Both get an empty result instead of an out-of-range read.
  EXPECT_EQ(iap.GetPackageID(2), std::nullopt);
  EXPECT_EQ(iap.GetProduct(-1), nullptr);
}

TEST_F(PurchasesTest, ASlowStoreGrantsOnlyWhenItDelivers) {
  IAPManager& iap = Launch(StoreSettings(LocalStoreAnswer::Ask, 1.0f));
  iap.BuyProductID(0, [] {});
  frames(1);
  dialog().OnClick_Buy();
  // Half a second of the one-second delay. The row is already pending here although nothing is
  // granted, so a crash during the wait would leave a record for the next start to act on. The 40
  // frames below bring the total to about 1.17 seconds.
  frames(30);
  EXPECT_FALSE(PM::IsAdsRemoved());
  EXPECT_EQ(PurchaseJournal::Read("local-1").state, State::Pending);
  frames(40);
  EXPECT_TRUE(PM::IsAdsRemoved());
  EXPECT_EQ(PurchaseJournal::Read("local-1").state, State::Confirmed);
}

// ---- the grants ----

TEST_F(PurchasesTest, ThePackIsStoredWholeInOneWriteThenShownInItsOrder) {
  IAPManager& iap = Launch(StoreSettings(LocalStoreAnswer::Buy));
  iap.BuyProductID(1, [] {});
  frames(3);
  EXPECT_TRUE(PackWhole());
  // The pet selection is stopped only after the new pet is unlocked and following, and the closing
  // step comes last, when everything it would reveal is in place.
  EXPECT_EQ(seen.steps, (std::vector<std::string>{"select", "unlock hook", "follow 32", "stop select", "close"}));
  EXPECT_EQ(seen.petFollowed, MonsterPack::PET_ID);
  // The flags and the journal's granted mark went in one multi-key write.
  const std::vector<std::string> together = {"HAS_IAP",      "notify_pet",  "ITEM_SKIN_COLLECTED_12",
                                             "ITEM_SKIN_COLLECTED_6", "ITEM_SKIN_12", "ITEM_SKIN_6",
                                             "current_pet_follow", "STORE_TX_STATE_1"};
  // The search wants these keys side by side and in this order, so one missing, moved or
  // interleaved key fails it. Other durable writes before or after the run do not matter.
  auto at = std::search(prefs.durableKeys.begin(), prefs.durableKeys.end(), together.begin(), together.end());
  EXPECT_NE(at, prefs.durableKeys.end());
}

TEST_F(PurchasesTest, RemovingAdvertsHidesTheBannerAtOnceAndStopsInterstitialsNotRewarded) {
  ads.StartLoaded();
  AdsControllerExtension::ShowBanner();
  ads.net.succeed(ads_test::AdFormat::Banner);
  ads.frame();
  // The banner must be visible first, or finding it hidden after the purchase would prove nothing.
  ASSERT_FALSE(ads.net.last(ads_test::AdFormat::Banner)->hidden);
  IAPManager& iap = Launch(StoreSettings(LocalStoreAnswer::Buy));
  iap.BuyProductID(0, [] {});
  frames(3);
  EXPECT_TRUE(PM::IsAdsRemoved());
  EXPECT_EQ(seen.adsGranted, 1);
  EXPECT_TRUE(ads.net.last(ads_test::AdFormat::Banner)->hidden);
  bool continued = false;
  AdsControllerExtension::ShowInter([&] { continued = true; });
  // No frame runs after ShowInter, so this holds only if the callback is called inside that
  // request. Callers waiting for an interstitial to finish would otherwise hang once adverts are
  // removed.
  EXPECT_TRUE(continued) << "with adverts removed an interstitial request continues at once";
  AdsControllerExtension::ShowReward([] {});
  EXPECT_EQ(ads.net.shows(ads_test::AdFormat::Rewarded), 1) << "rewarded adverts stay";
}

// ---- grants by product and transaction, across restarts ----

struct RestartCase {
  const char* name;
  // Before the launch: the journal as a crash (or damage) left it.
  std::function<void(PurchasesTest&)> before;
  LocalStoreSettings settings;
  bool packWhole;
  // Counts grants made by the launch under test, not those of a launch inside before.
  int grantsThisLaunch;
  State journal;
};

class Restarts : public PurchasesTest, public ::testing::WithParamInterface<RestartCase> {};

// Writes the raw keys past PurchaseJournal, so a case can store states the journal itself would
// not write. The cases use 1 for pending, 2 for granted and 3 for confirmed. Each call also moves
// the next number to n + 1, so with several calls the last one decides it.
void Row(int n, const char* product, int state) {
  engine::prefs().setString("STORE_TX_PRODUCT_" + std::to_string(n), product);
  engine::prefs().setInt("STORE_TX_STATE_" + std::to_string(n), state);
  engine::prefs().setInt(PurchaseJournal::NEXT_KEY, n + 1);
}

LocalStoreSettings Replaying() {
  LocalStoreSettings s = StoreSettings();
  s.deliverAgainAtStart = true;
  return s;
}

TEST_P(Restarts, EachTransactionIsGrantedOnceAndOnlyForItsProduct) {
  const RestartCase& c = GetParam();
  engine::LogCapture log;
  // Has to run before Launch, because the service reads the journal while it starts.
  c.before(*this);
  IAPManager& iap = Launch(c.settings);
  frames(2);
  EXPECT_EQ(PackWhole(), c.packWhole);
  EXPECT_EQ(iap.GrantsStored(), c.grantsThisLaunch);
  EXPECT_EQ(PurchaseJournal::Read("local-1").state, c.journal);
  // And the launch after: nothing more.
  IAPManager& again = Launch(c.settings);
  frames(2);
  EXPECT_EQ(again.GrantsStored(), 0);
  EXPECT_EQ(PackWhole(), c.packWhole);
}

INSTANTIATE_TEST_SUITE_P(
    Purchases, Restarts,
    ::testing::Values(
        // Killed after the payment, before the grant: the next start grants it.
        RestartCase{"PendingIsGrantedAtTheNextStart", [](PurchasesTest&) { Row(1, kPack, 1); }, StoreSettings(), true,
                    1, State::Confirmed},
        // Killed after the stored grant, before the pet's file: finished, not granted again.
        RestartCase{"GrantedIsFinishedNotRegranted",
                    [](PurchasesTest&) {
                      // The flags below are set by hand to match a stored grant, while the pet's
                      // file is left out. The case expects a whole pack with a grant count of 0,
                      // so finishing the pet's file is the one thing left for the launch to do.
                      Row(1, kPack, 2);
                      PM::SetHasIAP(false);
                      PM::SetNotifyPet(true);
                      PM::SetCurrentPetFollow(MonsterPack::PET_ID);
                      for (int item : MonsterPack::ITEMS) {
                        PM::SetSkinCollected(item, true);
                        PM::SetSkinUnlock(item, false);
                      }
                    },
                    StoreSettings(), true, 0, State::Confirmed},
        // The store delivers a confirmed purchase again: no second grant.
        RestartCase{"DeliveredAgainGrantsOnce",
                    [](PurchasesTest& t) {
                      // A genuine purchase leaves local-1 confirmed; the replaying launch then
                      // receives that same transaction again. The pack reads as not whole
                      // afterwards only because the pet notice was cleared and stayed cleared. A
                      // second grant would set it and turn that result true.
                      IAPManager& iap = t.Launch(StoreSettings(LocalStoreAnswer::Buy));
                      iap.BuyProductID(1, [] {});
                      t.frames(3);
                      PM::SetNotifyPet(false);  // the player looked at the pets since
                    },
                    Replaying(), false, 0, State::Confirmed},
        RestartCase{"UnknownProductIsNeverGranted", [](PurchasesTest&) { Row(1, "game.other.coins", 1); },
                    StoreSettings(), false, 0, State::Pending},
        RestartCase{"DamagedStateIsNeverGranted", [](PurchasesTest&) { Row(1, kPack, 7); }, StoreSettings(), false, 0,
                    State::Damaged},
        RestartCase{"RowWithoutProductIsNeverGranted", [](PurchasesTest&) { Row(1, "", 1); }, StoreSettings(), false,
                    0, State::Damaged}),
    [](const auto& i) { return std::string(i.param.name); });

// A damaged or lost next transaction number: a start still reads every row it may
// have written, and a new purchase never takes a row that holds one already.
struct NextNumberCase {
  const char* name;
  // A purchase must leave the product and state of these rows exactly as they were.
  std::vector<int> confirmedRows;  // rows of the removal of adverts, confirmed
  int pendingPackRow;              // a paid pack row not yet granted; 0: none
  int next;                        // the stored next number
  int opened;                      // the row the purchase takes; 0: it does not go ahead
  // A pending row counts here only if the stored next number lets the start reach it.
  int grantsAtStart;
};

class NextNumbers : public PurchasesTest, public ::testing::WithParamInterface<NextNumberCase> {};

TEST_P(NextNumbers, ANextNumberThatWentWrongNeitherOverwritesARowNorReadsWithoutEnd) {
  const NextNumberCase& c = GetParam();
  for (int n : c.confirmedRows) Row(n, kNoAds, 3);
  if (c.pendingPackRow) Row(c.pendingPackRow, kPack, 1);
  // Must follow the Row calls, since each of them overwrites the next number.
  engine::prefs().setInt(PurchaseJournal::NEXT_KEY, c.next);
  engine::LogCapture log;
  IAPManager& iap = Launch(StoreSettings(LocalStoreAnswer::Buy));
  // With a pending row 2 but a next number of 1, the start sees no rows and grants nothing. With a
  // pending row 40 and the largest integer as next number, it reads up to its row limit, finds row
  // 40 and grants it.
  EXPECT_EQ(iap.GrantsStored(), c.grantsAtStart);
  iap.BuyProductID(1, [] {});
  frames(3);
  for (int n : c.confirmedRows) {
    const PurchaseJournal::Row r = PurchaseJournal::Read(PurchaseJournal::TransactionId(n));
    EXPECT_EQ(r.productId, kNoAds) << "row " << n;
    EXPECT_EQ(r.state, State::Confirmed) << "row " << n;
  }
  if (c.opened) {
    // The purchase skips occupied rows. With rows 1 and 2 taken and a next number of 1, it moves
    // on to row 3. With the largest integer stored and only rows 1 and 40 taken, it falls back to
    // the lowest free row, 2.
    const PurchaseJournal::Row r = PurchaseJournal::Read(PurchaseJournal::TransactionId(c.opened));
    EXPECT_EQ(r.productId, kPack);
    EXPECT_EQ(r.state, State::Confirmed);
    EXPECT_EQ(iap.GrantsStored(), c.grantsAtStart + 1);
  } else {
    EXPECT_EQ(iap.GrantsStored(), c.grantsAtStart) << "no row free: the purchase does not go ahead";
    EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "no free row"));
  }
  // The purchase above has put the next number right. In the case with rows 1 and 2 and a purchase
  // in row 3, this launch reads past row 2 and grants it, though the first launch missed it.
  Launch(StoreSettings(LocalStoreAnswer::Buy));
  frames(2);
  if (c.pendingPackRow) {
    EXPECT_EQ(PurchaseJournal::Read(PurchaseJournal::TransactionId(c.pendingPackRow)).state, State::Confirmed)
        << "the paid row is granted, at the latest once the next number is right again";
    EXPECT_TRUE(PackWhole());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Purchases, NextNumbers,
    ::testing::Values(NextNumberCase{"WentBack", {1, 2}, 0, 1, 3, 0},
                      NextNumberCase{"WentBackOverAPendingRow", {1}, 2, 1, 3, 0},
                      NextNumberCase{"LargestInteger", {1}, 0, INT_MAX, 2, 0},
                      NextNumberCase{"LargestIntegerAboveAPaidRow", {1}, 40, INT_MAX, 2, 1},
                      NextNumberCase{"Negative", {}, 0, -5, 1, 0},
                      NextNumberCase{"JournalFull", {}, 0, PurchaseJournal::kMaxRows + 1, 0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(PurchasesTest, AGrantThatCannotBeSavedStaysPendingAndIsRetriedAtTheNextStart) {
  IAPManager& iap = Launch(StoreSettings(LocalStoreAnswer::Buy));
  // Opening the purchase uses the one permitted write and brings the count to 0, so the grant's
  // write is refused.
  prefs.togetherLeftBeforeFailure = 1;  // the journal's row is written; the grant is not
  iap.BuyProductID(1, [] {});
  frames(3);
  EXPECT_TRUE(PM::HasIAP());
  // Flags and journal mark share one write, so its failure leaves both untouched: the pack is
  // still on offer and the row still says it is owed.
  EXPECT_EQ(PurchaseJournal::Read("local-1").state, State::Pending);
  prefs.togetherLeftBeforeFailure = -1;
  // This launch asks through the dialog, yet nobody presses anything: a pending row is already
  // paid for and is granted without a new purchase.
  IAPManager& next = Launch();
  EXPECT_EQ(next.GrantsStored(), 1);
  EXPECT_TRUE(PackWhole());
  EXPECT_EQ(PurchaseJournal::Read("local-1").state, State::Confirmed);
}

TEST_F(PurchasesTest, AStoreReportMismatchingItsJournalRowGrantsNothing) {
  IAPManager& iap = Launch();
  // Written after Launch, so the start does not find this row and grant it before the reports
  // below arrive.
  Row(1, kNoAds, 1);
  engine::LogCapture log;
  // The first report names a transaction whose row holds the other product; the second names one
  // that has no row. Both get Pending, so the store is not told that the purchase is finished, and
  // each leaves one warning.
  EXPECT_EQ(iap.ProcessPurchase({kPack, "local-1"}), PurchaseProcessingResult::Pending);
  EXPECT_EQ(iap.ProcessPurchase({kPack, "store-9"}), PurchaseProcessingResult::Pending);
  EXPECT_TRUE(PM::HasIAP());
  EXPECT_FALSE(PM::IsAdsRemoved());
  EXPECT_EQ(log.warnings().size(), 2u);
}

// ---- the sale offer's clock ----

engine::DateTime LocalAt(int day, int h, int m, int s) {
  // The result of fromParts is dereferenced unchecked, so the parts must form a real date. The day
  // counts within March 2026, the month the stored text in the cases below also uses.
  return *engine::DateTime::fromParts(2026, 3, day, h, m, s, engine::DateTime::Kind::Local);
}

struct ClockCase {
  const char* name;
  const char* stored;         // nullptr: first launch
  engine::TimeSpan offset;    // the zone at the start
  // May be negative, which stands for a player setting the clock back.
  engine::TimeSpan later;     // then the clock moves by this
  engine::TimeSpan zoneLater; // and the zone becomes this
  const char* text;
  bool running;
  // The exact number of warnings, although the clock is asked twice before they are counted;
  // unreadable text must not warn on each read.
  int warnings;
};

class SaleClock : public PurchasesTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SaleClock, CountsDownFromTheFirstLaunchAndEndsAtItsDeadline) {
  const ClockCase& c = GetParam();
  engine::FakeClock fake(engine::DateTime(), c.offset);
  // The offset is already set, so at +08:00 this local 10:00 is 02:00 UTC on the same day.
  fake.setLocal(LocalAt(1, 10, 0, 0));
  // Has to be stored before Start, which otherwise treats the launch as the first and writes a
  // deadline of its own.
  if (c.stored) PM::SetIapTime(c.stored);
  engine::LogCapture log;
  auto& clock = ads.world.w().create("Clock").addComponent<SaleOfferClock>();
  clock.Connect(&fake);
  EXPECT_FALSE(clock.HasIAP()) << "not before it starts";
  clock.Start();
  if (!c.stored) {
    const std::string written = PM::IapTime();
    // The trailing Z marks the deadline as UTC, which keeps it on the same instant when the zone
    // changes later. The comparison below runs before the clock moves, so now plus the offer's
    // length is still exact.
    EXPECT_EQ(written.back(), 'Z') << written;
    EXPECT_EQ(engine::DateTime::parseRoundTrip(written, fake)->ticks(), (fake.nowUtc() + SaleOfferClock::OFFER_LENGTH).ticks());
  }
  fake.advance(c.later);
  fake.setOffset(c.zoneLater);
  SaleOfferClock::Formatted buffer;
  EXPECT_EQ(SaleOfferClock::GetFormattedTime(clock.GetTimeIap(), buffer), c.text);
  EXPECT_EQ(clock.HasIAP(), c.running);
  EXPECT_EQ(static_cast<int>(log.warnings().size()), c.warnings);

  // The button's timer and the popup's timer follow the clock.
  auto& button = ads.world.w().create("IAPButton");
  auto& timer = ui::text(ui::fill(ads.world.w(), button, "Timer"), "", 30, ui::hex(0xffffff));
  button.addComponent<IapButton>().Connect({&timer, &clock});
  frames(1);
  // The timer's text is checked only while the offer runs, since an ended offer hides the object.
  EXPECT_EQ(timer.gameObject().activeSelf(), c.running);
  if (c.running) {
    EXPECT_EQ(timer.text, c.text);
  }
}

// kZero serves both as a UTC offset and as no time passed.
const engine::TimeSpan kPlus8(8, 0, 0), kZero;

// The offer lasts 72 hours, so one second later 71:59:59 is left. Setting the clock back 48 hours
// would leave 120 hours, and the display is held at 72:00:00. In the zone case one hour has really
// passed, giving 71:00:00; comparing local times would have added the eight hours of the zone
// change.
INSTANTIATE_TEST_SUITE_P(
    Purchases, SaleClock,
    ::testing::Values(
        ClockCase{"FirstLaunchOneSecondLater", nullptr, kPlus8, engine::TimeSpan(0, 0, 1), kPlus8, "71:59:59", true, 0},
        ClockCase{"Day4JustBefore", nullptr, kPlus8, engine::TimeSpan(71, 59, 59), kPlus8, "00:00:01", true, 0},
        ClockCase{"Day4AfterTen", nullptr, kPlus8, engine::TimeSpan(72, 0, 1), kPlus8, "00:00:00", false, 0},
        ClockCase{"ClockSetBackDoesNotStretch", nullptr, kPlus8, -engine::TimeSpan(48, 0, 0), kPlus8, "72:00:00", true,
                  0},
        ClockCase{"ZoneChangeKeepsTheDeadline", nullptr, kPlus8, engine::TimeSpan(1, 0, 0), kZero, "71:00:00", true, 0},
        // Written by a local writer with its offset: the instant it names (day 3, 10:00 at +08:00).
        ClockCase{"LocalTextWithOffset", "2026-03-03T10:00:00.0000000+08:00", kPlus8, kZero, kPlus8, "48:00:00", true,
                  0},
        ClockCase{"UnreadableTextHasEnded", "next tuesday", kPlus8, kZero, kPlus8, "00:00:00", false, 1}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- the sale offer on the main screen ----

TEST_F(PurchasesTest, BuyingThePackFromTheOfferClosesItAndTheButtonIsGoneAtTheNextInit) {
  engine::FakeClock fake(engine::DateTime(), kZero);
  fake.setLocal(LocalAt(1, 10, 0, 0));
  auto& clock = ads.world.w().create("Clock").addComponent<SaleOfferClock>();
  clock.Connect(&fake);
  clock.Start();
  IAPManager& iap = Launch();
  SaleOffPopupOptions o;
  o.clock = &clock;
  // These lambdas hold references to the service and to the clock, so this test must not launch
  // again while the popup is in use.
  o.buy = [&iap](std::function<void()> done) { iap.BuyProductID(1, std::move(done)); };
  o.priceText = [&iap] { return iap.GetPriceCountry(1).value_or(""); };
  SaleOffPopup& popup = BuildSaleOffPopup(ads.world.w(), nullptr, std::move(o));
  MainHUDController::Screens screens;
  // The HUD asks this question when it initialises, not each frame, which is why the button
  // outlasts the purchase further down.
  screens.saleOfferRunning = [&clock] { return clock.HasIAP(); };
  screens.openSaleOffer = [&popup] { if (!popup.IsShown()) popup.Show(); };
  MainHudSetupOptions hudOptions;
  MainHud hud = BuildMainHud(ads.world.w(), nullptr, std::move(screens), hudOptions);
  frames(2);
  engine::GameObject* button = ads.world.w().findPath("MainHUD/IAPButton");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->activeSelf());
  hud.controller->ShowIAP();
  frames(40);
  ASSERT_TRUE(popup.IsShown());
  EXPECT_EQ(ads.world.w().findPath("SaleOffCanvas/SaleOffPopup/Panel/BuyButton/Price")->getComponent<engine::Text>()->text,
            "$4.99");
  fake.advance(engine::TimeSpan(0, 0, 1));
  frames(1);
  EXPECT_EQ(ads.world.w().findPath("SaleOffCanvas/SaleOffPopup/Panel/Clock/Timer")->getComponent<engine::Text>()->text,
            "71:59:59");
  popup.OnClick_Buy();
  // One frame lets the store open its own dialog, which is a second confirmation after the popup's
  // button.
  frames(1);
  dialog().OnClick_Buy();
  frames(60);
  EXPECT_FALSE(popup.IsShown());
  EXPECT_TRUE(PackWhole());
  EXPECT_TRUE(button->activeSelf()) << "the button keeps its state until the HUD initialises again";
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
  frames(1);
  // The offer still has time left, 71:59:59, so it is the purchase that removes the button here
  // and not the deadline.
  EXPECT_FALSE(button->activeSelf());
  engine::GameObject* petDot = ads.world.w().findPath("MainHUD/PetSelectButton/NoticeDot");
  ASSERT_NE(petDot, nullptr);
  EXPECT_TRUE(petDot->activeSelf()) << "the pet button's notice dot shows the new pet";
}

}  // namespace

namespace {

// ---- the journal on disk ----

// Opening a purchase is one transaction: a refused row anywhere in it leaves no trace of
// the purchase after a restart (it does not go ahead), a whole one reads pending with
// its product.
TEST(JournalOnDisk, OpeningAPurchaseStoresTheRowWholeOrNotAtAll) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("petloom-journal-" + std::to_string(::getpid()));
  const std::filesystem::path file = dir / "prefs.sqlite";
  engine::LogCapture log;
  // Opening a purchase writes three rows: the product, the state and the next number. Refusing
  // each in turn covers a failure at the start, in the middle and at the end of the transaction.
  for (int refused = 0; refused <= 3; ++refused) {  // 0: none refused
    SCOPED_TRACE("row refused: " + std::to_string(refused));
    std::filesystem::remove_all(dir);
    {
      // The inner scope closes this store before the file is opened again, so the checks below
      // read what reached the disk and not values held in memory. The global pointer is cleared
      // first, so it does not outlive the store.
      auto store = engine::openSqlitePrefs(file);
      engine::setPrefs(store.get());
      int rows = 0;
      engine::setSqliteFailureHook(
          [&rows, refused](engine::SqliteStep s) { return s == engine::SqliteStep::Write && ++rows == refused; });
      EXPECT_EQ(PurchaseJournal::Open(kPack).has_value(), refused == 0);
      // The hook refers to the local counter and must be gone before that leaves scope.
      engine::setSqliteFailureHook(nullptr);
      engine::setPrefs(nullptr);
    }
    auto store = engine::openSqlitePrefs(file);
    engine::setPrefs(store.get());
    const PurchaseJournal::Row row = PurchaseJournal::Read("local-1");
    EXPECT_EQ(row.state, refused == 0 ? State::Pending : State::None);
    EXPECT_EQ(row.productId, refused == 0 ? kPack : "");
    // A restart uses this list to find purchases it still owes, so a refused opening must not show
    // up in it.
    EXPECT_EQ(PurchaseJournal::Unconfirmed().size(), refused == 0 ? 1u : 0u);
    engine::setPrefs(nullptr);
  }
  std::filesystem::remove_all(dir);
}

// ---- the store's settings ----

struct SettingsCase {
  const char* name;
  const char* json;
  size_t products;
  LocalStoreAnswer answer;
  // The number of messages expected, one for each bad field.
  size_t problems;
};

class StoreSettingsRead : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(StoreSettingsRead, BadFieldsAreNamedAndKeepTheirDefaults) {
  const SettingsCase& c = GetParam();
  JsonReport report("store.json", true);
  const LocalStoreSettings s = LocalStoreSettings::FromJson(engine::Json::parse(c.json), report);
  EXPECT_EQ(s.products.size(), c.products);
  EXPECT_EQ(s.answer, c.answer);
  EXPECT_EQ(report.messages().size(), c.problems) << (report.ok() ? "" : report.messages().front());
}

// Bad input is dropped piece by piece: of two products the one without an id goes and the other
// stays, and three fields of the wrong type give three messages while the rest keeps its defaults.
// A price without a currency sign and a product without a title raise no message.
INSTANTIATE_TEST_SUITE_P(
    Purchases, StoreSettingsRead,
    ::testing::Values(
        SettingsCase{"Good", R"({"answer":"fail","products":[{"id":"a","title":"A","price":"$1"}]})", 1,
                     LocalStoreAnswer::Fail, 0},
        SettingsCase{"UnknownAnswerAsks", R"({"answer":"maybe","products":[]})", 0, LocalStoreAnswer::Ask, 1},
        SettingsCase{"ProductWithoutIdLeftOut", R"({"products":[{"title":"A","price":"$1"},{"id":"b","price":"2"}]})",
                     1, LocalStoreAnswer::Ask, 1},
        SettingsCase{"WrongTypes", R"({"products":{},"initSeconds":"soon","deliverAgainAtStart":3})", 0,
                     LocalStoreAnswer::Ask, 3},
        SettingsCase{"NegativeDelay", R"({"products":[],"purchaseDelaySeconds":-1})", 0, LocalStoreAnswer::Ask, 1}),
    [](const auto& i) { return std::string(i.param.name); });

// Texts by language: each language reads its own text, a missing or malformed one reads
// English, and each field with gaps is one named warning.
TEST(StoreProductTexts, EachLanguageReadsItsTextOrEnglish) {
  JsonReport report("store.json", true);
  // The title comes as an object by language, with one wrong type, one empty text, one unknown
  // code and many languages absent. The description is a plain string, which serves each language
  // and counts as having no gaps.
  const LocalStoreSettings s = LocalStoreSettings::FromJson(engine::Json::parse(R"({"products":[{
      "id":"a", "price":"$1",
      "title":{"en":"Pack","fr":"Pack FR","de":3,"ja":"","zz":"?"},
      "gives":"English only"}]})"),
                                                            report);
  ASSERT_EQ(s.products.size(), 1u);
  struct Case {
    engine::Language language;
    const char* title;
  };
  const Case cases[] = {{engine::Language::French, "Pack FR"},
                        {engine::Language::German, "Pack"},    // not a text
                        {engine::Language::Japanese, "Pack"},  // empty
                        {engine::Language::Thai, "Pack"},      // missing
                        {engine::Language::Other, "Pack"}};
  for (const Case& c : cases) {
    EXPECT_EQ(s.products[0].Title(c.language), c.title) << engine::languageCode(c.language);
    EXPECT_EQ(s.products[0].Gives(c.language), "English only") << engine::languageCode(c.language);
  }
  // The title's gaps in one warning naming them; the unknown code in another.
  ASSERT_EQ(report.messages().size(), 2u);
  EXPECT_NE(report.messages()[0].find("/products/0/title"), std::string::npos) << report.messages()[0];
  // The comma after the code shows that more codes follow in the same message, so the gaps are
  // gathered into one and not reported singly.
  EXPECT_NE(report.messages()[0].find("de, "), std::string::npos) << report.messages()[0];
  EXPECT_NE(report.messages()[1].find("zz"), std::string::npos) << report.messages()[1];

  JsonReport noEnglish("store.json", true);
  const LocalStoreSettings t = LocalStoreSettings::FromJson(
      engine::Json::parse(R"({"products":[{"id":"b","price":"$1","title":{"fr":"Seulement"}}]})"), noEnglish);
  ASSERT_EQ(t.products.size(), 1u);
  // The identifier stands in only where a language has no text of its own; French still reads its
  // title.
  EXPECT_EQ(t.products[0].Title(engine::Language::Other), "b") << "no English title: the identifier";
  EXPECT_EQ(t.products[0].Title(engine::Language::French), "Seulement");
}

// The shipped products have a title and a description of their own in every language.
TEST(StoreProductTexts, TheShippedProductsSpeakEveryLanguage) {
  JsonReport report(LocalStoreSettings::kFile, true);
  const LocalStoreSettings s = LocalStoreSettings::Load(assetsDir(), report);
  EXPECT_TRUE(report.ok()) << report.messages().front();
  ASSERT_EQ(s.products.size(), 2u);
  // A missing translation falls back to the English text, so being different from it is the sign
  // that a translation exists. A translation spelled exactly like the English would therefore fail
  // here too.
  for (const LocalStoreProduct& p : s.products)
    for (std::size_t i = 0; i < LocalStoreProduct::kTranslated; ++i) {
      const auto language = static_cast<engine::Language>(i);
      EXPECT_NE(p.Title(language), p.title) << p.id << " " << engine::languageCode(language);
      EXPECT_NE(p.Gives(language), p.gives) << p.id << " " << engine::languageCode(language);
    }
}

}  // namespace
