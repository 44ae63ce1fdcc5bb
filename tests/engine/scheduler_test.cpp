// Delayed calls, routines, fixed steps and time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/time/time.h"

using namespace engine;

namespace {
// Steps an Engine by hand with fixed frame lengths and counts which scheduled calls, routines and
// fixed updates have run. Calls are tied to an owning object and run from inside engine.frame, so
// nothing fires between frames; a routine is the exception, as its first stretch runs inside
// start. Counters and logs are locals that the calls reach by reference, so they have to outlive
// the frames that are run. The last test drives a MainThreadQueue alone, without an engine.
struct SchedulerTest : ::testing::Test {
  Engine engine;
  World& w() { return engine.world(); }
  Scheduler& s() { return engine.scheduler(); }
};

struct FixedCounter : Component {
  int steps = 0;
  // Starts at a value no step can have, so a fixedUpdate that never ran shows up in the check.
  float seenDelta = -1;
  void fixedUpdate() override {
    ++steps;
    seenDelta = Time::deltaTime();
  }
};
}  // namespace

TEST_F(SchedulerTest, FixedStepsFollowScaledTimeAndReadTheFixedDelta) {
  auto& c = w().create("f").addComponent<FixedCounter>();
  engine.run(50, 0.02f);  // one second of frames
  // 50 frames of 0.02 s at a fixed step of 0.02 s give 50 steps. Later, at time scale 2, 10 frames
  // cover 10 * 0.02 * 2 = 0.4 s and add 20 steps, which makes 70.
  EXPECT_EQ(c.steps, 50);
  EXPECT_FLOAT_EQ(c.seenDelta, 0.02f);
  Time::setTimeScale(0);
  engine.run(100, 0.02f);
  EXPECT_EQ(c.steps, 50) << "no fixed steps at time scale 0";
  Time::setTimeScale(2);
  engine.run(10, 0.02f);
  EXPECT_EQ(c.steps, 70);
  Time::setTimeScale(1);
  // A stall of 10 s does not replay 500 steps.
  engine.frame(10.0f);
  EXPECT_LE(engine.fixedStepsLastFrame(), 10);
  EXPECT_GT(engine.fixedStepsLastFrame(), 0);
}

TEST_F(SchedulerTest, ScaledWaitsStopAtTimeScaleZeroRealWaitsAndPollsGoOn) {
  auto& o = w().create("o");
  int scaled = 0, real = 0, polled = 0;
  bool flag = false;
  s().afterSeconds(o, 0.5, [&] { ++scaled; });
  s().afterRealSeconds(o, 0.5, [&] { ++real; });
  s().when(o, [&] { return flag; }, [&] { ++polled; });
  Time::setTimeScale(0);
  engine.run(60, 1.0f / 60);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  flag = true;
  engine.frame(1.0f / 60);
  EXPECT_EQ(polled, 1);
  Time::setTimeScale(1);
  // 31 frames and not 30: thirty times 1/60 is 0.5 only up to rounding, and the extra frame puts
  // the scaled wait surely past its end.
  engine.run(31, 1.0f / 60);
  EXPECT_EQ(scaled, 1);
}

TEST_F(SchedulerTest, CallsDieWithTheirOwnerAndNeverResume) {
  struct Case {
    const char* name;
    std::function<void(World&, GameObject&)> kill;
  };
  std::vector<Case> cases = {
      {"deactivated", [](World&, GameObject& o) { o.setActive(false); }},
      {"deactivated and reactivated at once",
       [](World&, GameObject& o) {
         o.setActive(false);
         o.setActive(true);
       }},
      {"parent deactivated",
       [](World&, GameObject& o) {
         o.parent()->setActive(false);
         o.parent()->setActive(true);
       }},
      {"destroyed", [](World& w, GameObject& o) { w.destroy(o); }},
  };
  for (auto& c : cases) {
    auto& parent = w().create("parent");
    auto& o = w().create("o", &parent);
    int fired = 0;
    s().afterSeconds(o, 0.1, [&] { ++fired; });
    s().atEndOfFrame(o, [&] { ++fired; });
    s().when(o, [] { return true; }, [&] { ++fired; });
    // The counter goes in as a parameter and not as a capture. The lambda object is gone after
    // this statement, while a waiting routine lives on, and captures would be lost with the
    // lambda.
    s().start(o, [](int& f) -> Routine {
      co_await wait(0.05);
      ++f;
    }(fired));
    c.kill(w(), o);
    // 0.6 s of frames, well past the 0.05 s and 0.1 s waits, so a call that survived its owner
    // would have fired by now.
    engine.run(30, 0.02f);
    EXPECT_EQ(fired, 0) << c.name;
    w().destroy(parent);
    engine.frame(0.02f);
  }
}

TEST_F(SchedulerTest, DisablingAComponentDoesNotCancelItsObjectsCalls) {
  struct C : Component {};
  auto& o = w().create("o");
  auto& comp = o.addComponent<C>();
  int fired = 0;
  s().afterSeconds(o, 0.1, [&] { ++fired; });
  comp.setEnabled(false);
  engine.run(10, 0.02f);
  EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, CancelByHandleAndCallsScheduledInAFrameWaitForTheNext) {
  auto& o = w().create("o");
  int a = 0, b = 0, nested = 0;
  CallHandle h = s().afterSeconds(o, 0.0, [&] { ++a; });
  // A call made while the frame's calls are running waits for the next frame even with a delay of
  // 0. Otherwise a call that schedules itself again could keep one frame going forever.
  s().afterSeconds(o, 0.0, [&] {
    ++b;
    s().afterSeconds(o, 0.0, [&] { ++nested; });
  });
  EXPECT_TRUE(s().isPending(h));
  s().cancel(h);
  EXPECT_FALSE(s().isPending(h));
  engine.frame(0.02f);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(nested, 0);
  engine.frame(0.02f);
  EXPECT_EQ(nested, 1);
}

TEST_F(SchedulerTest, RoutineRunsToItsFirstWaitBeforeStartReturns) {
  auto& o = w().create("o");
  std::vector<std::string> log;
  auto body = [](std::vector<std::string>& l) -> Routine {
    l.push_back("first");
    co_await wait(0.1);
    l.push_back("after wait");
    co_await nextFrame();
    l.push_back("next frame");
    co_await endOfFrame();
    l.push_back("end of frame");
  };
  CallHandle h = s().start(o, body(log));
  log.push_back("returned");
  EXPECT_TRUE(h);
  // Five frames of 0.02 s use up the 0.1 s wait. Frame 6 then resumes the routine after nextFrame
  // and, at its end, after endOfFrame; the second frame of the next run is spare.
  engine.run(5, 0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "returned", "after wait"}));
  engine.run(2, 0.02f);
  EXPECT_EQ(log.back(), "end of frame");
  EXPECT_FALSE(s().isPending(h));

  // A body with no wait completes inside start.
  int ran = 0;
  CallHandle done = s().start(o, [](int& r) -> Routine {
    ++r;
    co_return;
  }(ran));
  EXPECT_EQ(ran, 1);
  // A routine that has finished inside start leaves nothing to cancel, so its handle is empty.
  EXPECT_FALSE(done);
}

TEST_F(SchedulerTest, EndOfFrameAndDelayThenCondition) {
  auto& o = w().create("o");
  std::vector<std::string> log;
  struct U : Component {
    std::vector<std::string>* l;
    void lateUpdate() override { l->push_back("late"); }
  };
  // l has no initial value, so it has to be set before the first frame calls lateUpdate.
  o.addComponent<U>().l = &log;
  s().atEndOfFrame(o, [&] { log.push_back("eof"); });
  engine.frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"late", "eof"}));

  bool cond = false;
  int fired = 0;
  s().afterSecondsThenWhen(o, 0.1, [&] { return cond; }, [&] { ++fired; });
  // 0.2 s is past the 0.1 s delay, so from here only the condition holds the call back.
  engine.run(10, 0.02f);
  EXPECT_EQ(fired, 0);
  cond = true;
  engine.frame(0.02f);
  EXPECT_EQ(fired, 1);
}

// drain runs what was queued when it began. The action posted from inside the first one waits for
// the second drain, so actions that post again cannot keep a drain from ending.
TEST(MainThreadQueue, DrainsInOrderAndActionsMayPostAgain) {
  MainThreadQueue q;
  std::vector<int> order;
  q.post([&] {
    order.push_back(1);
    q.post([&] { order.push_back(3); });
  });
  q.post([&] { order.push_back(2); });
  q.drain();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  q.drain();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
