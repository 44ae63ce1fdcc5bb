// Escape, the back key, Enter, Space and Tab in the main scene: the top popup's back
// button, the quit question, the run's start and the focus ring from the keyboard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_service.h"
#include "game/meta/desktop_keys.h"
#include "game/meta/key_focus.h"
#include "game/meta/key_focus_build.h"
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
  KeyFocus* focus = nullptr;
  int playPresses = 0;

  void SetUp() override {
    // The quit request is global to the process, so it is cleared before and after each test;
    // otherwise a test that quits would affect the next.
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
    // The start mark carries the key role but has no button of its own. A key press on it is
    // passed to the field's button, which is why playPresses counts Enter and Space.
    start.presses.reset(&field);
    popups = BuildSmallPopups(world.w(), nullptr, {});
    focus = &BuildKeyFocus(world.w(), nullptr);
    world.w().create("Keys").addComponent<DesktopKeys>().Connect({popups.quit, focus});
    run(0.05f);
  }
  void TearDown() override { engine::Application::resetQuit(); }
  // Converts seconds to whole steps of 0.01 s. The added 0.5 rounds to the nearest step, since a
  // float quotient slightly under a whole number would otherwise lose a frame.
  void run(float seconds) { world.engine->run(static_cast<int>(seconds / 0.01f + 0.5f), 0.01f); }
  void key(engine::Key k) {
    engine::Input::pressKey(k);
    run(0.02f);
  }
  // A mouse click at a screen point.
  void click(engine::vec2 px) {
    // Press and release fall in separate frames, so the UI gets to see the pointer held down
    // before it is let go.
    engine::Input::pointerDown(engine::Input::kMouseId, px);
    run(0.02f);
    engine::Input::pointerUp(engine::Input::kMouseId, px);
    run(0.02f);
  }
  std::string focusedName() const {
    const engine::GameObject* f = focus->Focused();
    return f ? f->name() : "";
  }
};

// A popup of three buttons in a row, A B C, over a backdrop that covers the screen;
// B is its Enter button. Each button counts its presses.
struct RowPopup {
  engine::GameObject* root = nullptr;
  engine::Button* buttons[3] = {};
  int presses[3] = {};

  // The button callbacks capture this, so a RowPopup must stay where it was built and must outlive
  // any press on its buttons.
  RowPopup(engine::World& w, const std::string& name, int sortingOrder) {
    root = &ui::canvas(w, name, sortingOrder);
    ui::image(ui::fill(w, *root, "Backdrop"), ui::hex(0x000000, 0.7f), 0, true);
    const char* names[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      // The centres lie at 0.25, 0.5 and 0.75 of the width, so the creation order A, B, C is also
      // the order from left to right.
      auto& o = ui::node(w, *root, names[i], {0.25f + 0.25f * static_cast<float>(i), 0.4f}, {0, 0}, {200, 120});
      ui::image(o, ui::hex(0x42a5f5), 40, true);
      buttons[i] = &o.addComponent<engine::Button>([this, i] { ++presses[i]; });
    }
    buttons[1]->gameObject().addComponent<KeyTarget>().role = KeyTarget::Role::Primary;
  }
};

TEST_F(DesktopKeysTest, EscapeClosesTheTopPopupBeforeAskingToQuit) {
  popups.settings->Show();
  // The opening animation has to finish before the key is pressed; a popup that is still opening
  // ignores Escape.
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
    // Cleared for each case, so that a request left by an earlier case cannot pass for this one's
    // result.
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
      // Quitting leaves the popup open, so it is closed by hand to return to the state in which
      // the next case would begin.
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

  // Hides just the mark and leaves the field's button active beneath it, so Enter must depend on
  // the mark being visible and not on the field being there to press.
  world.w().findPath("Hud/StartHint")->setActive(false);  // the run has begun
  key(engine::Key::Enter);
  EXPECT_EQ(playPresses, 2);

  world.w().findPath("Hud/StartHint")->setActive(true);
  // This flag is global input state. It is turned off again right after the key, or later key
  // presses would still count as typing.
  engine::Input::setTextInputWanted(true);  // a text field takes the typing
  key(engine::Key::Enter);
  engine::Input::setTextInputWanted(false);
  EXPECT_EQ(playPresses, 2);
}

TEST_F(DesktopKeysTest, TabMovesARingOverThePopupsButtonsAndEnterPressesIt) {
  enum class Do { Tab, BackTab, Enter, DisableC, HideA, ClickBackdrop };
  struct Step {
    Do what;
    const char* focused;  // "" for no ring
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int presses[3];  // A, B, C
  } cases[] = {
      {"the first tab shows the default, then it wraps both ways",
       {{Do::Tab, "B"}, {Do::Tab, "C"}, {Do::Tab, "A"}, {Do::BackTab, "C"}, {Do::BackTab, "B"}},
       {0, 0, 0}},
      {"enter presses the focused button, not the default",
       {{Do::Tab, "B"}, {Do::Tab, "C"}, {Do::Enter, "C"}},
       {0, 0, 1}},
      {"a disabled button is skipped", {{Do::DisableC, ""}, {Do::Tab, "B"}, {Do::Tab, "A"}, {Do::Tab, "B"}}, {0, 0, 0}},
      {"a hidden button is skipped", {{Do::HideA, ""}, {Do::Tab, "B"}, {Do::Tab, "C"}, {Do::Tab, "B"}}, {0, 0, 0}},
      {"a mouse press leaves no ring, and enter is the default's again",
       {{Do::Tab, "B"}, {Do::Tab, "C"}, {Do::ClickBackdrop, ""}, {Do::Enter, ""}},
       {0, 1, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The focus object is shared by all cases, so a ring left by the last one would change where
    // the first Tab lands: with no ring it shows the default button, with a ring it moves on.
    focus->Hide();  // each case starts as after a click
    // Each popup gets its own name, Row0, Row1 and so on, and sorts above the main screen, so Tab
    // stays within its three buttons.
    RowPopup popup(world.w(), "Row" + std::to_string(n++), 100);
    run(0.05f);
    for (const Step& s : c.steps) {
      switch (s.what) {
        case Do::Tab: key(engine::Key::Tab); break;
        case Do::BackTab: key(engine::Key::BackTab); break;
        case Do::Enter: key(engine::Key::Enter); break;
        case Do::DisableC: popup.buttons[2]->interactable = false; break;
        case Do::HideA: popup.buttons[0]->gameObject().setActive(false); break;
        // The point lies near a corner of the screen, away from the row, so the click lands on the
        // backdrop and no button counts it.
        case Do::ClickBackdrop: click({20.0f, 20.0f}); break;
      }
      EXPECT_EQ(focusedName(), s.focused);
      EXPECT_EQ(focus->RingShown(), *s.focused != '\0');
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(popup.presses[i], c.presses[i]) << "button " << i;
    EXPECT_EQ(playPresses, 0) << "nothing under the popup was pressed";
    // The objects are destroyed while popup still exists, because the button callbacks point into
    // it. The short run then lets the removal take effect before the next case builds its own.
    world.w().destroy(*popup.root);
    run(0.02f);
  }
}

TEST_F(DesktopKeysTest, TheRingSurroundsItsButton) {
  RowPopup popup(world.w(), "Row", 100);
  run(0.05f);
  key(engine::Key::Tab);
  // The first Tab lands on B, the popup's default, so the ring is compared with the middle button.
  const engine::UiRect button = popup.buttons[1]->gameObject().getComponent<engine::RectNode>()->screenRect();
  const engine::UiRect ring = world.w().findPath("KeyFocus/Ring")->getComponent<engine::RectNode>()->screenRect();
  EXPECT_LT(ring.min.x, button.min.x);
  EXPECT_LT(ring.min.y, button.min.y);
  EXPECT_GT(ring.max().x, button.max().x);
  EXPECT_GT(ring.max().y, button.max().y);
  EXPECT_LT(ring.size.x, button.size.x * 1.5f) << "close around it, not the whole popup";
}

// The main screen's start stands for the full-screen touch field; a popup opened over
// another takes the keys, and closing it gives the focus back to what was focused below.
TEST_F(DesktopKeysTest, APopupOverAnotherTakesTheFocusAndGivesItBack) {
  key(engine::Key::Tab);
  EXPECT_EQ(focusedName(), "StartHint") << "the field itself is no stop: its start mark is";
  RowPopup lower(world.w(), "Lower", 100);
  run(0.05f);
  EXPECT_EQ(focusedName(), "B") << "an opened popup starts on its default";
  key(engine::Key::Tab);
  EXPECT_EQ(focusedName(), "C");

  RowPopup upper(world.w(), "Upper", 200);
  run(0.05f);
  // Four Tabs over three buttons go past a full round, so a wrap that slipped into the lower popup
  // would be caught. The check comes before each Tab, so the focus must already have moved when
  // the popup opened.
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(focus->Focused() && focus->Focused()->isChildOf(*upper.root)) << "tab " << i << ": " << focusedName();
    key(engine::Key::Tab);
  }
  key(engine::Key::Enter);
  // Which button the focus ended on is left open; one press in the upper popup is required. The
  // lower popup's C had the focus before and must not receive it.
  EXPECT_EQ(upper.presses[0] + upper.presses[1] + upper.presses[2], 1);
  EXPECT_EQ(lower.presses[2], 0);

  upper.root->setActive(false);
  run(0.05f);
  // Objects are compared and not names, because both popups have a button called C.
  EXPECT_EQ(focus->Focused(), &lower.buttons[2]->gameObject()) << "back where it was below";
  lower.root->setActive(false);
  run(0.05f);
  EXPECT_EQ(focusedName(), "StartHint");
  key(engine::Key::Space);
  EXPECT_EQ(playPresses, 1);
}

}  // namespace
