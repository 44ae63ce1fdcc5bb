// Escape, the back key, Enter and Space in the main scene: the top popup's back
// button, the quit question, and the run's start from the keyboard.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_service.h"
#include "game/meta/desktop_keys.h"
#include "game/meta/key_target.h"
#include "game/meta/quit_popup.h"
#include "game/meta/setting_popup.h"
#include "game/meta/small_popups_setup.h"
#include "game/scenes/ui_build.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;

namespace {

class DesktopKeysTest : public ::testing::Test {
 protected:
  runner_test::World world;
  std::unique_ptr<engine::UI> ui;
  SmallPopups popups;
  int playPresses = 0;

  void SetUp() override {
    engine::Application::resetQuit();
    ui = std::make_unique<engine::UI>(*world.engine);
    // A main screen under the popups: a full-screen play field with its start mark.
    auto& hud = ui::canvas(world.w(), "Hud", 10);
    auto& field = ui::fill(world.w(), hud, "Field");
    ui::image(field, ui::hex(0xffffff, 0.0f), 0, true);
    field.addComponent<engine::Button>([this] { ++playPresses; });
    auto& hint = ui::node(world.w(), hud, "StartHint", {0.5f, 0.6f}, {0, 0}, {600, 100});
    auto& start = hint.addComponent<KeyTarget>();
    start.role = KeyTarget::Role::Primary;
    start.presses.reset(&field);
    popups = BuildSmallPopups(world.w(), nullptr, {});
    world.w().create("Keys").addComponent<DesktopKeys>().Connect({popups.quit});
    run(0.05f);
  }
  void TearDown() override { engine::Application::resetQuit(); }
  void run(float seconds) { world.engine->run(static_cast<int>(seconds / 0.01f + 0.5f), 0.01f); }
  void key(engine::Key k) {
    engine::Input::pressKey(k);
    run(0.02f);
  }
};

TEST_F(DesktopKeysTest, EscapeClosesTheTopPopupBeforeAskingToQuit) {
  popups.settings->Show();
  run(0.6f);
  key(engine::Key::Escape);
  run(0.6f);
  EXPECT_FALSE(popups.settings->IsShown()) << "Escape is the settings' close button";
  EXPECT_FALSE(popups.quit->IsShown());

  key(engine::Key::Escape);  // nothing open any more: the question
  EXPECT_TRUE(popups.quit->IsShown());
  EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(DesktopKeysTest, TheQuestionIsDismissedByEscapeOrStayAndQuitsOnQuit) {
  struct Case {
    const char* name;
    bool pressQuit;
    engine::Key dismiss;  // used when not pressing Quit
    bool quits;
  } cases[] = {{"escape again stays", false, engine::Key::Escape, false},
               {"the back key stays", false, engine::Key::Back, false},
               {"quit quits", true, engine::Key::Escape, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application::resetQuit();
    key(engine::Key::Back);
    run(0.6f);
    ASSERT_TRUE(popups.quit->IsShown());
    if (c.pressQuit) {
      ASSERT_TRUE(ui->click("QuitQuestion/QuitPopup/Panel/QuitButton"));
    } else {
      key(c.dismiss);
    }
    run(0.6f);
    EXPECT_EQ(engine::Application::quitRequested(), c.quits);
    EXPECT_EQ(popups.quit->IsShown(), c.quits) << "Quit leaves the question up as the game closes";
    if (c.quits) {
      popups.quit->Close();
      run(0.6f);
    }
  }
}

TEST_F(DesktopKeysTest, TheQuestionIsAskedAboveAScreenWithoutABackButton) {
  // A screen that must be answered (the first pet's choice) covers everything.
  auto& cover = ui::canvas(world.w(), "Chooser", 70);
  ui::image(ui::fill(world.w(), cover, "Card"), ui::hex(0xffffff), 0, true);
  run(0.05f);
  key(engine::Key::Escape);
  run(0.6f);
  ASSERT_TRUE(popups.quit->IsShown());
  key(engine::Key::Escape);  // its Stay is on top, so Escape reaches it
  run(0.6f);
  EXPECT_FALSE(popups.quit->IsShown());
}

TEST_F(DesktopKeysTest, EscapeWaitsForAPopupStillOpening) {
  popups.settings->Show();
  run(0.1f);  // the panel is still scaling in behind its block panel
  key(engine::Key::Escape);
  run(0.6f);
  EXPECT_TRUE(popups.settings->IsShown()) << "a key presses nothing a click could not reach";
  EXPECT_FALSE(popups.quit->IsShown()) << "and it does not ask to quit over an open popup";
}

TEST_F(DesktopKeysTest, EnterAndSpaceStartOnlyWhileTheStartIsOnTop) {
  key(engine::Key::Enter);
  key(engine::Key::Space);
  EXPECT_EQ(playPresses, 2);

  popups.settings->Show();  // covers the field
  run(0.6f);
  key(engine::Key::Space);
  EXPECT_EQ(playPresses, 2);
  popups.settings->Close();
  run(0.6f);

  world.w().findPath("Hud/StartHint")->setActive(false);  // the run has begun
  key(engine::Key::Enter);
  EXPECT_EQ(playPresses, 2);

  world.w().findPath("Hud/StartHint")->setActive(true);
  engine::Input::setTextInputWanted(true);  // a text field takes the typing
  key(engine::Key::Enter);
  engine::Input::setTextInputWanted(false);
  EXPECT_EQ(playPresses, 2);
}

}  // namespace
