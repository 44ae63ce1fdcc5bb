// Contract tests of the navigation agent on a flat convex floor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/math/euler.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_floor.h"
#include "tests/support/alloc_counter.h"

using namespace engine;

namespace {

// Ignores height, so distances are measured in the floor plane only.
float flatDistance(vec3 a, vec3 b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }

struct NavFixture : ::testing::Test {
  Engine engine;
  // Points at a component of the world inside engine, so it is valid only as long as that engine
  // and its board.
  NavFloor* floor = nullptr;

  void SetUp() override {
    auto& board = engine.world().create("board");
    floor = &board.addComponent<NavFloor>();
    floor->setRectangle(20, 20);  // x, z in [-10, 10]
  }
  NavAgent& makeAgent(vec3 pos) {
    auto& o = engine.world().create("fighter");
    // Placed before the agent component is added, so the agent is enabled at its starting point
    // and not at the origin.
    o.transform().setPosition(pos);
    return o.addComponent<NavAgent>();
  }
};

}  // namespace

using NavAgentMotion = NavFixture;

TEST_F(NavAgentMotion, StopsWithinStoppingDistanceWithoutOvershooting) {
  struct Case {
    const char* name;
    vec3 start, dest;
    float stop, speed, accel;
    float dt;
  };
  const std::vector<Case> cases = {
      {"walk to a point", vec3(-8, 0, -8), vec3(6, 0, 4), 0.0f, 3.5f, 8.0f, 0.02f},
      {"stop at attack range", vec3(0, 0, -9), vec3(0, 0, 9), 1.5f, 4.0f, 10.0f, 0.02f},
      {"instant acceleration", vec3(5, 0, 5), vec3(-5, 0, -5), 2.0f, 6.0f, 0.0f, 0.033f},
      {"slow acceleration, long frames", vec3(-9, 0, 0), vec3(9, 0, 0), 0.8f, 8.0f, 1.0f, 0.1f},
      {"already in range", vec3(0, 0, 0), vec3(1, 0, 0), 2.0f, 3.0f, 8.0f, 0.02f},
  };
  for (const Case& c : cases) {
    NavAgent& a = makeAgent(c.start);
    a.stoppingDistance = c.stop;
    a.speed = c.speed;
    a.acceleration = c.accel;
    ASSERT_TRUE(a.setDestination(c.dest)) << c.name;
    // Starts from the initial distance because the "already in range" agent never moves: it begins
    // 1 away with a stopping distance of 2.
    float minDistance = flatDistance(c.start, c.dest);
    // The frame limit turns an agent that never arrives into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 2000 && !a.arrived(); ++i) {
      engine.frame(c.dt);
      // Tracked on every frame, so an agent that runs past its stopping point and comes back is
      // still caught.
      minDistance = std::min(minDistance, flatDistance(a.transform().position(), c.dest));
    }
    const float d = flatDistance(a.transform().position(), c.dest);
    EXPECT_TRUE(a.arrived()) << c.name;
    EXPECT_LE(a.remainingDistance(), c.stop + 1e-3f) << c.name;
    EXPECT_LT(d, c.stop + 0.1f) << c.name;  // the fight logic's own reach test
    // The bound is the smaller of stopping distance and starting distance. At attack range that is
    // 1.5 of 18, and for the agent already in range it is 1, not 2.
    EXPECT_GE(minDistance, std::min(c.stop, flatDistance(c.start, c.dest)) - 1e-3f) << c.name;
    // Standing still once there.
    const vec3 at = a.transform().position();
    engine.run(10, c.dt);
    // Compared exactly, without a tolerance, so even a tiny drift after arrival fails.
    EXPECT_EQ(a.transform().position(), at) << c.name;
    EXPECT_EQ(a.velocity(), vec3(0)) << c.name;
    // Cases share one world, so each agent is removed before the next case makes its own.
    engine.world().destroy(a.gameObject());
  }
}

TEST_F(NavAgentMotion, SpeedLimitAndTurningTowardMotion) {
  NavAgent& a = makeAgent(vec3(-9, 0, 0));
  a.speed = 2;
  a.acceleration = 0;  // full speed at once
  a.angularSpeed = 90;
  a.setDestination(vec3(9, 0, 0));  // along +X; the agent faces +Z at first
  engine.frame(0.5f);
  EXPECT_NEAR(a.transform().position().x, -8.0f, 1e-4);  // 2 u/s x 0.5 s
  EXPECT_NEAR(a.transform().position().y, 0.0f, 1e-6);
  // Turned 45 degrees of the 90 toward +X in that half second.
  EXPECT_NEAR(wrap360(eulerAnglesZXY(a.transform().rotation()).y), 45.0f, 0.1f);
  // One second at 90 degrees per second could turn twice the 45 degrees that remain, so this also
  // checks that the turn stops at +X.
  engine.frame(1.0f);
  const vec3 fwd = a.transform().forward();
  EXPECT_NEAR(fwd.x, 1.0f, 1e-3);
  EXPECT_NEAR(fwd.z, 0.0f, 1e-3);
}

TEST_F(NavAgentMotion, DisabledAgentHoldsStillAndReenabledHasNoDestination) {
  NavAgent& a = makeAgent(vec3(0, 0, 0));
  a.setDestination(vec3(8, 0, 0));
  engine.run(5, 0.02f);
  // Makes sure that the agent was really walking, otherwise holding still below would prove
  // nothing.
  ASSERT_GT(a.transform().position().x, 0.0f);

  a.setEnabled(false);
  const vec3 held = a.transform().position();
  engine.run(20, 0.02f);
  EXPECT_EQ(a.transform().position(), held);
  EXPECT_FALSE(a.setDestination(vec3(-8, 0, 0)));  // ignored while disabled

  a.setEnabled(true);
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0.0f);
  engine.run(20, 0.02f);
  // Neither the old destination nor the one refused while disabled may come back to life.
  EXPECT_EQ(a.transform().position(), held);

  // Same through the object's activation.
  a.setDestination(vec3(8, 0, 0));
  // No frame runs in between, so the path must be dropped by the deactivation itself and not by a
  // later update.
  a.gameObject().setActive(false);
  a.gameObject().setActive(true);
  EXPECT_FALSE(a.hasPath());
}

TEST_F(NavAgentMotion, ResetPathStopsAndIsStoppedHolds) {
  NavAgent& a = makeAgent(vec3(0, 0, 0));
  a.setDestination(vec3(0, 0, 8));
  engine.run(5, 0.02f);
  a.isStopped = true;
  const vec3 held = a.transform().position();
  engine.run(5, 0.02f);
  EXPECT_EQ(a.transform().position(), held);
  // isStopped only pauses: the path survives it, while resetPath below throws the path away.
  EXPECT_TRUE(a.hasPath());
  // Released before the reset, so that the missing path, and not the flag, is what keeps the agent
  // in place.
  a.isStopped = false;
  a.resetPath();
  engine.run(5, 0.02f);
  EXPECT_EQ(a.transform().position(), held);
  EXPECT_FALSE(a.hasPath());
}

using NavFloorClamp = NavFixture;

TEST_F(NavFloorClamp, DestinationIsClampedIntoTheFloorPolygon) {
  // The 20 by 20 floor now covers x from 90 to 110 and z from -10 to 10. Expected heights are all
  // 2 because y is taken from the floor, whatever height was asked for.
  floor->gameObject().transform().setPosition(vec3(100, 2, 0));  // the board sits off the origin, raised
  struct Case {
    const char* name;
    vec3 wanted, expected;
  };
  const std::vector<Case> cases = {
      {"inside stays", vec3(103, 0, -4), vec3(103, 2, -4)},
      {"past the +x edge", vec3(130, 5, 3), vec3(110, 2, 3)},
      {"past a corner", vec3(80, 0, -40), vec3(90, 2, -10)},
      {"on the edge", vec3(110, 0, 10), vec3(110, 2, 10)},
      {"past the -z edge", vec3(95, 0, -11), vec3(95, 2, -10)},
  };
  NavAgent& a = makeAgent(vec3(100, 2, 0));
  for (const Case& c : cases) {
    ASSERT_TRUE(a.setDestination(c.wanted)) << c.name;
    EXPECT_NEAR(a.destination().x, c.expected.x, 1e-4) << c.name;
    EXPECT_NEAR(a.destination().y, c.expected.y, 1e-4) << c.name;
    EXPECT_NEAR(a.destination().z, c.expected.z, 1e-4) << c.name;
  }
}

TEST_F(NavFloorClamp, RotatedTriangleFloorKeepsTheAgentOnIt) {
  floor->polygon = {{0, 0}, {10, 0}, {0, 10}};
  // Local +Z becomes world +X, so the world corners are (0, 0), (0, -10) and (10, 0) in x and z.
  floor->gameObject().transform().setRotation(eulerZXY(vec3(0, 90, 0)));  // local +X becomes world -Z
  EXPECT_TRUE(floor->contains(vec3(2, 0, -2)));
  EXPECT_FALSE(floor->contains(vec3(-2, 0, -2)));
  // In local terms this is (6, 6), whose sum of 12 exceeds the 10 allowed by the long edge. The
  // point (2, 0, -2) above sums to 4.
  EXPECT_FALSE(floor->contains(vec3(6, 0, -6)));  // past the hypotenuse

  NavAgent& a = makeAgent(vec3(1, 0, -1));
  a.speed = 20;
  a.setDestination(vec3(20, 0, -20));
  const vec3 d = a.destination();
  // The nearest point to (20, -20) on the long edge, where x - z = 10, is its middle at (5, -5).
  EXPECT_NEAR(d.x, 5, 1e-4);
  EXPECT_NEAR(d.z, -5, 1e-4);
  engine.run(200, 0.02f);
  EXPECT_TRUE(floor->contains(a.transform().position()));
  EXPECT_TRUE(a.arrived());
}

TEST_F(NavAgentMotion, WalkingAndRetargetingAllocateNothing) {
  NavAgent& a = makeAgent(vec3(-9, 0, -9));
  a.stoppingDistance = 1;
  // Lets the agent start and any first-frame allocations happen before counting begins.
  engine.run(3, 0.02f);
  const auto before = alloc_counter::count();
  for (int i = 0; i < 200; ++i) {
    // Retargets 8 times in 200 frames, swinging between x 9 and -9. The z of 30 lies beyond the
    // edge at 10, so the clamping is measured too.
    if (i % 25 == 0) a.setDestination(vec3(i % 50 == 0 ? 9.0f : -9.0f, 0, 30.0f));  // clamped each time
    engine.frame(0.02f);
  }
  EXPECT_EQ(alloc_counter::count() - before, 0u);
  // Confirms that the agent still had a path, so the zero count was not earned by standing idle
  // without one.
  EXPECT_TRUE(a.hasPath());
}
