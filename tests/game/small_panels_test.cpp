// The interface's small read-outs and the narrow-screen scaler.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text.h"
#include "game/meta/info_panel.h"
#include "game/meta/ui_auto_scaler.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;

namespace {

// Checks the narrow-screen factor as plain arithmetic, then the info panel and the boost display
// on objects made by hand in a headless world. The parts are created and connected first, the
// update methods are called directly, and the texts, active flags and bar target are read straight
// afterwards. No frame is run in between, so these methods have to write their results at once.
TEST(NarrowScreenFactor, ShrinksOnlyScreensNarrowerThanTheLayout) {
  struct Case {
    float aspect;
    float factor;
  } cases[] = {
      {0.75f, 1.0f},    // wider than 9:16: as drawn
      {0.5625f, 1.0f},  // exactly 9:16
      {0.45f, 0.8f},    // narrower: shrunk in proportion
      {0.0f, 1.0f},     // no screen yet
      {std::numeric_limits<float>::quiet_NaN(), 1.0f},
  };
  // The factor is the aspect divided by the layout's and capped at 1: 0.45 / 0.5625 = 0.8. Zero
  // and NaN give 1, so a screen without a size does not shrink the interface to nothing.
  for (const Case& c : cases) EXPECT_NEAR(NarrowScreenFactor(c.aspect, 0.5625f), c.factor, 1e-5f) << c.aspect;
}

TEST(SmallPanels, InfoPanelWritesBothNumbersWithTheirIconAndSwitchesItsFirstChild) {
  runner_test::World world;
  auto& root = world.w().create("Info");
  // Body has to be the first child of the root, because that is the one Show switches; the two
  // texts hang below it and go with it.
  auto& body = world.w().create("Body", &root);
  auto& health = world.w().create("Health", &body).addComponent<engine::Text>();
  auto& atk = world.w().create("Atk", &body).addComponent<engine::Text>();
  auto& info = root.addComponent<InfoPanel>();
  info.Connect({&health, &atk});
  info.Init(120, 35);
  EXPECT_EQ(health.text, "120 <sprite=0>");
  EXPECT_EQ(atk.text, "35 <sprite=0>");
  info.Show(false);
  EXPECT_FALSE(body.activeSelf());
  EXPECT_TRUE(root.activeSelf()) << "only the first child is switched";
  info.Show(true);
  EXPECT_TRUE(body.activeSelf());
}

TEST(SmallPanels, BoostDisplayFillsItsBarAndAZeroThresholdReadsEmpty) {
  runner_test::World world;
  auto& root = world.w().create("Boost");
  auto& fill = world.w().create("Fill", &root).addComponent<engine::Image>();
  auto& bar = root.addComponent<engine::ProgressBar>();
  bar.fill.reset(&fill);
  auto& count = world.w().create("Count", &root).addComponent<engine::Text>();
  auto& display = root.addComponent<PlayerBoostedDisplay>();
  display.Connect({&count, &bar});
  display.UpdateBoosterBar(3, 4, 7);
  // The target is the value the bar is heading for, here 3 / 4, so no animation has to run before
  // the check.
  EXPECT_FLOAT_EQ(bar.target(), 0.75f);
  EXPECT_EQ(count.text, "7");
  // With a threshold of 0 there is no fraction to compute, and the bar must aim at empty, not at
  // an infinite or full value.
  display.UpdateBoosterBar(5, 0, 2);
  EXPECT_FLOAT_EQ(bar.target(), 0.0f);
  display.Init();
  EXPECT_FLOAT_EQ(bar.target(), 0.0f);
  EXPECT_EQ(count.text, "0");
}

}  // namespace
