// Tweens and sequences: eases, controls, loops, sequences, target lifetime, pooling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "engine/time/time.h"
#include "engine/tween/builders.h"
#include "engine/tween/tween_manager.h"
#include "tests/support/alloc_counter.h"

using namespace engine;

namespace {
// Fifty frames make one second. The frame counts used below, such as 25, 49 or 124, depend on this
// value.
constexpr float kDt = 0.02f;

// Gives each test a fresh engine with a tween manager attached to it. Tests start tweens through
// the tw functions, advance time with whole frames and then look at the objects.
struct TweenTest : ::testing::Test {
  Engine engine;
  // Declared after engine because it is built from it; members are destroyed in reverse order, so
  // the manager also goes first.
  TweenManager tweens{engine};
  World& w() { return engine.world(); }
  // Steps whole frames of kDt covering `s` seconds.
  void seconds(float s) { engine.run(static_cast<int>(std::lround(s / kDt)), kDt); }
  // The default ease is global and outlives the fixture, so a test that changes it and stops early
  // would otherwise affect the next one.
  void TearDown() override { setDefaultEase(Ease::OutQuad); }
};

struct Widget : Component {
  float alpha = 1;
};

// Degrees between a rotation and no rotation at all; quat takes w first. The result ignores the
// side of the turn and does not go beyond 180, so a 270 degree turn reads as 90 and a full circle
// as 0.
float angleFromIdentity(const quat& q) { return mathf::angleBetween(q, quat(1, 0, 0, 0)); }
}  // namespace

// ---------------------------------------------------------------------------
// Eases

TEST(TweenEase, ValuesAtStartMiddleAndEnd) {
  struct Case {
    Ease ease;
    float mid;
  };
  // The middle values follow from the curves at 0.5: InCubic is 0.5 cubed = 0.125, OutCubic is 1 -
  // 0.125, and OutQuint is 1 - 0.5 to the fifth = 0.96875. OutBack comes to about 1.088.
  const Case cases[] = {
      {Ease::Linear, 0.5f},
      {Ease::InOutSine, 0.5f},
      {Ease::InCubic, 0.125f},
      {Ease::OutCubic, 0.875f},
      {Ease::InQuart, 0.0625f},
      {Ease::OutQuart, 0.9375f},
      {Ease::OutQuint, 0.96875f},
      {Ease::OutQuad, 0.75f},
      {Ease::OutBack, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},  // overshoots past 1
      {Ease::OutBounce, 0.765625f},
      {Ease::OutExpo, 0.96875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(easeName(c.ease)));
    EXPECT_FLOAT_EQ(evaluateEase(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.mid, 1e-5f);
    EXPECT_FLOAT_EQ(evaluateEase(c.ease, 1.0f), 1.0f);
    EXPECT_EQ(parseEase(easeName(c.ease)), c.ease) << "names round-trip";
  }
}

TEST(TweenEase, DefaultResolvesToTheSettableGlobalAndUnknownNamesLog) {
  // Holds only if earlier tests in the same process have put the global back.
  EXPECT_EQ(defaultEase(), Ease::OutQuad);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::Default, 0.5f), 0.75f);
  setDefaultEase(Ease::Linear);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::Default, 0.5f), 0.5f);
  // This test has no fixture to restore the default, so it does so itself.
  setDefaultEase(Ease::OutQuad);

  // Names are matched without regard to case.
  EXPECT_EQ(parseEase("OUTCUBIC"), Ease::OutCubic);
  LogCapture log;
  // An unknown name falls back to OutQuad and logs one warning, which must carry both the bad name
  // and the caller's context so that the faulty data can be found.
  EXPECT_EQ(parseEase("wobbly", "fx.json: entry 2, field 'ease'"), Ease::OutQuad);
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_NE(log.warnings()[0].find("wobbly"), std::string::npos);
  EXPECT_NE(log.warnings()[0].find("fx.json"), std::string::npos);
}

TEST_F(TweenTest, TweensWithoutAnEaseUseTheDefaultAtCreation) {
  auto& o = w().create("o");
  setDefaultEase(Ease::Linear);
  tw::moveLocalAxis(o, 0, 10, 1);
  setDefaultEase(Ease::OutQuad);  // later changes do not touch running tweens
  seconds(0.5f);
  // Linear gives 5 at half time; had the tween followed the later change to OutQuad it would be at
  // 7.5.
  EXPECT_NEAR(o.transform().localPosition().x, 5.0f, 1e-3f);
}

// ---------------------------------------------------------------------------
// Kill, complete, callbacks

TEST_F(TweenTest, KillLeavesTheValueWithoutCallbacksCompleteJumpsToTheEnd) {
  // Both ways of stopping run the same steps, so the two outcomes differ only by the call made at
  // half time.
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "kill");
    auto& o = w().create("o");
    int done = 0, updates = 0;
    Tween t = tw::move(o, vec3(10, 0, 0), 1).ease(Ease::Linear).onComplete([&] { ++done; }).onUpdate([&] {
      ++updates;
    });
    seconds(0.5f);
    const float mid = o.transform().position().x;
    EXPECT_NEAR(mid, 5.0f, 1e-3f);
    // Half a second is 25 frames with one update each; complete() adds a 26th call for the end
    // value, while kill() adds none.
    EXPECT_EQ(updates, 25);
    if (complete) {
      t.complete();
      EXPECT_EQ(done, 1) << "onComplete runs inside complete()";
      EXPECT_FLOAT_EQ(o.transform().position().x, 10.0f);
    } else {
      t.kill();
      EXPECT_EQ(done, 0);
      EXPECT_FLOAT_EQ(o.transform().position().x, mid);
    }
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(t.isPlaying());
    // Runs well past the original end to show that a stopped tween neither moves the object nor
    // fires again.
    seconds(1.0f);
    EXPECT_EQ(done, complete ? 1 : 0);
    EXPECT_FLOAT_EQ(o.transform().position().x, complete ? 10.0f : mid);
    EXPECT_EQ(updates, complete ? 26 : 25) << "complete() reports the end value once more";
  }
}

TEST_F(TweenTest, FinishesOnTheFrameItsDurationEndsAndCallsUpdateEveryFrame) {
  auto& o = w().create("o");
  int done = 0, updates = 0;
  double doneAt = -1;
  tw::scale(o, 3.0f, 1.0f).onUpdate([&] { ++updates; }).onComplete([&] {
    ++done;
    doneAt = Time::time();
  });
  // 49 frames reach 0.98 s, one short of the end. The 50th must write the exact end value, call
  // onUpdate once more, call onComplete and give the tween back, all within that frame.
  engine.run(49, kDt);
  EXPECT_EQ(done, 0);
  engine.frame(kDt);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(doneAt, 1.0, 1e-4);
  EXPECT_EQ(updates, 50);
  EXPECT_EQ(o.transform().localScale(), vec3(3.0f));
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  auto& o = w().create("o");
  Tween t = tw::moveLocalAxis(o, 1, 4, 1).ease(Ease::Linear);
  seconds(0.3f);
  t.pause();
  EXPECT_FALSE(t.isPlaying());
  EXPECT_TRUE(t.isActive());
  seconds(2);
  // 0.3 s of a one-second move to 4 is 1.2, and the two paused seconds add nothing. The remaining
  // 0.7 s after play() then finishes it exactly.
  EXPECT_NEAR(o.transform().localPosition().y, 1.2f, 1e-3f);
  t.play();
  seconds(0.7f);
  EXPECT_FLOAT_EQ(o.transform().localPosition().y, 4.0f);
  EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, UnscaledRunsAtTimeScaleZeroScaledDoesNot) {
  auto& a = w().create("scaled");
  auto& b = w().create("unscaled");
  int doneA = 0, doneB = 0;
  tw::moveLocal(a, vec3(1, 2, 3), 0.5f).onComplete([&] { ++doneA; });
  tw::moveLocal(b, vec3(1, 2, 3), 0.5f).unscaled().onComplete([&] { ++doneB; });
  // With a scale of 0 the scaled tween gets no time, so it keeps its start value and stays pending
  // instead of ending.
  Time::setTimeScale(0);
  seconds(1);
  EXPECT_EQ(a.transform().localPosition(), vec3(0));
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(b.transform().localPosition(), vec3(1, 2, 3));
  EXPECT_EQ(doneB, 1);
  Time::setTimeScale(2);
  // The 13 frames run here count double, giving 0.52 s of scaled time, just past the 0.5 s
  // duration.
  seconds(0.25f);  // 0.5 s of scaled time
  EXPECT_EQ(a.transform().localPosition(), vec3(1, 2, 3));
  EXPECT_EQ(doneA, 1);
}

// ---------------------------------------------------------------------------
// Loops, delay, relative, from

TEST_F(TweenTest, LoopsRestartYoyoIncrementalCountsAndEndValues) {
  struct Case {
    const char* name;
    int loops;
    Loop type;
    float at1_2;  // value 0.2 s into the second loop
    float end;
  };
  // At 1.2 s the second loop is 0.2 done: Restart is at 2, Yoyo is on its way back at 10 - 2 = 8,
  // and Incremental has added to the first loop's end, 10 + 2 = 12. An even number of Yoyo loops
  // ends at the start, an odd number at the target.
  const Case cases[] = {
      {"restart x3", 3, Loop::Restart, 2, 10},
      {"yoyo x2", 2, Loop::Yoyo, 8, 0},
      {"yoyo x3", 3, Loop::Yoyo, 8, 10},
      {"incremental x3", 3, Loop::Incremental, 12, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& o = w().create(c.name);
    int done = 0;
    tw::moveLocalAxis(o, 0, 10, 1).ease(Ease::Linear).loops(c.loops, c.type).onComplete([&] { ++done; });
    engine.run(60, kDt);
    EXPECT_NEAR(o.transform().localPosition().x, c.at1_2, 1e-3f);
    // Stops one frame before the end: with three loops, 150 - 60 - 1 = 89 more frames make 149 in
    // total.
    engine.run(c.loops * 50 - 60 - 1, kDt);
    EXPECT_EQ(done, 0) << "one frame before the last loop ends";
    engine.frame(kDt);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(o.transform().localPosition().x, c.end, 1e-4f);
    // One more second shows that onComplete is not called a second time.
    seconds(1);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenTest, EndlessYoyoKeepsRunningAfterManyLoops) {
  auto& o = w().create("o");
  int done = 0;
  Tween t = tw::moveLocalAxis(o, 2, 10, 0.5f).ease(Ease::Linear).loops(-1, Loop::Yoyo).onComplete([&] { ++done; });
  seconds(100.2f);  // 200 whole loops, then 0.2 s into a forward one
  EXPECT_TRUE(t.isPlaying());
  EXPECT_EQ(done, 0);
  // 100.2 s is 200 loops of 0.5 s plus 0.2 s. Loop 200, counted from 0, is even and runs forward,
  // so z is 0.2 / 0.5 of 10 = 4. The wide tolerance leaves room for rounding over 5010 frames.
  EXPECT_NEAR(o.transform().localPosition().z, 4.0f, 1e-2f);
  seconds(0.5f);  // 0.2 s into a backward loop
  EXPECT_NEAR(o.transform().localPosition().z, 6.0f, 1e-2f);
  seconds(0.1f);
  EXPECT_NEAR(o.transform().localPosition().z, 4.0f, 1e-2f);
}

TEST_F(TweenTest, SpinnerTurnsAFullCirclePerDurationForever) {
  auto& o = w().create("spinner");
  tw::rotateBy(o, vec3(0, 360, 0), 1).ease(Ease::Linear).loops(-1, Loop::Incremental);
  seconds(0.5f);
  // Start and end of a full circle are the same rotation, so a shortest-path blend would stay
  // still. Half a turn at half time proves the circle is really travelled.
  EXPECT_NEAR(angleFromIdentity(o.transform().localRotation()), 180.0f, 0.1f) << "really turns, not a no-op";
  seconds(9.8f);  // 10.3 turns
  // 10.3 turns leave 0.3 of a circle, which is 108 degrees.
  EXPECT_NEAR(o.transform().localEulerAngles().y, 108.0f, 0.1f);
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenTheTweenStarts) {
  auto& o = w().create("o");
  int done = 0;
  tw::moveLocalAxis(o, 0, 10, 1).ease(Ease::Linear).delay(0.5f).onComplete([&] { ++done; });
  seconds(0.4f);
  EXPECT_EQ(o.transform().localPosition().x, 0.0f);
  o.transform().setLocalPosition(vec3(6, 0, 0));  // moved during the delay
  seconds(0.6f);                                  // 0.5 s into the tween
  // The start is read as 6 when the delay ends, so half way is 6 + (10 - 6) * 0.5 = 8. Reading it
  // at creation would give 5.
  EXPECT_NEAR(o.transform().localPosition().x, 8.0f, 1e-3f);
  EXPECT_EQ(done, 0);
  seconds(0.5f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(o.transform().localPosition().x, 10.0f);
}

TEST_F(TweenTest, RelativeAddsToTheStartAndFromAppliesAtOnce) {
  auto& a = w().create("relative");
  a.transform().setPosition(vec3(1, 1, 1));
  // Adds the offset to the position at the start: y goes from 1 to 1 + 4 = 5, while x and z keep
  // their 1.
  tw::move(a, vec3(0, 4, 0), 0.5f).relative();

  auto& b = w().create("from");
  b.transform().setLocalScale(vec3(2));
  // from() turns the tween round: the given 0 becomes the start and the current scale of 2 the
  // end. It ends at 1 + 0.3 = 1.3 s, the total of the two waits below.
  tw::scale(b, 0.0f, 0.3f).ease(Ease::OutBack).delay(1).from();
  EXPECT_EQ(b.transform().localScale(), vec3(0)) << "from value shows before the first frame, delay or not";

  auto& c = w().create("relative from");
  c.transform().setLocalPosition(vec3(0, 5, 0));
  // With both calls the start is the current value plus the offset, 5 - 5 = 0, and the tween
  // returns to 5.
  tw::moveLocal(c, vec3(0, -5, 0), 0.5f).relative().from();
  EXPECT_EQ(c.transform().localPosition(), vec3(0, 0, 0));

  seconds(0.9f);
  EXPECT_EQ(b.transform().localScale(), vec3(0));
  seconds(0.4f);
  EXPECT_EQ(a.transform().position(), vec3(1, 5, 1));
  EXPECT_EQ(b.transform().localScale(), vec3(2));
  EXPECT_EQ(c.transform().localPosition(), vec3(0, 5, 0));
}

TEST_F(TweenTest, ZeroDurationEndsInTheFirstFrameAndBadInputLogs) {
  auto& o = w().create("o");
  LogCapture log;
  int done = 0;
  // Both arguments are out of range. Each logs a warning, and the tween still runs once, ending in
  // the first frame with its end value set and its callback called.
  tw::moveLocal(o, vec3(3, 0, 0), -1).loops(0).onComplete([&] { ++done; });
  EXPECT_TRUE(log.contains(LogLevel::Warn, "duration"));
  EXPECT_TRUE(log.contains(LogLevel::Warn, "loop"));
  engine.frame(kDt);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(o.transform().localPosition(), vec3(3, 0, 0));
}

// ---------------------------------------------------------------------------
// Transform kinds

TEST_F(TweenTest, RotateShortestWayAndBeyond360) {
  struct Case {
    const char* name;
    vec3 euler;
    RotateMode mode;
    float halfTime;      // seconds
    float angleAtHalf;   // degrees from the start
    float angleAtEnd;
  };
  // A turn to 270 by the shortest way is 90 degrees in the other direction, hence 45 at half time.
  // The full circle takes 5 s, reads 180 half way and ends where it began.
  const Case cases[] = {
      {"shortest to 90", {0, 90, 0}, RotateMode::Shortest, 0.5f, 45, 90},
      {"shortest to 270 goes the short way", {0, 270, 0}, RotateMode::Shortest, 0.5f, 45, 90},
      {"beyond 360: full circle", {-360, 0, 0}, RotateMode::Beyond360, 2.5f, 180, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& o = w().create(c.name);
    const float total = c.halfTime * 2;
    tw::rotateLocal(o, c.euler, total, c.mode).ease(Ease::Linear);
    seconds(c.halfTime);
    EXPECT_NEAR(angleFromIdentity(o.transform().localRotation()), c.angleAtHalf, 0.05f);
    seconds(c.halfTime);
    EXPECT_NEAR(angleFromIdentity(o.transform().localRotation()), c.angleAtEnd, 0.05f);
  }
}

TEST_F(TweenTest, JumpArcsAndLandsOnTheEnd) {
  struct Case {
    int jumps;
    float t;
    float y;
  };
  // Two-second jumps: one bump peaks at 1 s; two bump at 0.5 s and touch down at 1 s.
  const Case cases[] = {{1, 1.0f, 3.0f}, {2, 0.5f, 3.0f}, {2, 1.0f, 0.0f}};
  for (const Case& c : cases) {
    auto& o = w().create("j");
    o.transform().setPosition(vec3(0, 1, 0));
    tw::jump(o, vec3(10, 1, 0), 3, c.jumps, 2).ease(Ease::Linear);
    seconds(c.t);
    EXPECT_NEAR(o.transform().position().y, 1 + c.y, 1e-3f) << c.jumps << " jumps at " << c.t;
    // Only the height follows the arc; x moves evenly, 10 units over 2 s, so 5 per second.
    EXPECT_NEAR(o.transform().position().x, 5 * c.t, 1e-3f);
    seconds(2 - c.t);
    EXPECT_NEAR(o.transform().position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(o.transform().position().y, 1.0f, 1e-5f);
  }
}

TEST_F(TweenTest, PunchAndShakesReturnToTheStart) {
  auto& o = w().create("o");
  o.transform().setLocalScale(vec3(1.5f));
  o.transform().setLocalEulerAngles(vec3(0, 30, 0));
  const quat rot0 = o.transform().localRotation();
  tw::punchScale(o, vec3(0.5f), 1.2f, 10, 1);
  tw::shakeRotation(o, 1.0f, vec3(90), 10, 90, true);
  tw::shakePosition(o, 1.0f, vec3(2), 30, 90, false);
  // The largest distances from the start are kept as proof of movement; effects that did nothing
  // would also pass the return-to-start checks below.
  float maxScale = 0, maxTurn = 0, maxMove = 0;
  // 60 frames are 1.2 s, the length of the punch, and the shakes have ended after 1 s.
  for (int f = 0; f < 60; ++f) {
    engine.frame(kDt);
    maxScale = std::max(maxScale, std::fabs(o.transform().localScale().x - 1.5f));
    maxTurn = std::max(maxTurn, mathf::angleBetween(o.transform().localRotation(), rot0));
    maxMove = std::max(maxMove, glm::length(o.transform().localPosition()));
  }
  EXPECT_GT(maxScale, 0.1f);
  EXPECT_GT(maxTurn, 10.0f);
  EXPECT_GT(maxMove, 0.5f);
  EXPECT_NEAR(o.transform().localScale().x, 1.5f, 1e-5f);
  EXPECT_NEAR(mathf::angleBetween(o.transform().localRotation(), rot0), 0.0f, 0.05f);
  EXPECT_NEAR(glm::length(o.transform().localPosition()), 0.0f, 1e-5f);
}

TEST_F(TweenTest, ShakeDrawsFromTheVisualStreamOnly) {
  auto gameplayDraws = [&](bool shake) {
    // Both runs begin from the same seed, so a difference between them can come only from the
    // shake.
    Rng::seedAll(42);
    auto& o = w().create("o");
    if (shake) tw::shakeRotation(o, 0.5f, vec3(30), 20, 10, true).ease(Ease::OutQuint);
    std::vector<int> draws;
    for (int f = 0; f < 30; ++f) {
      engine.frame(kDt);
      draws.push_back(Rng::gameplay().range(0, 1000));
    }
    // The next number of the visual stream shows whether anything was drawn from it, without
    // looking into the shake itself.
    return std::pair(draws, Rng::visual().nextU32());
  };
  const auto [without, visualWithout] = gameplayDraws(false);
  const auto [with, visualWith] = gameplayDraws(true);
  EXPECT_EQ(without, with);
  EXPECT_NE(visualWithout, visualWith) << "the shake drew its directions from the visual stream";
}

TEST_F(TweenTest, GenericValueTweensThroughGetterAndSetter) {
  float f = 1;
  vec2 v2(0);
  vec4 v4(1, 1, 1, 1);
  // The getter and setter refer to local variables, so these must outlive the tweens. All three
  // have ended after the second run below.
  tw::to([&] { return f; }, [&](float x) { f = x; }, 0.0f, 0.5f);
  tw::to([&] { return v2; }, [&](vec2 x) { v2 = x; }, vec2(100, -250), 0.8f).ease(Ease::OutBounce);
  tw::to([&] { return v4; }, [&](vec4 x) { v4 = x; }, vec4(1, 1, 1, 0.7f), 1.0f);
  seconds(1);
  // Compared exactly, because the end value has to arrive without rounding error from the
  // interpolation.
  EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(v2, vec2(100, -250));
  EXPECT_EQ(v4, vec4(1, 1, 1, 0.7f));
}

// ---------------------------------------------------------------------------
// Target lifetime, killTarget, handles

TEST_F(TweenTest, DiesSilentlyWithItsDestroyedTargetButNotWhenDeactivated) {
  auto& gone = w().create("gone");
  auto& hidden = w().create("hidden");
  auto& widget = w().create("widget").addComponent<Widget>();
  int goneCalls = 0, hiddenDone = 0, widgetCalls = 0;
  Tween t = tw::move(gone, vec3(5), 1).onUpdate([&] { ++goneCalls; }).onComplete([&] { ++goneCalls; });
  tw::moveLocal(hidden, vec3(5), 1).onComplete([&] { ++hiddenDone; });
  // The manager cannot tell from a getter and setter whose value they touch. target() ties the
  // tween to the component, so it ends when widget is destroyed and the reference held by the
  // lambdas is not used afterwards.
  tw::to([&] { return widget.alpha; }, [&](float a) { widget.alpha = a; }, 0.0f, 1)
      .target(widget)
      .onUpdate([&] { ++widgetCalls; })
      .onComplete([&] { ++widgetCalls; });
  seconds(0.5f);
  const int goneBefore = goneCalls, widgetBefore = widgetCalls;
  w().destroy(gone);
  w().destroy(widget);
  hidden.setActive(false);
  seconds(1);
  EXPECT_EQ(goneCalls, goneBefore);
  EXPECT_EQ(widgetCalls, widgetBefore);
  // A handle to a tween that died with its target can still be asked about its state and reports
  // inactive.
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(hiddenDone, 1) << "deactivation does not pause a tween";
  EXPECT_EQ(hidden.transform().localPosition(), vec3(5));
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, KillTargetByObjectComponentOrKey) {
  auto& a = w().create("a");
  auto& b = w().create("b");
  auto& widget = a.addComponent<Widget>();
  int key = 0;
  int doneA = 0, doneB = 0;
  tw::move(a, vec3(1), 1).onComplete([&] { ++doneA; });
  tw::scale(a, 2.0f, 1).onComplete([&] { ++doneA; });
  tw::to([&] { return widget.alpha; }, [&](float x) { widget.alpha = x; }, 0.0f, 1).target(widget);
  // The address of key serves as the identity of this tween. Its setter does nothing, so the later
  // check on alpha depends on the other value tween alone.
  tw::to([&] { return widget.alpha; }, [&](float) {}, 0.0f, 1).key(&key);
  tw::move(b, vec3(1), 1).onComplete([&] { ++doneB; });
  seconds(0.5f);

  EXPECT_EQ(tw::killTarget(&key), 1);
  // The second argument completes the tweens before removing them, so alpha jumps to its end value
  // of 0.
  EXPECT_EQ(tw::killTarget(&widget, true), 1);
  EXPECT_EQ(widget.alpha, 0.0f) << "completed to its end";
  // Both value tweens are gone by now, which leaves the move and the scale. Asking again finds
  // none and returns 0.
  EXPECT_EQ(tw::killTarget(&a, true), 2);
  EXPECT_EQ(doneA, 2);
  EXPECT_EQ(a.transform().localScale(), vec3(2));
  EXPECT_EQ(tw::killTarget(&a), 0);
  seconds(0.5f);
  EXPECT_EQ(doneB, 1);
  EXPECT_EQ(doneA, 2);
}

TEST_F(TweenTest, KeptHandleStaysValidAfterFinishingAndRestarts) {
  auto& o = w().create("o");
  int done = 0;
  Tween t = tw::moveLocalAxis(o, 0, 2, 0.5f).ease(Ease::Linear).autoKill(false).onComplete([&] { ++done; });
  seconds(0.6f);
  // With autoKill(false) a finished tween stays active but is not playing, which lets it be
  // started again.
  EXPECT_TRUE(t.isActive());
  EXPECT_FALSE(t.isPlaying());
  EXPECT_TRUE(t.isComplete());
  EXPECT_EQ(done, 1);
  t.restart();
  // restart() puts the object back at its start value at once, before another frame runs.
  EXPECT_EQ(o.transform().localPosition().x, 0.0f);
  EXPECT_TRUE(t.isPlaying());
  seconds(0.5f);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(o.transform().localPosition().x, 2.0f);
  // A kept tween does not free itself at its end, so it must be killed by hand.
  t.kill();
  EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, StaleHandlesNeverTouchATweenThatReusedTheSlot) {
  auto& o = w().create("o");
  Tween old = tw::moveLocalAxis(o, 0, 1, 0.1f);
  seconds(0.2f);
  EXPECT_FALSE(old.isActive());
  int done = 0;
  Tween fresh = tw::moveLocalAxis(o, 1, 1, 0.1f).onComplete([&] { ++done; });
  // Equal indices make the checks below meaningful: they show that an index alone does not decide
  // whether a handle still refers to its tween.
  EXPECT_EQ(fresh.index(), old.index()) << "the pool hands the freed slot out again";
  old.kill();
  old.pause();
  // If this reached the new tween it would replace that tween's callback, and FAIL would fire when
  // it ends.
  old.onComplete([] { FAIL(); });
  EXPECT_TRUE(fresh.isPlaying());
  seconds(0.2f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, CallbacksMayStartKillAndCompleteTweens) {
  auto& o = w().create("o");
  int chained = 0;
  // Declared before the tween is made, because the callback refers to it by reference; it is
  // assigned well before the first update reads it.
  Tween self;
  self = tw::moveLocalAxis(o, 2, 5, 1).onUpdate([&] {
    if (self.elapsed() > 0.3f) self.kill();  // kills itself from its own callback
  });
  tw::moveLocalAxis(o, 0, 1, 0.2f).onComplete([&] {
    tw::moveLocalAxis(o, 0, 3, 0.2f).onComplete([&] { ++chained; });
    tw::killTarget(&o);  // also kills the tweens just started
    // Started after killTarget, so it is the one tween of this callback that survives. That gives
    // chained = 1 and y = 3, while the x tween started just before is killed without its callback.
    tw::moveLocalAxis(o, 1, 3, 0.2f).onComplete([&] { ++chained; });
  });
  seconds(1);
  EXPECT_FALSE(self.isActive());
  EXPECT_LT(o.transform().localPosition().z, 5.0f);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(o.transform().localPosition().y, 3.0f);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

// ---------------------------------------------------------------------------
// Sequences

namespace {
// The runner's jump: up for h, down for h, h = (count * 45 / v + 0.5) * 0.5.
Sequence jumpSequence(GameObject& holder, float height, int count, float speed, std::vector<std::string>& events) {
  // Length of one half. With count 2 and speed 20 it is (4.5 + 0.5) * 0.5 = 2.5 s, which makes the
  // whole jump 5 s.
  const float h = (count * 45.0f / speed + 0.5f) * 0.5f;
  // Read when the sequence is built, so the way down returns to this height. The callbacks hold
  // events by reference, so it must live as long as the sequence.
  const float y0 = holder.transform().localPosition().y;
  return tw::sequence()
      .append(tw::moveLocalAxis(holder, 1, y0 + height, h).ease(Ease::OutCubic))
      .appendCallback([&events] { events.push_back("apex"); })
      .append(tw::moveLocalAxis(holder, 1, y0, h).ease(Ease::InCubic))
      .onComplete([&events] { events.push_back("landed"); });
}
}  // namespace

TEST_F(TweenTest, JumpSequenceHalvesTakeTheirTimeKillVersusComplete) {
  {
    auto& holder = w().create("holder");
    std::vector<std::string> events;
    Sequence s = jumpSequence(holder, 3, 2, 20, events);
    EXPECT_FLOAT_EQ(s.duration(), 5.0f);
    // 124 frames are 2.48 s, just before the top. The next frame ends the first step, and the apex
    // callback must fire in that same frame.
    engine.run(124, kDt);
    EXPECT_LT(holder.transform().localPosition().y, 3.0f);
    EXPECT_TRUE(events.empty());
    engine.frame(kDt);  // 2.5 s
    EXPECT_NEAR(holder.transform().localPosition().y, 3.0f, 1e-5f);
    EXPECT_EQ(events, std::vector<std::string>{"apex"});
    EXPECT_TRUE(s.isPlaying());
    seconds(2.5f);
    EXPECT_NEAR(holder.transform().localPosition().y, 0.0f, 1e-5f);
    EXPECT_EQ(events, (std::vector<std::string>{"apex", "landed"}));
    EXPECT_FALSE(s.isActive());
  }
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "kill");
    auto& holder = w().create("holder");
    std::vector<std::string> events;
    Sequence s = jumpSequence(holder, 3, 2, 20, events);
    seconds(1);
    // One second is 0.4 of the way up, where OutCubic gives 0.784 of the height, about 2.35, so
    // the jump is stopped well before its apex.
    const float y = holder.transform().localPosition().y;
    EXPECT_GT(y, 0.5f);
    if (complete) {
      s.complete();
      EXPECT_EQ(events, (std::vector<std::string>{"apex", "landed"})) << "all steps and callbacks, in order, now";
      EXPECT_NEAR(holder.transform().localPosition().y, 0.0f, 1e-5f);
    } else {
      s.kill();
      EXPECT_TRUE(events.empty());
      EXPECT_EQ(holder.transform().localPosition().y, y);
    }
    EXPECT_FALSE(s.isPlaying());
    seconds(5);
    EXPECT_EQ(events.size(), complete ? 2u : 0u);
    EXPECT_NEAR(holder.transform().localPosition().y, complete ? 0.0f : y, 1e-5f);
  }
}

TEST_F(TweenTest, SequenceAppendJoinInsertIntervalAndCallbackTiming) {
  for (float prepend : {0.0f, 0.5f}) {
    SCOPED_TRACE(prepend);
    auto& o = w().create("o");
    std::vector<std::pair<std::string, double>> at;
    // Makes a callback that records the given name with the current time, so order and timing are
    // checked together.
    auto mark = [&at](const char* n) { return [&at, n] { at.emplace_back(n, Time::time()); }; };
    // The second pass starts later on the same clock, so times are compared relative to this.
    const double t0 = Time::time();
    Sequence s = tw::sequence();
    // A runs from 0 to 1. join() starts B together with A, so B ends at 0.5. The interval follows
    // A and lasts until 1.5, where C fires, and D is placed by absolute time from 0.25 to 0.5.
    // Steps ending together report in the order listed in expected.
    s.append(tw::moveLocalAxis(o, 0, 1, 1).onComplete(mark("A")))
        .join(tw::moveLocalAxis(o, 1, 1, 0.5f).onComplete(mark("B")))
        .appendInterval(0.5f)
        .appendCallback(mark("C"))
        .insert(0.25f, tw::moveLocalAxis(o, 2, 1, 0.25f).onComplete(mark("D")))
        .onComplete(mark("seq"));
    // Prepending shifts what is already in the sequence, D's fixed position included, so every
    // expected time grows by the same amount.
    if (prepend > 0) s.prependInterval(prepend);
    EXPECT_FLOAT_EQ(s.duration(), 1.5f + prepend);
    seconds(3);
    const std::vector<std::pair<std::string, double>> expected = {
        {"B", 0.5}, {"D", 0.5}, {"A", 1.0}, {"C", 1.5}, {"seq", 1.5}};
    ASSERT_EQ(at.size(), expected.size());
    for (size_t i = 0; i < at.size(); ++i) {
      EXPECT_EQ(at[i].first, expected[i].first);
      EXPECT_NEAR(at[i].second - t0, expected[i].second + prepend, 1e-4) << at[i].first;
    }
    EXPECT_EQ(o.transform().localPosition(), vec3(1));
  }
}

TEST_F(TweenTest, BadgeSequenceScalesInTurnsAndMovesBack) {
  auto& badge = w().create("badge");
  badge.transform().setLocalScale(vec3(1));
  badge.transform().setPosition(vec3(0, 0, 5));
  int moved = 0;
  double movedAt = -1;
  const double t0 = Time::time();
  Sequence s = tw::sequence();
  // from() shows its start scale of 0 as soon as the step is built. The three turns run from 1.3
  // to 2.05 s and the move from 1.5 to 2.5 s, so the move sets the total length of 2.5 s.
  s.append(tw::scale(badge, 0.0f, 0.3f).ease(Ease::OutBack).from())
      .insert(1.3f, tw::rotateBy(badge, vec3(0, 360, 0), 0.25f).ease(Ease::Linear).loops(3, Loop::Restart))
      .insert(1.5f, tw::move(badge, vec3(0, 0, 0), 1).onComplete([&] {
        ++moved;
        movedAt = Time::time();
      }));
  EXPECT_FLOAT_EQ(s.duration(), 2.5f);
  EXPECT_EQ(badge.transform().localScale(), vec3(0));
  seconds(0.3f);
  EXPECT_NEAR(badge.transform().localScale().x, 1.0f, 1e-5f);
  seconds(1.0f);  // 1.3 s
  EXPECT_NEAR(angleFromIdentity(badge.transform().localRotation()), 0.0f, 0.01f);
  seconds(0.1f);  // 1.4 s: 0.1 into the first 0.25 s turn
  // 0.1 of 0.25 s is 0.4 of a circle, or 144 degrees. The move has not begun at 1.4 s, so the
  // position below is still the original one.
  EXPECT_NEAR(angleFromIdentity(badge.transform().localRotation()), 144.0f, 0.1f);
  EXPECT_EQ(badge.transform().position(), vec3(0, 0, 5));
  seconds(1.1f);  // 2.5 s
  EXPECT_EQ(moved, 1);
  EXPECT_NEAR(movedAt - t0, 2.5, 1e-4);
  EXPECT_NEAR(glm::length(badge.transform().position()), 0.0f, 1e-5f);
  EXPECT_NEAR(angleFromIdentity(badge.transform().localRotation()), 0.0f, 0.05f);
  EXPECT_FALSE(s.isActive());
}

TEST_F(TweenTest, SequenceLoopsUnscaledAndDiesWithItsTarget) {
  auto& o = w().create("o");
  int apex = 0, done = 0;
  Sequence s = tw::sequence()
                   .append(tw::moveLocalAxis(o, 0, 2, 0.5f).ease(Ease::Linear))
                   .appendCallback([&] { ++apex; })
                   .append(tw::moveLocalAxis(o, 0, 0, 0.5f).ease(Ease::Linear))
                   .loops(3)
                   .unscaled()
                   .onComplete([&] { ++done; });
  // Time for scaled tweens stands still from here on, so both sequences can advance only because
  // they are unscaled.
  Time::setTimeScale(0);
  seconds(1.2f);
  // 1.2 s is 0.2 s into the second one-second pass: the first step is back at 0.2 / 0.5 * 2 = 0.8,
  // and the next callback is not due before 1.5 s.
  EXPECT_EQ(apex, 1);
  EXPECT_NEAR(o.transform().localPosition().x, 0.8f, 1e-3f) << "restarted from the first step's start";
  seconds(1.8f);
  EXPECT_EQ(apex, 3);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s.isActive());
  EXPECT_NEAR(o.transform().localPosition().x, 0.0f, 1e-5f);

  auto& p = w().create("p");
  int calls = 0;
  Sequence endless = tw::sequence()
                         .append(tw::moveLocalAxis(p, 0, 2, 0.5f))
                         .appendCallback([&] { ++calls; })
                         .loops(-1, Loop::Yoyo)
                         .unscaled();
  seconds(1.7f);  // 0.2 s into the second backward pass
  // Passes last 0.5 s, so 1.7 s is 0.2 s into pass 3, a backward one. Going back means standing at
  // 0.3 of 0.5 s, which is 0.6 on the curve.
  EXPECT_NEAR(p.transform().localPosition().x, 2 * evaluateEase(Ease::OutQuad, 0.6f), 1e-3f);
  EXPECT_EQ(calls, 2) << "the end-of-pass callback fires on forward passes only";
  seconds(0.3f);
  EXPECT_TRUE(endless.isPlaying());
  const int before = calls;
  // The sequence was given no target of its own; it still has to end when the object moved by its
  // step is destroyed.
  w().destroy(p);
  seconds(2);
  EXPECT_FALSE(endless.isActive());
  EXPECT_EQ(calls, before);
}

// ---------------------------------------------------------------------------
// Pooling

TEST_F(TweenTest, StartingTweensOnARunningLevelAllocatesNothing) {
  std::vector<GameObject*> objs;
  for (int i = 0; i < 100; ++i) objs.push_back(&w().create("o" + std::to_string(i)));
  float value = 0;
  int done = 0;
  // Starts 100 tweens of five kinds, 20 of each. Cases 0 and 4 count a completion, which gives the
  // 40 expected below.
  auto startAll = [&] {
    for (int i = 0; i < 100; ++i) {
      GameObject& o = *objs[i];
      switch (i % 5) {
        case 0: tw::move(o, vec3(1, 2, 3), 0.5f).onComplete([&done] { ++done; }); break;
        case 1: tw::rotateBy(o, vec3(0, 360, 0), 0.5f).loops(2, Loop::Incremental); break;
        case 2: tw::shakeRotation(o, 0.5f, vec3(30), 10, 90, true); break;
        case 3: tw::to([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.5f).target(o); break;
        case 4:
          tw::sequence()
              .append(tw::jump(o, vec3(0, 0, 2), 1, 1, 0.2f, true))
              .appendCallback([&done] { ++done; })
              .append(tw::scale(o, 0.5f, 0.2f).ease(Ease::OutBack));
          break;
      }
    }
  };
  // The first round lets pools and callback storage grow to the size needed, and 1.5 s outlasts
  // the longest entry, two loops of 0.5 s, so everything has been returned before the count
  // begins.
  startAll();  // warm-up
  seconds(1.5f);
  ASSERT_EQ(tweens.activeCount(), 0u);
  const int doneBefore = done;
  const auto before = alloc_counter::count();
  startAll();
  engine.run(75, kDt);
  // Read before the checks, so that nothing the test macros allocate is counted.
  const auto after = alloc_counter::count();
  EXPECT_EQ(after, before);
  EXPECT_EQ(done - doneBefore, 40);
  EXPECT_EQ(tweens.activeCount(), 0u);
}
