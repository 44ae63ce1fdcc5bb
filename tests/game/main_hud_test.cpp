// The main HUD: the money counter's slow count and flying coins, the key panel's
// slots and timing, the level strip, the layouts and their buttons, the hide-interface
// button and the HUD's settings file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/language.h"
#include "engine/device/url_opener.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text.h"
#include "game/core/advanced_observer.h"
#include "game/core/singleton_config_asset.h"
#include "game/core/object_pools.h"
#include "game/core/sub_object_pool.h"
#include "game/data/json_fields.h"
#include "game/data/preferences_manager.h"
#include "game/meta/key_panel.h"
#include "game/meta/level_panel.h"
#include "game/meta/main_hud_setup.h"
#include "game/meta/money_panel.h"
#include "game/meta/scale_on_enable.h"
#include "tests/game/ads_test_support.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;

namespace {

constexpr float kTick = 0.05f;  // the shipped step interval

// Fixed values, so the expected numbers in the tests don't move when the shipped settings change.
// A money count has 1.0 s in steps of 0.05 s, which makes 20 steps. The key panel takes 0.3 s to
// slide in, stays 2.0 s and takes 0.3 s to slide out. A delayed level node waits 0.6 s and then
// fills in 0.5 s.
MainHudSettings TestSettings() {
  MainHudSettings s;
  s.timeUpdateSecond = kTick;
  s.targetUpdateSecond = 1.0f;
  s.timeJump = 0.4f;
  s.timeMove = 0.5f;
  s.keySlots = 5;
  s.levelNodes = 5;
  s.appearAndHideDuration = 0.3f;
  s.showDuration = 2.0f;
  s.delayProgressUpdateTime = 0.6f;
  s.updateProgressDuration = 0.5f;
  return s;
}

// Counts what the HUD opens through its hooks.
struct Opened {
  int rate = 0, sale = 0, skins = 0, shop = 0, pets = 0, battle = 0;
};

// Builds the HUD alone in a small world, without loading a scene. Tests store the coins, keys or
// level first and call Build afterwards, because the HUD's start reads them. Members are destroyed
// in reverse order, so the HUD handles and the event counter go before the world.
class MainHudTest : public ::testing::Test {
 protected:
  runner_test::World world;
  runner_test::EventCounter events;
  Opened opened;
  MainHud hud;
  engine::CanvasGroup* gameplayGroup = nullptr;
  engine::CanvasGroup* endgameGroup = nullptr;

  // Time scale and language are set through global functions and outlive a single test. TearDown
  // also runs after a failed ASSERT, so neither a paused clock nor the French labels carry over
  // into the next test.
  void TearDown() override {
    engine::Time::setTimeScale(1.0f);
    engine::setLanguage(engine::Language::Other);
  }

  // Builds the HUD with the skin, shop, pet and battle screens and the two level
  // popups present (`withSkins` false leaves the skin screen out), then runs its start.
  void Build(const MainHudSettings& s = TestSettings(), bool withSkins = true) {
    MainHUDController::Screens screens;
    screens.openRate = [this] { ++opened.rate; };
    screens.openSaleOffer = [this] { ++opened.sale; };
    // Left unset, the hook is empty, and the HUD takes that as "no skin screen": the skin button
    // then stays hidden.
    if (withSkins) screens.openSkins = [this] { ++opened.skins; };
    screens.openShop = [this] { ++opened.shop; };
    screens.openPets = [this] { ++opened.pets; };
    screens.openBattle = [this] { ++opened.battle; };
    // The two groups stand outside the HUD's root, as separate objects. That lets the
    // hide-interface test check that their opacity changes together with the HUD's own group.
    gameplayGroup = &world.w().create("Run").addComponent<engine::CanvasGroup>();
    endgameGroup = &world.w().create("Land").addComponent<engine::CanvasGroup>();
    MainHudSetupOptions o;
    o.settings = s;
    o.gameplayGroup = gameplayGroup;
    o.endgameGroup = endgameGroup;
    hud = BuildMainHud(world.w(), nullptr, std::move(screens), o);
    // One frame lets the new components run their start. Before it the panels have not yet taken
    // their first values from the store.
    frames(1);
  }
  void frames(int n, float dt = 0.01f) { world.engine->run(n, dt); }
  // Runs `seconds` in frames of 0.01 s (the count ticks on 0.05 s boundaries).
  void run(float seconds) { frames(static_cast<int>(seconds / 0.01f + 0.5f)); }
  // The default position and count serve events such as UpdateKey, which the tests raise without
  // either. An explicit count of 0 is a case of its own: a claim that sends no coins.
  void raise(HUDEventType t, engine::vec3 pos = engine::vec3(0.0f), int count = -1) {
    AdvancedObserver::TriggerEvent(HUDEvent(t, pos, count));
  }
  void raise(IngameEventType t) { AdvancedObserver::TriggerEvent(IngameEvent(t)); }
  // Tells whether the object and its parents are active; opacity plays no part, so a button in a
  // fully faded HUD still counts as shown. A path that finds nothing also gives false, so check
  // the spelling when you add a row that expects false.
  bool shown(const char* path) {
    engine::GameObject* o = world.w().findPath(std::string("MainHUD/") + path);
    return o && o->activeInHierarchy();
  }
  int shownMoney() const { return hud.money->CurrentMoneyDisplay(); }
  std::string moneyText() { return world.w().findPath("MainHUD/MoneyPanel/CoinText")->getComponent<engine::Text>()->text; }
};

// ---- money counter ----

struct CountCase {
  const char* name;
  int from, to;
  int step;        // the step of the count
  int lastTick;    // the tick (0 = the one at once) at which the display reaches the total
  int beforeLast;  // what it shows on the tick before
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure message.
// Without it the parameter would be dumped as raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class MoneyCountCases : public MainHudTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(MoneyCountCases, CountsToTheStoredTotalInWholeStepsAndStopsThere) {
  const CountCase c = GetParam();
  PreferencesManager::SetCoin(c.from);
  Build();
  ASSERT_EQ(shownMoney(), c.from);
  PreferencesManager::SetCoin(c.to);  // the store first, then the event
  raise(HUDEventType::UpdateMoneySlowly);
  EXPECT_EQ(hud.money->MoneyAddPerUpdate(), c.step);
  EXPECT_EQ(shownMoney(), c.from + c.step) << "the first step is taken at once";
  // Index 0 holds the value right after the event and index n the value after n ticks, so lastTick
  // can be used directly as an index. For 0 to 1000 this gives 50 at index 0, 950 at index 18 and
  // 1000 at index 19.
  std::vector<int> seen{shownMoney()};
  // Three ticks beyond the expected end show that the count stays on the total and does not take
  // another step.
  for (int tick = 1; tick <= c.lastTick + 3; ++tick) {
    run(kTick);
    seen.push_back(shownMoney());
  }
  EXPECT_EQ(seen[static_cast<std::size_t>(c.lastTick - 1)], c.beforeLast);
  EXPECT_EQ(seen[static_cast<std::size_t>(c.lastTick)], c.to);
  for (int v : seen) {
    if (c.step > 0) EXPECT_LE(v, c.to) << "never past the stored total";
    else EXPECT_GE(v, c.to) << "never below the stored total";
  }
  EXPECT_EQ(seen.back(), c.to);
  EXPECT_FALSE(hud.money->IsUpdatingMoney());
  EXPECT_EQ(moneyText(), std::to_string(c.to));
  EXPECT_EQ(PreferencesManager::Coin(), c.to) << "the HUD only displays";
}

// The names become part of the test names, so they must be unique and use letters, digits and
// underscores alone.
INSTANTIATE_TEST_SUITE_P(Counts, MoneyCountCases,
                         ::testing::Values(CountCase{"down_120_to_110", 120, 110, -1, 9, 111},
                                           CountCase{"up_by_1000", 0, 1000, 50, 19, 950},
                                           CountCase{"up_by_7_short_of_a_step", 5, 12, 1, 6, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

// A change of the total while a count runs. The new step comes from what is left at that moment,
// again over 20 updates: from 250 to 2000 that is 1750 / 20 = 87.5, taken as 88, and from 250 to
// 100 it is -150 / 20 = -7.5, taken as -8.
struct RetargetCase {
  const char* name;
  int newTotal;
  int newStep;
};
void PrintTo(const RetargetCase& c, std::ostream* os) { *os << c.name; }

class MoneyRetargetCases : public MainHudTest, public ::testing::WithParamInterface<RetargetCase> {};

TEST_P(MoneyRetargetCases, ASecondChangeRecomputesTheStepOfTheSameCount) {
  const RetargetCase c = GetParam();
  PreferencesManager::SetCoin(0);
  Build();
  PreferencesManager::SetCoin(1000);
  raise(HUDEventType::UpdateMoneySlowly);
  // The count shows 50 at once and adds 50 on each of four ticks, which gives 250.
  run(4 * kTick);
  ASSERT_EQ(shownMoney(), 250);
  PreferencesManager::SetCoin(c.newTotal);
  raise(HUDEventType::UpdateMoneySlowly);
  EXPECT_EQ(hud.money->MoneyAddPerUpdate(), c.newStep);
  EXPECT_EQ(shownMoney(), 250) << "the running count goes on: no extra step at the change";
  run(kTick);
  EXPECT_EQ(shownMoney(), 250 + c.newStep);
  // Enough for both rows, whose last step is cut short. Upwards, 19 steps of 88 reach 1922 and the
  // 20th adds the missing 78. Downwards, 18 steps of 8 reach 106 and the 19th takes off the last
  // 6.
  run(40 * kTick);
  EXPECT_EQ(shownMoney(), c.newTotal);
  EXPECT_FALSE(hud.money->IsUpdatingMoney());
}

INSTANTIATE_TEST_SUITE_P(Retarget, MoneyRetargetCases,
                         ::testing::Values(RetargetCase{"raised_to_2000", 2000, 88},
                                           RetargetCase{"spent_down_to_100", 100, -8}),
                         [](const auto& info) { return std::string(info.param.name); });

// The claim is stored at once, yet the display holds at 100 until a coin lands. The pool's active
// count has to follow the coins in flight, because a coin that isn't given back would stay active
// after its flight.
TEST_F(MainHudTest, SixCoinsFlyBeforeTheCounterMovesAndAllGoBackToThePool) {
  PreferencesManager::SetCoin(100);
  Build();
  ASSERT_NE(hud.coinPool, nullptr);
  PreferencesManager::SetCoin(700);
  raise(HUDEventType::ClaimUpdateMoneyUI, engine::vec3(540, 500, 0), 6);
  EXPECT_EQ(hud.money->CoinsInFlight(), 6);
  const SubObjectPool* coins = hud.coinPool->GetSubPool(UIEffectType::Money);
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->ActiveCount(), 6u);
  run(0.85f);  // jump 0.4 + flight 0.5: no coin is in yet
  EXPECT_EQ(shownMoney(), 100);
  EXPECT_FALSE(hud.money->IsUpdatingMoney());
  // This brings the time to 0.95 s, just past the 0.9 s a coin needs. By now all six have landed,
  // and the count has had time for its first step.
  run(0.1f);
  EXPECT_EQ(hud.money->CoinsInFlight(), 0);
  EXPECT_GT(shownMoney(), 100) << "the first coin in starts the count";
  EXPECT_EQ(coins->ActiveCount(), 0u);
  run(1.5f);
  EXPECT_EQ(shownMoney(), 700);
}

// The slow count normally waits for a coin to land, so a claim without flying coins has to start
// it in another way. The first claim sends none, and the second asks for four that cannot be
// placed on the screen while the first count is still running.
TEST_F(MainHudTest, AClaimThatFliesNoCoinStillCountsToTheTotal) {
  PreferencesManager::SetCoin(10);
  Build();
  PreferencesManager::SetCoin(40);
  // An empty cart at the finish sends 0 coins; without a camera a world point
  // cannot be projected. Either way the counter must catch up.
  raise(HUDEventType::ClaimUpdateMoney3D, engine::vec3(0, 1, 5), 0);
  EXPECT_TRUE(hud.money->IsUpdatingMoney());
  PreferencesManager::SetCoin(70);
  raise(HUDEventType::ClaimUpdateMoney3D, engine::vec3(0, 1, 5), 4);
  run(1.5f);
  EXPECT_EQ(shownMoney(), 70);
  EXPECT_EQ(hud.money->CoinsInFlight(), 0);
}

TEST_F(MainHudTest, MoneyStoredWhileTheHudIsHiddenIsCountedWhenItComesBack) {
  PreferencesManager::SetCoin(50);
  Build();
  hud.root->setActive(false);  // a battle hides the main scene
  PreferencesManager::SetCoin(80);
  raise(HUDEventType::UpdateMoneySlowly);  // heard by nobody
  hud.root->setActive(true);
  // No event is raised after the HUD returns, so the HUD must compare its display with the store
  // by itself when it is enabled. A count lasts about 1 s, so 1.5 s lets it finish.
  run(1.5f);
  EXPECT_EQ(shownMoney(), 80);
}

// ---- keys ----

struct KeySlotCase {
  const char* name;
  int stored, slots, lit;
};
void PrintTo(const KeySlotCase& c, std::ostream* os) { *os << c.name; }

class KeySlotCases : public MainHudTest, public ::testing::WithParamInterface<KeySlotCase> {};

TEST_P(KeySlotCases, LightsOneSlotPerHeldKeyUpToTheSlots) {
  const KeySlotCase c = GetParam();
  MainHudSettings s = TestSettings();
  s.keySlots = c.slots;
  PreferencesManager::SetPlayerKey(c.stored);
  Build(s);
  // The key panel belongs to the run layout and is hidden while the game waits, so the run has to
  // start before a key is raised.
  raise(IngameEventType::StartGame);
  raise(HUDEventType::UpdateKey);
  EXPECT_EQ(hud.keys->CurrentKey(), c.lit);
  const std::vector<engine::GameObject*>& slots = world.w().findPath("MainHUD/KeyPanel/Panel")->children();
  ASSERT_EQ(static_cast<int>(slots.size()), c.slots);
  for (int i = 0; i < c.slots; ++i) {
    engine::GameObject* lit = slots[static_cast<std::size_t>(i)]->find("Lit");
    ASSERT_NE(lit, nullptr);
    // Slots light from the left without gaps: with three lit, slots 0 to 2 are on and the rest
    // off.
    EXPECT_EQ(lit->activeSelf(), i < c.lit) << "slot " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeySlotCases,
                         ::testing::Values(KeySlotCase{"three_of_five", 3, 5, 3}, KeySlotCase{"minus_one", -1, 5, 0},
                                           KeySlotCase{"more_keys_than_slots", 7, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Timeline in seconds: the first key comes at 0 and its hide would fall at 0.3 + 2.0 = 2.3. The
// second key comes at 1.85 and moves the hide to 1.85 + 2.3 = 4.15, and the panel is gone at about
// 4.45. The checks at 3.35, 4.35 and 4.75 fall between these points.
TEST_F(MainHudTest, AKeyWhileThePanelShowsRestartsTheFullWait) {
  Build();
  raise(IngameEventType::StartGame);
  PreferencesManager::SetPlayerKey(1);
  raise(HUDEventType::UpdateKey);
  EXPECT_EQ(hud.keys->Status(), KeyPanel::KeyPanelStatus::Appearing);
  run(0.35f);
  ASSERT_EQ(hud.keys->Status(), KeyPanel::KeyPanelStatus::Show);
  run(1.5f);
  ASSERT_TRUE(hud.keys->HidePending());
  PreferencesManager::SetPlayerKey(2);
  raise(HUDEventType::UpdateKey);
  EXPECT_FALSE(hud.keys->HidePending()) << "the old hide is cancelled";
  EXPECT_EQ(hud.keys->CurrentKey(), 2);
  run(1.5f);  // past where the first wait would have ended
  EXPECT_EQ(hud.keys->Status(), KeyPanel::KeyPanelStatus::Show);
  EXPECT_TRUE(shown("KeyPanel/Panel"));
  run(1.0f);  // 0.3 to come in again + the full 2 s
  EXPECT_EQ(hud.keys->Status(), KeyPanel::KeyPanelStatus::Disappearing);
  run(0.4f);
  EXPECT_EQ(hud.keys->Status(), KeyPanel::KeyPanelStatus::Hidden);
  EXPECT_FALSE(shown("KeyPanel/Panel"));
}

TEST_F(MainHudTest, AKeyWhileThePanelSlidesOutBringsItBack) {
  Build();
  raise(IngameEventType::StartGame);
  raise(HUDEventType::UpdateKey);
  // At 2.4 s the slide-out that began at 2.3 s is a third done.
  run(0.3f + 2.0f + 0.1f);
  ASSERT_EQ(hud.keys->Status(), KeyPanel::KeyPanelStatus::Disappearing);
  raise(HUDEventType::UpdateKey);
  // Both the end of the old slide-out at 2.6 s and the end of the new slide-in, at 2.7 s or
  // before, lie within this wait. A leftover hide would show up here as a missing panel.
  run(0.5f);
  EXPECT_EQ(hud.keys->Status(), KeyPanel::KeyPanelStatus::Show);
  EXPECT_TRUE(shown("KeyPanel/Panel")) << "the old slide-out must not hide it under the new appearance";
}

// ---- level strip ----

struct LevelCase {
  const char* name;
  int level;
  engine::Language language;
  const char* label;
  std::vector<std::string> nodes;
  int filledAtOnce;  // nodes 0..filledAtOnce-1 full right after Init
  float barFrom, barTo;
  bool delayed;  // the current node waits before it fills
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelStripCases : public MainHudTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelStripCases, ShowsTheLevelItsNeighboursAndTheProgress) {
  const LevelCase c = GetParam();
  // Language and level are set before the HUD is built, so its first labels and nodes already use
  // them.
  engine::setLanguage(c.language);
  PreferencesManager::SetLevel(c.level);
  Build();
  raise(IngameEventType::RestartGame);  // a fresh Init, measured from here
  EXPECT_EQ(world.w().findPath("MainHUD/LevelPanel/Ribbon/LevelText")->getComponent<engine::Text>()->text, c.label);
  std::vector<engine::GameObject*> nodes;
  // The panel also holds the ribbon and the track, so the nodes are picked out by name. Their
  // order among the children is their order on the strip.
  for (auto* o : world.w().findPath("MainHUD/LevelPanel")->children())
    if (o->name() == "Node") nodes.push_back(o);
  ASSERT_EQ(nodes.size(), c.nodes.size());
  auto fillOf = [&](std::size_t i) { return nodes[i]->find("Filter")->getComponent<engine::Image>()->fillAmount; };
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i]->find("Text")->getComponent<engine::Text>()->text, c.nodes[i]);
    if (static_cast<int>(i) < c.filledAtOnce) {
      EXPECT_EQ(fillOf(i), 1.0f) << "node " << i;
    }
  }
  const auto* bar = world.w().findPath("MainHUD/LevelPanel/Track")->getComponent<engine::ProgressBar>();
  EXPECT_NEAR(bar->value(), c.barFrom, 1e-5f);
  EXPECT_NEAR(bar->target(), c.barTo, 1e-5f);
  // The first level has no earlier node to come from. Its bar starts and ends at 0, so there is
  // nothing to animate.
  EXPECT_EQ(bar->animated, c.barFrom != c.barTo);
  // Nodes before the current one are full at once, so their number is also the index of the
  // current node.
  const std::size_t current = static_cast<std::size_t>(c.filledAtOnce);
  // 0.3 s lies inside the 0.6 s delay, so a delayed node is still empty, while one without a delay
  // is already part of the way through its 0.5 s fill.
  run(0.3f);
  if (c.delayed) EXPECT_EQ(fillOf(current), 0.0f) << "waits for the delay";
  else EXPECT_GT(fillOf(current), 0.0f) << "fills at once";
  // The total of 1.3 s is past the longest case, 0.6 + 0.5 = 1.1 s.
  run(1.0f);
  EXPECT_EQ(fillOf(current), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelStripCases,
    ::testing::Values(LevelCase{"first_level", 0, engine::Language::Other, "Level 1", {"1", "2", "3", "4", "5"}, 0,
                                0.0f, 0.0f, false},
                      LevelCase{"index_7_french", 7, engine::Language::French, "Niveau 8", {"6", "7", "8", "9", "10"},
                                2, 0.25f, 0.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- layouts and buttons ----

TEST_F(MainHudTest, EachLayoutShowsItsButtons) {
  PreferencesManager::SetLevel(4);
  Build();
  struct Row {
    const char* button;
    bool waiting, run, endgame;
  };
  const Row rows[] = {
      {"RestartButton", false, true, false},    {"PetSelectButton", true, false, false},
      // The endgame keeps the skin and shop buttons as the run left them.
      {"SkinSelectButton", true, false, false}, {"ShopButton", true, false, false},
      {"BattleButton", true, false, false},     {"PrivacyButton", true, false, false},
      {"HideUIButton", false, false, true},     {"LevelPanel", true, false, false},
      // No screen yet for these: hidden whatever their rule says.
      {"DailyButton", false, false, false},     {"ArenaButton", false, false, false},
      {"SettingButton", false, false, false},   {"RemoveAdsButton", false, false, false},
  };
  // The pointer to member picks the column of the table, so one loop serves all three layouts.
  auto check = [&](const char* layout, bool Row::*column) {
    for (const Row& r : rows) EXPECT_EQ(shown(r.button), r.*column) << r.button << " in the " << layout << " layout";
  };
  check("waiting", &Row::waiting);
  raise(IngameEventType::StartGame);
  check("run", &Row::run);
  EXPECT_TRUE(shown("KeyPanel"));
  raise(IngameEventType::StartEndgame);
  check("endgame", &Row::endgame);
  raise(IngameEventType::RestartGame);
  check("waiting", &Row::waiting);
  EXPECT_FALSE(shown("KeyPanel"));
}

// The skin button is hidden here for want of a screen, yet the shop button must still show. It
// goes by whether the row is up, not by whether the skin button can be seen.
TEST_F(MainHudTest, TheShopButtonFollowsTheSkinButton) {
  Build(TestSettings(), /*withSkins=*/false);
  EXPECT_FALSE(shown("SkinSelectButton")) << "no skin screen yet";
  EXPECT_TRUE(shown("ShopButton"));
  world.w().findPath("MainHUD/PetSelectButton")->getComponent<engine::Button>()->click();
  EXPECT_EQ(opened.pets, 1);
  EXPECT_FALSE(shown("ShopButton")) << "a screen over the row hides it";
  EXPECT_FALSE(shown("LevelPanel"));
  hud.controller->OnBackButtonClick();
  EXPECT_TRUE(shown("ShopButton"));
  EXPECT_FALSE(shown("SkinSelectButton"));
}

// `rate` and `sale` are the openings expected from one initialisation. In these rows the rate
// popup comes at levels 2 and 9 unless the player has already rated, and the sale offer at level
// 1.
struct LevelPopupCase {
  const char* name;
  int level;
  bool rated;
  int rate, sale;
};
void PrintTo(const LevelPopupCase& c, std::ostream* os) { *os << c.name; }

class LevelPopupCases : public MainHudTest, public ::testing::WithParamInterface<LevelPopupCase> {};

TEST_P(LevelPopupCases, OpensTheRatePopupAndTheSaleOfferAtTheirLevels) {
  const LevelPopupCase c = GetParam();
  PreferencesManager::SetLevel(c.level);
  PreferencesManager::SetHasRateGame(c.rated);
  Build();
  // Build initialises the HUD once and the restart does so again with the same stored level, hence
  // the factor of 2 below.
  raise(IngameEventType::RestartGame);
  EXPECT_EQ(opened.rate, 2 * c.rate) << "once per initialisation";
  EXPECT_EQ(opened.sale, 2 * c.sale);
}

INSTANTIATE_TEST_SUITE_P(Popups, LevelPopupCases,
                         ::testing::Values(LevelPopupCase{"level_1", 1, false, 0, 1},
                                           LevelPopupCase{"level_2", 2, false, 1, 0},
                                           LevelPopupCase{"level_2_rated", 2, true, 0, 0},
                                           LevelPopupCase{"level_9", 9, false, 1, 0},
                                           LevelPopupCase{"level_3", 3, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainHudTest, TheHideButtonTwiceRestoresFullOpacity) {
  Build();
  raise(IngameEventType::StartGame);
  // The hide button belongs to the endgame layout, so the test has to get there before it can be
  // pressed.
  raise(IngameEventType::StartEndgame);
  auto* mainGroup = hud.root->getComponent<engine::CanvasGroup>();
  // Reads the HUD's own group and the two outside it together, in a fixed order. The comparisons
  // with 0 and 1 are exact, so each change of opacity must be finished by the time the click or
  // event returns.
  auto alphas = [&] { return std::vector<float>{mainGroup->alpha, gameplayGroup->alpha, endgameGroup->alpha}; };
  auto& hide = *world.w().findPath("MainHUD/HideUIButton")->getComponent<engine::Button>();
  hide.click();
  EXPECT_EQ(alphas(), std::vector<float>(3, 0.0f));
  EXPECT_TRUE(shown("HideUIButton")) << "the button stays to bring the interface back";
  hide.click();
  EXPECT_EQ(alphas(), std::vector<float>(3, 1.0f));
  // Hidden at a restart: the new level starts with it shown.
  hide.click();
  raise(IngameEventType::RestartGame);
  EXPECT_EQ(alphas(), std::vector<float>(3, 1.0f));
  EXPECT_FALSE(hud.controller->IsHideUI());
}

TEST_F(MainHudTest, ARestartIsCoveredByTheLoadingScreenAndTheFirstStartIsNot) {
  Build();
  // The cover is a separate object outside MainHUD, so `shown`, which puts that root before each
  // path, cannot be used for it.
  engine::GameObject* cover = world.w().findPath("LoadingCover/Cover");
  ASSERT_NE(cover, nullptr);
  EXPECT_FALSE(cover->activeSelf()) << "the first start has no cover";
  raise(IngameEventType::RestartGame);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_LT(cover->find("Track/Fill")->getComponent<engine::Image>()->fillAmount, 0.05f) << "it starts empty";
  run(0.5f);
  EXPECT_GT(cover->find("Track/Fill")->getComponent<engine::Image>()->fillAmount, 0.3f);
  run(2.0f);  // the bar fills in about a second, then the cover fades for one
  EXPECT_FALSE(cover->activeSelf());
}

TEST_F(MainHudTest, TheRestartButtonRaisesOneRestart) {
  Build();
  raise(IngameEventType::StartGame);
  // Drops what was recorded while the level started, so that the count below covers the click
  // alone.
  events.flow.clear();
  // No advert service runs here: the interstitial is skipped and the restart follows at once.
  world.w().findPath("MainHUD/RestartButton")->getComponent<engine::Button>()->click();
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 1);
  EXPECT_FALSE(shown("RestartButton")) << "the restart re-initialised the layout";
}

// Uses a world with an advert service instead of the MainHudTest fixture, because a press waits
// for the interstitial only when one can be shown. Both presses fall before the advert closes, and
// the restart comes once, after the close.
TEST(MainHudRestart, ASecondPressDuringTheInterstitialIsIgnored) {
  ads_test::AdsWorld a;
  a.StartLoaded();
  runner_test::EventCounter events;
  MainHudSetupOptions o;
  o.settings = TestSettings();
  MainHud hud = BuildMainHud(a.world.w(), nullptr, {}, o);
  a.frame();
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  auto& restart = *a.world.w().findPath("MainHUD/RestartButton")->getComponent<engine::Button>();
  restart.click();
  restart.click();
  a.frame();
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 0) << "the restart waits for the advert";
  a.net.close(AdFormat::Interstitial);
  a.frame();
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 1);
  // The pending request is what makes the second press do nothing. It has to be cleared by the
  // restart, or the button would stay dead in the next level.
  EXPECT_FALSE(hud.controller->RestartRequested()) << "the new level's layout takes a press again";
}

TEST_F(MainHudTest, TheNoticeDotPulsesWhileTheGameIsPaused) {
  PreferencesManager::SetNotifyPet(true);
  Build();
  engine::GameObject* dot = world.w().findPath("MainHUD/PetSelectButton/NoticeDot");
  ASSERT_TRUE(dot && dot->activeInHierarchy());
  // Scaled time stands still from here on, so the pulse has to run on unscaled time.
  engine::Time::setTimeScale(0.0f);
  run(0.15f);
  const float s = dot->transform().localScale().x;
  EXPECT_GT(s, 0.96f);
  EXPECT_LT(s, 1.1f);
  // Opening the pet screen counts as having seen the notice: the stored flag is cleared and the
  // dot hides. Its scale must return to exactly 1, whatever point of the pulse it was hidden at.
  hud.controller->OnPetButtonClick();
  EXPECT_FALSE(PreferencesManager::NotifyPet());
  EXPECT_FALSE(dot->activeSelf());
  EXPECT_EQ(dot->transform().localScale().x, 1.0f) << "a hidden dot rests at its size";
}

TEST_F(MainHudTest, ThePrivacyButtonHandsTheSettingToTheBrowser) {
  MainHudSettings s = TestSettings();
  s.privacyUrl = "https://example.org/privacy-test";
  Build(s);
  // The capture has to exist before the click, since it is the log that shows which address was
  // handed over.
  engine::LogCapture log;
  // The counter covers the whole process, so the test compares with the value before the click and
  // not with a fixed number.
  const int before = engine::loggedUrlCount();
  world.w().findPath("MainHUD/PrivacyButton")->getComponent<engine::Button>()->click();
  EXPECT_EQ(engine::loggedUrlCount(), before + 1);
  EXPECT_TRUE(log.contains(engine::LogLevel::Info, "https://example.org/privacy-test"));
}

// ---- settings ----

struct SettingsCase {
  const char* name;
  const char* json;
  const char* named;  // the field the warning names; none when the file is fine
  int keySlots, levelNodes;
  float timeUpdateSecond;
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class HudSettingsCases : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(HudSettingsCases, BadValuesAreNamedAndReplacedBySafeOnes) {
  const SettingsCase c = GetParam();
  JsonReport report("config/main_hud.json", true);
  const MainHudSettings s = ReadMainHudSettings(engine::Json::parse(c.json), report);
  if (c.named) {
    // Exactly one message: a bad field must not draw a second warning, nor one about another
    // field. The count is asserted because the next line reads the first message.
    ASSERT_EQ(report.messages().size(), 1u);
    EXPECT_NE(report.messages()[0].find(c.named), std::string::npos) << report.messages()[0];
  } else {
    EXPECT_TRUE(report.ok());
  }
  EXPECT_EQ(s.keySlots, c.keySlots);
  EXPECT_EQ(s.levelNodes, c.levelNodes);
  EXPECT_FLOAT_EQ(s.timeUpdateSecond, c.timeUpdateSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HudSettingsCases,
    ::testing::Values(SettingsCase{"fine", R"({"keySlots": 4, "levelNodes": 6})", nullptr, 4, 6, 0.05f},
                      SettingsCase{"one_level_node", R"({"levelNodes": 1})", "/levelNodes", 3, 2, 0.05f},
                      SettingsCase{"no_key_slots", R"({"keySlots": 0})", "/keySlots", 1, 5, 0.05f},
                      SettingsCase{"negative_key_slots", R"({"keySlots": -1})", "/keySlots", 1, 5, 0.05f},
                      SettingsCase{"zero_interval", R"({"timeUpdateSecond": 0})", "/timeUpdateSecond", 3, 5, 0.05f},
                      SettingsCase{"not_a_web_address", R"({"privacyUrl": "file:///etc/passwd"})", "/privacyUrl", 3, 5,
                                   0.05f},
                      SettingsCase{"jump_bounds_reversed", R"({"jumpPowerInterval": [300, 100]})",
                                   "/jumpPowerInterval", 3, 5, 0.05f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HudSettings, TheShippedFileIsClean) {
  std::vector<std::string> problems;
  // The text is chosen with a check for an empty list, so a failure that left no message would not
  // index into nothing.
  EXPECT_EQ(CheckMainHudContent(assetsDir(), problems), 0) << (problems.empty() ? "" : problems[0]);
  EXPECT_FALSE(ShippedMainHudSettings().privacyUrl.empty());
}

TEST(HudSettings, AStripOfOneNodeStillBuildsTwo) {
  runner_test::World world;
  MainHudSettings s = TestSettings();
  s.levelNodes = 1;  // read from a file this is already replaced; a caller passing it gets the floor
  MainHudSetupOptions o;
  o.settings = s;
  MainHud hud = BuildMainHud(world.w(), nullptr, {}, o);
  world.engine->run(2, 0.01f);
  // The builder applies the minimum of two nodes itself, for settings that did not pass through
  // ReadMainHudSettings. The five key slots come through unchanged.
  EXPECT_EQ(hud.level->NodeCount(), 2);
  EXPECT_EQ(hud.keys->SlotCount(), 5);
}

}  // namespace
