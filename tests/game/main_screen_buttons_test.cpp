// The main screen as the player meets it: each of the row's screen buttons opens its
// screen, which hides the row, and the screen's own close button hides the screen and
// brings the row back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/files.h"
#include "engine/ui/button.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/meta/first_monster_popup.h"
#include "game/runner/player_pet_follow_controller.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/meta/main_hud_controller.h"
#include "game/meta/no_internet_popup.h"
#include "game/meta/pet_select_panel.h"
#include "game/meta/shop_screen.h"
#include "game/meta/skin_select_panel.h"
#include "game/scenes/register_scenes.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;

namespace {

// Loads the whole gameplay scene, so the buttons open the real screens and not counting hooks. A
// test calls Load first and looks objects up afterwards, since they exist once the scene is
// loaded.
struct MainScreenButtonsTest : ::testing::Test {
  runner_test::World world;
  // Runs once before the first test of the suite. Scenes must be registered by then, because the
  // tests load theirs by name.
  static void SetUpTestSuite() { registerScenes(); }
  // A player who chose a first pet in an earlier session, unless `fresh`.
  void Load(bool fresh = false) {
    // 0 is a real pet id, the one the Starter0 button stores, and not a mark for "none". Without a
    // stored choice the first-pet popup would open and hide the row.
    if (!fresh) PreferencesManager::SetFirstMonsterId(0);
    world.engine->scenes().loadScene("GameplayScene");
    step(5);
  }
  // Frames of 0.02 s, so the 60 frames used after a click are 1.2 s, time for a screen to finish
  // opening or closing.
  void step(int frames) {
    for (int i = 0; i < frames; ++i) world.engine->frame(0.02f);
  }
  // The first button named `name` under `root`, shown or not.
  engine::Button* button(const engine::GameObject& root, const std::string& name) {
    std::vector<engine::Button*> all;
    world.w().findAll(all, true);
    for (engine::Button* b : all)
      if (b->gameObject().name() == name && b->gameObject().isChildOf(root)) return b;
    return nullptr;
  }
  template <class Screen>
  engine::GameObject* screenObject() {
    std::vector<Screen*> all;
    world.w().findAll(all, true);
    return all.empty() ? nullptr : &all.front()->gameObject();
  }
};

TEST_F(MainScreenButtonsTest, EachScreenButtonOpensItsScreenAndItsCloseBringsTheRowBack) {
  Load();
  auto* hud = world.w().findFirst<MainHUDController>();
  ASSERT_NE(hud, nullptr);
  struct Case {
    const char* rowButton;
    engine::GameObject* screen;
    const char* closeButton;
  } cases[] = {
      {"ShopButton", screenObject<ShopScreen>(), "HomeButton"},
      {"PetSelectButton", screenObject<PetSelectPanel>(), "HomeButton"},
      {"SkinSelectButton", screenObject<SkinSelectPanel>(), "BackButton"},
  };
  for (const Case& c : cases) {
    // Adds the button's name to any failure in this round of the loop; the checks themselves are
    // the same for the three screens.
    SCOPED_TRACE(c.rowButton);
    ASSERT_NE(c.screen, nullptr);
    engine::Button* open = button(hud->gameObject(), c.rowButton);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->gameObject().activeInHierarchy()) << "the button shows once its screen exists";
    open->click();
    step(60);
    EXPECT_TRUE(c.screen->activeInHierarchy());
    EXPECT_FALSE(open->gameObject().activeInHierarchy()) << "the row hides while a screen is up";
    engine::Button* close = button(*c.screen, c.closeButton);
    ASSERT_NE(close, nullptr);
    close->click();
    step(60);
    EXPECT_FALSE(c.screen->activeInHierarchy());
    EXPECT_TRUE(open->gameObject().activeInHierarchy()) << "closing the screen brings the row back";
  }
}

TEST_F(MainScreenButtonsTest, ANewPlayerSeesOnlyTheFirstPetChoiceUntilConfirmed) {
  // Confirming a pet writes to the data directory, so this test uses one of its own. The process
  // id keeps test processes that run side by side apart, and anything left under the same name is
  // removed before the scene loads.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("petloom-firstpet-hud-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  engine::files::setDataDir(dir);
  Load(/*fresh=*/true);
  auto* hud = world.w().findFirst<MainHUDController>();
  std::vector<FirstMonsterPopup*> popups;
  world.w().findAll(popups, true);
  ASSERT_EQ(popups.size(), 1u);
  FirstMonsterPopup* popup = popups.front();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->gameObject().activeInHierarchy());
  const char* row[] = {"ShopButton", "PetSelectButton", "SkinSelectButton"};
  for (const char* name : row) {
    engine::Button* b = button(hud->gameObject(), name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_FALSE(b->gameObject().activeInHierarchy()) << name << " hides while the choice is open";
  }
  // Choosing a starter alone does not close the popup; the choice is stored and the row returns
  // after Confirm.
  button(popup->gameObject(), "Starter0")->click();
  button(popup->gameObject(), "Confirm")->click();
  step(60);
  EXPECT_FALSE(popup->gameObject().activeInHierarchy());
  EXPECT_EQ(PreferencesManager::FirstMonsterId(), 0);
  for (const char* name : row)
    EXPECT_TRUE(button(hud->gameObject(), name)->gameObject().activeInHierarchy()) << name << " is back";
  // The pet configs are shared by the whole process, so the pet unlocked here would still be owned
  // in later tests. Empty entries in the list are skipped.
  for (auto& p : GameConfigsSO::Instance().petDatas)
    if (p) p->currentPetData = {};
  // The default directory is set again before the temporary one is deleted, so the engine is not
  // left pointing at a folder that is gone.
  engine::files::setDataDir({});
  std::filesystem::remove_all(dir);
}

}  // namespace

// Does not go through Load, which would store pet 0 as the first choice, while this test needs pet
// 1.
TEST_F(MainScreenButtonsTest, AFirstPetChosenInAnEarlierSessionFollowsTheCartAtLaunch) {
  // Saved by the choice in an earlier session; this process has not read the pets yet.
  PetSO* pet = GameConfigsSO::Instance().Pet(1);
  ASSERT_NE(pet, nullptr);
  pet->SetIsPetUnlock(true);
  ASSERT_TRUE(pet->SaveData());
  // Locks the pet again in memory after saving. The scene can now learn that it is owned only by
  // reading the saved data, as after a fresh launch.
  pet->SetIsPetUnlock(false);
  PreferencesManager::SetFirstMonsterId(1);
  PreferencesManager::SetCurrentPetFollow(1);
  // Starts before the scene loads so that warnings raised during loading are caught. One that
  // names current_pet_follow would mean the stored choice was turned down.
  engine::LogCapture log;
  world.engine->scenes().loadScene("GameplayScene");
  step(5);
  for (const std::string& warning : log.warnings())
    EXPECT_EQ(warning.find("current_pet_follow"), std::string::npos) << "the stored choice reads as owned: " << warning;
  auto* follower = world.w().findFirst<PlayerPetFollowController>();
  ASSERT_NE(follower, nullptr);
  EXPECT_TRUE(follower->gameObject().activeInHierarchy()) << "the chosen pet rides on the cart from the first frame";
}

// The no-internet popup is opened by the HUD on NoInternetConnect (nothing in the game
// raises it yet) and closed by its OK button.
TEST_F(MainScreenButtonsTest, NoInternetConnectOpensTheNoInternetPopupAndOkClosesIt) {
  Load();
  engine::GameObject* popup = screenObject<NoInternetPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->activeSelf());
  // 100 frames are 2 s, longer than the 0.8 s allowed for opening below, so a popup that opened by
  // itself would be seen.
  step(100);
  EXPECT_FALSE(popup->activeSelf()) << "nothing opens it by itself";
  // The test raises the event through the observer and does not touch the popup, so the HUD's
  // handling of the event is covered too.
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::NoInternetConnect));
  step(40);
  EXPECT_TRUE(popup->activeSelf());
  engine::Button* ok = button(*popup, "OkButton");
  ASSERT_NE(ok, nullptr);
  ok->click();
  step(40);
  EXPECT_FALSE(popup->activeSelf());
}
