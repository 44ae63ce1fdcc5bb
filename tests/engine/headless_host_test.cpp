// The headless loop's limits: the frames asked for, and the autoplay guard that
// ends a bot run that never quits as a failure, sized by the levels it was asked to play.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/application.h"
#include "engine/app/engine.h"
#include "engine/app/headless_host.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

using namespace engine;

namespace {

// Asks to quit in the given frame (0: never), as the bot does after its last level.
struct QuitAt : Component {
  int frame = 0;
  int seen = 0;
  void update() override {
    if (++seen == frame) Application::quit();
  }
};

struct HeadlessHostTest : ::testing::Test {
  Engine engine;
  QuitAt* quitter = nullptr;
  void SetUp() override {
    Application::resetQuit();
    quitter = &engine.world().create("Quitter").addComponent<QuitAt>();
  }
  void TearDown() override { Application::resetQuit(); }
  Options autoplay(int levels) {
    Options o;
    o.autoplay = true;
    o.levels = levels;
    o.fixedDt = 1.0f;  // one frame a second keeps the guard's frame count small
    return o;
  }
};

TEST_F(HeadlessHostTest, GuardEndsAStuckBotRunAsAFailureAndSaysSo) {
  LogCapture log;
  const HeadlessRun run = runHeadless(engine, autoplay(2));
  EXPECT_TRUE(run.stoppedByGuard);
  EXPECT_EQ(run.frames, static_cast<std::uint64_t>(autoplayGuardSeconds(2)));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Autoplay guard"));
}

TEST_F(HeadlessHostTest, ABotThatQuitsOrARunWithALimitIsNoFailure) {
  struct Case {
    const char* name;
    Options options;
    int quitFrame;
    std::uint64_t frames;
  };
  Options frames;
  frames.autoplay = true;
  frames.frames = 30;
  Options seconds = autoplay(1);
  seconds.seconds = 40.0;
  const Case cases[] = {
      {"bot quits after its levels", autoplay(3), 100, 100},
      {"bot quits in the guard's last frame", autoplay(1), static_cast<int>(autoplayGuardSeconds(1)),
       static_cast<std::uint64_t>(autoplayGuardSeconds(1))},
      {"--frames given", frames, 0, 30},
      {"--seconds given", seconds, 0, 40},
  };
  for (const Case& c : cases) {
    Application::resetQuit();
    quitter->frame = c.quitFrame;
    quitter->seen = 0;
    LogCapture log;
    const HeadlessRun run = runHeadless(engine, c.options);
    EXPECT_FALSE(run.stoppedByGuard) << c.name;
    EXPECT_EQ(run.frames, c.frames) << c.name;
    EXPECT_FALSE(log.contains(LogLevel::Error, "guard")) << c.name;
  }
}

TEST(AutoplayGuard, FiveThousandLevelsOfTenSecondsFitInTheGuard) {
  EXPECT_GT(autoplayGuardSeconds(5000), 5000 * 10.0 * 4);
  EXPECT_EQ(autoplayGuardSeconds(0), autoplayGuardSeconds(1));
  // The bot reports a stuck level after kAutoplayGuardSecondsPerLevel; the whole-run
  // guard must not cut that report off, even on the last level.
  for (int levels : {1, 2, 100})
    EXPECT_GE(autoplayGuardSeconds(levels), levels * kAutoplayGuardSecondsPerLevel + 30.0) << levels;
}

TEST_F(HeadlessHostTest, AnUnusableFrameStepOrLengthIsReplacedWithAWarning) {
  Options o;
  o.fixedDt = NAN;
  o.seconds = NAN;
  LogCapture log;
  const HeadlessRun run = runHeadless(engine, o);
  EXPECT_EQ(run.frames, static_cast<std::uint64_t>(kDefaultHeadlessSeconds * 60 + 0.5));
  EXPECT_TRUE(log.contains(LogLevel::Warn, "frame step"));
  EXPECT_TRUE(log.contains(LogLevel::Warn, "run length"));
}

}  // namespace
