// Euler angles, angle helpers, smoothing and rounding.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/math/euler.h"
#include "engine/math/mathf.h"

using namespace engine;

TEST(Euler, RoundTripsReadBackInZeroTo360) {
  struct Case {
    vec3 in, out;
  };
  const Case cases[] = {
      {{0, 180, 0}, {0, 180, 0}},   {{30, 45, 60}, {30, 45, 60}}, {{-20, 0, 0}, {340, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},   {{10, 370, 5}, {10, 10, 5}},  {{0, 0, -45}, {0, 0, 315}},
      {{80, 200, 300}, {80, 200, 300}},
  };
  for (const auto& c : cases) {
    vec3 got = eulerAnglesZXY(eulerZXY(c.in));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.out[i], 1e-3f) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
}

TEST(Euler, TheShortWayForAxesAtRestGivesThePlainProductToTheLastBit) {
  // The plain composition, three turns every time.
  const auto plain = [](vec3 deg) {
    const vec3 r = glm::radians(deg);
    return glm::normalize(glm::angleAxis(r.y, vec3(0, 1, 0)) * glm::angleAxis(r.x, vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, vec3(0, 0, 1)));
  };
  const vec3 angles[] = {
      {0, 0, 0},     {-0.0f, 0, 0},  {0, -0.0f, -0.0f}, {35, 0, 0},       {-35, 0, 0},     {0, 0, 150},
      {0, 0, -150},  {8, 0, 0},      {0, 90, 0},        {-110, 0, 30.5f}, {12.25f, -7, 3}, {359.9f, 180, -720},
      {1e-30f, 0, 0}, {0, 0, 1e-7f}, {0, 180, 0},       {-0.0f, 180, -0.0f},
  };
  for (const vec3& deg : angles) {
    const quat want = plain(deg), got = eulerZXY(deg);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(want[i]))
          << deg.x << " " << deg.y << " " << deg.z << ", component " << i;
  }
}

TEST(Euler, ComposesZThenXThenY) {
  // Roll 90 about Z then yaw 90 about Y: the local X axis ends up pointing along -Z... step by step.
  quat q = eulerZXY({0, 90, 90});
  vec3 x = q * vec3(1, 0, 0);
  // Z 90 turns +X into +Y; then Y 90 leaves +Y as is.
  EXPECT_NEAR(x.y, 1.0f, 1e-5f);
  vec3 z = q * vec3(0, 0, 1);
  // +Z is unchanged by Z, then Y 90 turns it into +X.
  EXPECT_NEAR(z.x, 1.0f, 1e-5f);
  // Forward after a pitch then yaw: X 90 turns +Z into -Y.
  vec3 f = eulerZXY({90, 0, 0}) * vec3(0, 0, 1);
  EXPECT_NEAR(f.y, -1.0f, 1e-5f);
}

TEST(Mathf, AnglesTable) {
  EXPECT_FLOAT_EQ(mathf::deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(mathf::deltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(mathf::lerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(mathf::signedAngle180(270), -90);
  EXPECT_FLOAT_EQ(mathf::signedAngle180(180), 180);
  EXPECT_FLOAT_EQ(mathf::moveTowardsAngle(350, 10, 5), 355);
}

TEST(Mathf, RoundHalfToEven) {
  const std::pair<float, int> cases[] = {{7.5f, 8}, {4.5f, 4}, {10.5f, 10}, {2.4f, 2}, {2.6f, 3}, {-1.5f, -2}};
  for (auto [v, r] : cases) EXPECT_EQ(mathf::roundHalfEven(v), r) << v;
}

TEST(Mathf, SmoothDampAngleTakesTheShortWayAndSettles) {
  float vel = 0, cur = 350;
  for (int i = 0; i < 200; ++i) cur = mathf::smoothDampAngle(cur, 10, vel, 0.1f, 0.02f);
  EXPECT_NEAR(mathf::deltaAngle(cur, 10), 0, 1e-2f);
  // The first steps go up from 350 (through 360), never down through 180.
  vel = 0;
  float first = mathf::smoothDampAngle(350, 10, vel, 0.1f, 0.02f);
  EXPECT_GT(first, 350);
  // No overshoot past the target.
  vel = 0;
  float x = 0;
  for (int i = 0; i < 500; ++i) {
    x = mathf::smoothDamp(x, 1, vel, 0.05f, 0.02f);
    EXPECT_LE(x, 1.0f + 1e-5f);
  }
}

TEST(Mathf, LookRotationAndRotateTowards) {
  quat q = mathf::lookRotation({1, 0, 0});
  vec3 f = q * vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-5f);
  vec3 u = q * vec3(0, 1, 0);
  EXPECT_NEAR(u.y, 1, 1e-5f);
  quat a(1, 0, 0, 0);
  quat b = eulerZXY({0, 90, 0});
  quat half = mathf::rotateTowards(a, b, 45);
  EXPECT_NEAR(mathf::angleBetween(a, half), 45, 1e-2f);
  EXPECT_NEAR(mathf::angleBetween(mathf::rotateTowards(a, b, 500), b), 0, 1e-3f);
}
