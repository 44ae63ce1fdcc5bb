// The popup base (scale-in with backdrop, real time, first-open scale) and the
// lose popup (shown on LoseGame, one RestartGame per showing).
#include <gtest/gtest.h>

#include <string>

#include "engine/device/screen.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/advanced_observer.h"
#include "game/meta/base_popup.h"
#include "game/meta/lose_popup.h"
#include "game/runner/monster_scene_setup.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using engine::vec3;

namespace {

// Counts the two hooks, so a test can tell that one Show or Close runs its hook exactly once.
class CountingPopup : public BasePopup {
 public:
  int shows = 0, closes = 0;
  void OnPreShow() override { ++shows; }
  void OnPreClose() override { ++closes; }
};

// Wires a popup by hand instead of using a builder, so the tests know each part and its designed
// scale.
class PopupTest : public ::testing::Test {
 protected:
  runner_test::World world;
  runner_test::EventCounter events;
  CountingPopup* popup = nullptr;
  engine::GameObject* panel = nullptr;
  engine::GameObject* block = nullptr;
  engine::Image* backdrop = nullptr;

  void SetUp() override {
    auto& root = world.w().create("Popup");
    popup = &root.addComponent<CountingPopup>();
    backdrop = &world.w().create("Background", &root).addComponent<engine::Image>();
    panel = &world.w().create("Panel", &root);
    block = &world.w().create("Block", &root);
    popup->background.reset(backdrop);
    popup->popupPanel.reset(panel);
    popup->blockPanel.reset(block);
    // Depth differs from width and height, so a shrink applied to all three axes would be noticed.
    popup->_popupPanelScale = vec3(2.0f, 2.0f, 1.5f);
    block->setActive(false);
    // The popup starts hidden, so a later active state can come only from Show.
    root.setActive(false);
  }
  void TearDown() override {
    // Screen size and time scale are set through static functions and outlast the test, so both
    // are put back for whichever test runs next.
    engine::Screen::setSize(1080, 1920);
    engine::Time::setTimeScale(1.0f);
  }
  void run(float seconds) { world.runFor(seconds, 0.01f); }
};

struct OpenScaleCase {
  int width, height;
  float factor;
};
// Found by googletest through the parameter's namespace; failures then print a size such as
// 900x2000 instead of raw bytes.
void PrintTo(const OpenScaleCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class PopupOpenScaleCases : public PopupTest, public ::testing::WithParamInterface<OpenScaleCase> {};

// The factor is the screen's aspect divided by that of 1080x1920, at most 1. For 900x2000 that is
// 0.45 / 0.5625 = 0.8, so the designed 2.0 opens at 1.6. The wider 1440x1920 stays at 1.
TEST_P(PopupOpenScaleCases, NarrowScreensShrinkThePanelOnItsFirstOpen) {
  const OpenScaleCase c = GetParam();
  engine::Screen::setSize(c.width, c.height);
  popup->Show();
  run(0.6f);
  const vec3 s = panel->transform().localScale();
  EXPECT_NEAR(s.x, 2.0f * c.factor, 1e-4f);
  EXPECT_NEAR(s.y, 2.0f * c.factor, 1e-4f);
  EXPECT_NEAR(s.z, 1.5f, 1e-4f) << "depth keeps its designed scale";
  // Computed once: a later screen change does not alter the open scale.
  popup->Close();
  run(0.6f);
  // An aspect of 0.25 would give a factor of about 0.44 if it were worked out again on the second
  // opening.
  engine::Screen::setSize(500, 2000);
  popup->Show();
  run(0.6f);
  EXPECT_NEAR(panel->transform().localScale().x, 2.0f * c.factor, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Aspects, PopupOpenScaleCases,
                         ::testing::Values(OpenScaleCase{900, 2000, 0.8f}, OpenScaleCase{1080, 1920, 1.0f},
                                           OpenScaleCase{1440, 1920, 1.0f}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the size
                           // is joined with an x.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(PopupTest, ShowScalesInWithOvershootAndFadesTheBackdropInRealTime) {
  engine::Time::setTimeScale(0.0f);  // the game is paused: the popup still opens
  popup->Show();
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_TRUE(block->activeSelf()) << "touches are swallowed while it animates";
  EXPECT_EQ(popup->shows, 1);
  EXPECT_FLOAT_EQ(backdrop->color.a, 0.0f);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
  float peak = 0.0f;
  // These 45 frames cover 0.45 s, at which point the block panel is still on. Another 0.1 s brings
  // the end, so the opening takes between 0.45 and 0.55 s. The peak is sampled per frame because
  // the overshoot is gone by then.
  for (int i = 0; i < 45; ++i) {
    world.engine->frame(0.01f);
    peak = std::max(peak, panel->transform().localScale().x);
  }
  EXPECT_GT(peak, 2.0f) << "the out-back ease overshoots the open scale";
  EXPECT_TRUE(block->activeSelf());
  world.runFor(0.1f, 0.01f);
  EXPECT_NEAR(panel->transform().localScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(backdrop->color.a, BasePopup::BACKGROUND_ALPHA, 1e-4f);
  EXPECT_FALSE(block->activeSelf());
}

TEST_F(PopupTest, CloseShrinksFadesAndDeactivatesAtTheEnd) {
  popup->Show();
  run(0.6f);
  popup->Close();
  EXPECT_EQ(popup->closes, 1);
  EXPECT_TRUE(block->activeSelf());
  // Just before the end the panel is almost gone but the object must still be active; deactivating
  // it is the last step, reached within the next 0.1 s.
  run(0.45f);
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_LT(panel->transform().localScale().x, 0.1f) << "out-quart is nearly done by then";
  run(0.1f);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_NEAR(backdrop->color.a, 0.0f, 1e-4f);
}

TEST_F(PopupTest, ShowingAgainWhileClosingIsNotUndoneByTheOldClose) {
  popup->Show();
  run(0.6f);
  popup->Close();
  // Reopens in the middle of the closing animation. The 0.8 s that follow run past the moment at
  // which the old close would have deactivated the popup, so a leftover end step would show up.
  run(0.2f);
  popup->Show();
  run(0.8f);
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_NEAR(panel->transform().localScale().x, 2.0f, 1e-4f);
}

// ---------------------------------------------------------------- the lose popup

class LosePopupTest : public ::testing::Test {
 protected:
  runner_test::World world;
  runner_test::EventCounter events;
  LosePopup* popup = nullptr;

  void SetUp() override { popup = &BuildLosePopup(world.w(), nullptr, 40); }
  void run(float seconds) { world.runFor(seconds, 0.01f); }
  // Events go through the observer, the same way the popup itself receives them.
  void raise(IngameEventType t) { AdvancedObserver::TriggerEvent(IngameEvent(t)); }
};

TEST_F(LosePopupTest, LoseGameShowsItAndRestartRaisesRestartGameOncePerShowing) {
  EXPECT_FALSE(popup->IsShown());
  raise(IngameEventType::LoseGame);
  EXPECT_TRUE(popup->IsShown());
  run(0.6f);
  popup->RestartButton()->click();
  // The first click has already raised the event and started the close; the button still exists,
  // so the popup itself must ignore the repeat.
  popup->RestartButton()->click();  // a second tap while it closes
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 1);
  run(0.6f);
  EXPECT_FALSE(popup->IsShown());
  // Lost again on the next level: the button works again.
  raise(IngameEventType::LoseGame);
  run(0.6f);
  popup->RestartButton()->click();
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 2);
}

TEST_F(LosePopupTest, ARestartFromElsewhereHidesItAtOnce) {
  raise(IngameEventType::LoseGame);
  run(0.2f);
  raise(IngameEventType::RestartGame);
  // No time passes between the event and this check, so the popup hides without playing its
  // closing animation, even though it was still opening.
  EXPECT_FALSE(popup->IsShown());
  // The single event is the one the test raised. Raising a further one in reply would restart the
  // game twice.
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 1) << "it does not raise another";
}

}  // namespace
