// The trainer's throw: the ball leaves the hand on the figure's "OnThrow" animation
// event (headless too), at once without an animator, and after the fallback wait
// when the figure never sends the event; one ball per throw.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "game/battle/battle_exit.h"
#include "game/battle/pokemon_ball.h"
#include "game/battle/pokemon_trainer.h"
#include "tests/game/battle_test_support.h"

using namespace petloom;
using namespace battle_test;

namespace {
// The player side's balls in the air (the enemy trainer may be throwing too).
int ballsInFlight(engine::World& w) {
  std::vector<PokemonBall*> balls;
  w.findAll(balls, true);
  int n = 0;
  for (auto* b : balls) n += b->InFlight() && b->ForPlayer();
  return n;
}
}  // namespace

TEST_F(BattleTest, TheBallLeavesOnTheThrowEventOrItsFallback) {
  enum class Figure { Animated, NoAnimator, NoEvent };
  const struct {
    const char* name;
    Figure figure;
    float pendingAfter;  // seconds after which the ball is still in the hand
    float goneBy;        // seconds by which it has left
  } cases[] = {
      {"the event of the throw", Figure::Animated, 0.2f, 0.5f},
      {"no animator", Figure::NoAnimator, -1.0f, 0.0f},
      {"an animator that never sends it", Figure::NoEvent, 1.2f, 1.7f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openTrainer(0);
    engine::Time::setTimeScale(1.0f);  // the versus screen stops time; the throw runs in it
    PokemonTrainer* trainer = world().findPath("PokemonGameplay/PlayerTrainer")->getComponent<PokemonTrainer>();
    ASSERT_NE(trainer, nullptr);
    ASSERT_NE(trainer->Animator(), nullptr);
    if (c.figure == Figure::NoAnimator) trainer->Animator()->setEnabled(false);
    if (c.figure == Figure::NoEvent) trainer->Animator()->speed = 0.0f;
    engine::LogCapture log;
    const int before = ballsInFlight(world());
    trainer->Throw(true, 0, 1);
    if (c.pendingAfter >= 0.0f) {
      run(c.pendingAfter);
      EXPECT_TRUE(trainer->ThrowPending());
      EXPECT_EQ(ballsInFlight(world()), before);
      run(c.goneBy - c.pendingAfter);
    }
    EXPECT_FALSE(trainer->ThrowPending());
    EXPECT_EQ(ballsInFlight(world()), before + 1) << "exactly one ball";
    EXPECT_EQ(log.contains(engine::LogLevel::Warn, "sent no OnThrow event"), c.figure == Figure::NoEvent);
    BattleExit::Unload(SingletonSceneManager::BATTLE_NONE);
    expectBackInMainScene();
  }
}
