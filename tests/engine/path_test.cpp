// Contract tests of spline paths: arc length, points and rotations at a distance,
// the end-of-path rule and the module path assets.
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/math/euler.h"
#include "engine/path/path_asset.h"
#include "engine/path/spline_path.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;

// Length by a dense polyline through the authored Bézier controls: an estimate
// independent of the quadrature the path uses.
double polylineLength(const std::vector<vec3>& c) {
  // Control points are chained: each segment takes four and shares its last with the next one's
  // first, so the loop steps by three. Four points give one segment, seven give two, and fewer
  // than four give a length of 0.
  double total = 0;
  for (std::size_t s = 0; s + 3 < c.size(); s += 3) {
    glm::dvec3 prev(c[s]);
    // The sum of chords approaches the curve length from below as n grows. Working in double keeps
    // the rounding of 20000 small additions far under the 1e-3 tolerance used by the caller.
    const int n = 20000;
    for (int i = 1; i <= n; ++i) {
      double t = double(i) / n, u = 1 - t;
      glm::dvec3 p = u * u * u * glm::dvec3(c[s]) + 3 * u * u * t * glm::dvec3(c[s + 1]) +
                     3 * u * t * t * glm::dvec3(c[s + 2]) + t * t * t * glm::dvec3(c[s + 3]);
      total += glm::length(p - prev);
      prev = p;
    }
  }
  return total;
}

// The tolerance holds for each axis on its own, not for the distance between the points. A failed
// check does not end the test, so one run can report several wrong components.
void expectNear(vec3 a, vec3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// gtest builds a new fixture for each test, so objects made in one test's world are not seen by
// the next.
struct PathTest : ::testing::Test {
  Engine engine;
  // Creates an unparented object, so the local pose given here is also its world pose. The pose is
  // set before the component is added. The world holds the object; the caller gets only a
  // reference to its path.
  SplinePath& make(std::string_view asset, vec3 pos = vec3(0), vec3 euler = vec3(0)) {
    GameObject& o = engine.world().create(std::string(asset));
    o.transform().setLocalPosition(pos);
    o.transform().setLocalEulerAngles(euler);
    return o.addComponent<SplinePath>(asset);
  }
};

}  // namespace

TEST_F(PathTest, StraightModuleIsExactly45AndLinearInDistance) {
  SplinePath& p = make("Straight");
  EXPECT_EQ(p.length(), 45.0f);
  for (float d : {0.0f, 10.0f, 22.5f, 33.75f, 44.99f, 45.0f}) {
    // Exact equality on purpose: on a straight segment the distance has to come through unchanged,
    // even for 44.99, which float cannot hold exactly. Only the rotation gets a tolerance.
    EXPECT_EQ(p.pointAt(d), vec3(0, 0, d)) << d;
    expectNear(p.rotationAt(d) * vec3(0, 0, 1), vec3(0, 0, 1), 1e-6f, "forward");
  }
}

TEST_F(PathTest, StraightSegmentsAreExactWhateverTheirDirectionOrControlSpacing) {
  struct Case {
    std::vector<vec3> controls;
    float length;
    float probe;
    vec3 expected;
  };
  const Case cases[] = {
      // Uneven inner controls: the Bézier parameter is not the distance, placement must still be linear.
      {{{0, 0, 0}, {0, 0, 1}, {0, 0, 44}, {0, 0, 45}}, 45.0f, 22.5f, {0, 0, 22.5f}},
      // Diagonal 3-4-5 chord.
      {{{0, 0, 0}, {9, 0, 12}, {18, 0, 24}, {27, 0, 36}}, 45.0f, 15.0f, {9, 0, 12}},
      // Two points make a line.
      {{{1, 2, 3}, {1, 2, 48}}, 45.0f, 45.0f, {1, 2, 48}},
      // Two straight segments chained.
      {{{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}, {0, 0, 45}}, 45.0f, 30.0f, {0, 0, 30}},
  };
  for (const Case& c : cases) {
    // The curve is built without a component, so no object transform takes part in the result.
    auto curve = makePathCurve("test", c.controls);
    // The length is compared without tolerance in the diagonal case too: 27² + 36² = 2025, whose
    // root is 45.
    EXPECT_EQ(curve->length(), c.length);
    expectNear(curve->pointAt(c.probe), c.expected, 1e-5f, "probe");
  }
}

TEST_F(PathTest, ModuleAssetsEndWhereTheNextModuleAttaches) {
  // Each turn has an arc length of 45, so the radius is 45 divided by the angle: 45 / (π/2) =
  // 90/π, about 28.65, and 45 / (π/4) = 180/π, about 57.30.
  const float r90 = 90.0f / kPi, r45 = 180.0f / kPi;
  // After turning by angle a, the end lies r(1 - cos a) to the side and r sin a ahead. For 45
  // degrees that is about 16.78 and 40.51.
  const float s45 = std::sin(kPi / 4), c45 = std::cos(kPi / 4);
  struct Case {
    const char* name;
    vec3 end;
    vec3 endForward;
  };
  const Case cases[] = {
      {"Straight", {0, 0, 45}, {0, 0, 1}},
      {"Left90", {-r90, 0, r90}, {-1, 0, 0}},
      {"Right90", {r90, 0, r90}, {1, 0, 0}},
      {"Left45", {-r45 * (1 - c45), 0, r45 * s45}, {-s45, 0, c45}},
      {"Right45", {r45 * (1 - c45), 0, r45 * s45}, {s45, 0, c45}},
      {"Up", {0, 6, 45}, {0, 0, 1}},
      {"Down", {0, -6, 45}, {0, 0, 1}},
  };
  // Opened before the loop so that a warning from loading any of the assets is caught by the check
  // at the end.
  LogCapture log;
  for (const Case& c : cases) {
    SplinePath& p = make(c.name);
    EXPECT_EQ(p.curve().name(), c.name);
    // Compares two independent ways to the same number: the length the path reports and the
    // polyline sum over the same control points.
    EXPECT_NEAR(p.length(), polylineLength(p.curve().controls()), 1e-3) << c.name;
    expectNear(p.pointAt(p.length()), c.end, 1e-3f, std::string(c.name) + " end point");
    // Rotating +Z gives the direction of travel. It has to match the end forward as well as the
    // end point, or the next module would join with a kink.
    expectNear(p.rotationAt(p.length()) * vec3(0, 0, 1), c.endForward, 1e-4f, std::string(c.name) + " end forward");
    expectNear(p.rotationAt(0) * vec3(0, 0, 1), vec3(0, 0, 1), 1e-4f, std::string(c.name) + " start forward");
  }
  EXPECT_TRUE(log.warnings().empty());
}

TEST_F(PathTest, ArcIsParameterisedByDistance) {
  // On the quarter circle, distance d is at angle d / R from the start.
  SplinePath& p = make("Left90");
  const float r = 90.0f / kPi;
  // The turn starts at the origin heading +Z, so the centre of a left turn lies one radius along
  // -X and the start is at angle 0.
  const vec3 center(-r, 0, 0);
  // A cubic Bézier can only approximate a circle, hence the looser tolerance on the length.
  EXPECT_NEAR(p.length(), 45.0f, 0.01f);
  for (float d : {5.0f, 11.25f, 22.5f, 30.0f, 40.0f}) {
    // For example, d = 22.5 gives 22.5π/90 = π/4, half of the quarter turn. The expected tangent
    // below is the derivative of the expected point by this angle.
    float a = d / r;
    expectNear(p.pointAt(d), center + vec3(r * std::cos(a), 0, r * std::sin(a)), 1e-3f, "arc point");
    expectNear(p.rotationAt(d) * vec3(0, 0, 1), vec3(-std::sin(a), 0, std::cos(a)), 1e-3f, "arc tangent");
    // Turns never bank: up stays world up.
    expectNear(p.rotationAt(d) * vec3(0, 1, 0), vec3(0, 1, 0), 1e-5f, "no banking");
  }
}

TEST_F(PathTest, SlopesPitchTheRotationWithoutRolling) {
  struct Case {
    const char* name;
    float sign;
  };
  for (Case c : {Case{"Up", 1.0f}, Case{"Down", -1.0f}}) {
    SplinePath& p = make(c.name);
    // The S-slope is symmetric, so the steepest point is halfway: dB/dt = (0, 1.5 h, 45).
    quat q = p.rotationAt(p.length() * 0.5f);
    vec3 fwd = q * vec3(0, 0, 1), up = q * vec3(0, 1, 0), right = q * vec3(1, 0, 0);
    // The slope stays in the YZ plane, so the pitch follows from the forward vector's y and z
    // alone.
    float pitch = std::atan2(fwd.y, fwd.z) * 180.0f / kPi;
    // With h = 6 the steepest tangent is (0, 9, 45), a pitch of atan(0.2), about 11.31 degrees.
    EXPECT_NEAR(pitch, c.sign * std::atan(9.0f / 45.0f) * 180.0f / kPi, 0.01f) << c.name;
    EXPECT_NEAR(glm::dot(up, fwd), 0.0f, 1e-5f);
    // At that pitch up.y is about 0.98. The bound rules out a frame that is orthogonal but flipped
    // upside down.
    EXPECT_GT(up.y, 0.95f);
    EXPECT_NEAR(right.y, 0.0f, 1e-5f) << "no roll";
    expectNear(right, vec3(1, 0, 0), 1e-5f, "right stays +X");
    expectNear(p.pointAt(p.length() * 0.5f), vec3(0, c.sign * 3.0f, 22.5f), 1e-3f, "midpoint");
  }
}

TEST_F(PathTest, WorldTransformIsApplied) {
  // Turned right by 90 degrees and moved: the straight module runs along +X.
  SplinePath& p = make("Straight", vec3(10, 2, 5), vec3(0, 90, 0));
  expectNear(p.pointAt(0), vec3(10, 2, 5), 1e-4f, "start");
  // A yaw of 90 degrees takes +Z to +X, so 45 units of path move x from 10 to 55 and leave z at 5.
  expectNear(p.pointAt(45), vec3(55, 2, 5), 1e-4f, "end");
  expectNear(p.rotationAt(20) * vec3(0, 0, 1), vec3(1, 0, 0), 1e-5f, "forward");
  // Under a parent that carries the pose: the arc's end is carried along too.
  GameObject& parent = engine.world().create("module");
  parent.transform().setLocalPosition(vec3(0, 0, 45));
  parent.transform().setLocalEulerAngles(vec3(0, -90, 0));
  GameObject& child = engine.world().create("path", &parent);
  // In its own space the arc ends at (r, 0, r). The parent's yaw of -90 takes +X to +Z and +Z to
  // -X, giving (-r, 0, r), and its position then adds 45 to z.
  SplinePath& arc = child.addComponent<SplinePath>("Right90");
  const float r = 90.0f / kPi;
  // Facing -X, a right turn ends displaced r along -X and r along +Z, facing +Z.
  expectNear(arc.pointAt(arc.length()), vec3(-r, 0, 45 + r), 1e-3f, "chained end");
  expectNear(arc.rotationAt(arc.length()) * vec3(0, 0, 1), vec3(0, 0, 1), 1e-4f, "chained forward");
}

TEST_F(PathTest, DistancesBeyondTheEndsFollowTheRule) {
  SplinePath& p = make("Left90");
  const float len = p.length();
  EXPECT_EQ(p.endOfPath, EndOfPath::Stop);
  // Under Stop an overshoot has to give the very same point as the end itself, so the comparison
  // needs no tolerance.
  EXPECT_EQ(p.pointAt(len + 10.0f), p.pointAt(len));
  EXPECT_EQ(p.pointAt(1e9f), p.pointAt(len));
  EXPECT_EQ(p.pointAt(-3.0f), p.pointAt(0.0f));
  EXPECT_EQ(p.rotationAt(len + 0.4f), p.rotationAt(len));

  struct Case {
    float d;
    EndOfPath rule;
    float expected;
  };
  // Loop wraps by the length: 50 becomes 5 and -5 becomes 40, while 45 itself stays at the end.
  // Reverse runs back and forth with a period of 90: 50 becomes 90 - 50 = 40, and 95 becomes 95 -
  // 90 = 5.
  const Case cases[] = {
      {50, EndOfPath::Stop, 45},     {-1, EndOfPath::Stop, 0},      {20, EndOfPath::Stop, 20},
      {50, EndOfPath::Loop, 5},      {-5, EndOfPath::Loop, 40},     {90, EndOfPath::Loop, 0},
      {45, EndOfPath::Loop, 45},     {50, EndOfPath::Reverse, 40},  {95, EndOfPath::Reverse, 5},
      {-5, EndOfPath::Reverse, 5},   {20, EndOfPath::Reverse, 20},  {10, EndOfPath::Stop, 10},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(applyEndOfPath(c.d, 45.0f, c.rule), c.expected, 1e-4f) << c.d << " rule " << int(c.rule);
  // A path of zero length has no period to wrap by, so the result is defined as 0.
  EXPECT_EQ(applyEndOfPath(10.0f, 0.0f, EndOfPath::Loop), 0.0f);
  // NaN compares false with everything, so plain clamping comparisons could let it through. It has
  // to come out as 0.
  EXPECT_EQ(applyEndOfPath(std::nanf(""), 45.0f, EndOfPath::Stop), 0.0f);
}

TEST_F(PathTest, BadPathDataFallsBackToStraightWithAMessage) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  const Case cases[] = {
      {"{", "unreadable"},
      {"{}", "points"},
      {R"({"points": 3})", "points"},
      {R"({"points": [[0, 0, 0]]})", "at least two"},
      {R"({"points": []})", "at least two"},
      {R"({"points": [[0, 0, 0], [0, 0]]})", "points[1]"},
      {R"({"points": [[0, 0, 0], [0, "a", 1], [0, 0, 2], [0, 0, 3]]})", "points[1]"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a message from an earlier case cannot satisfy this one.
    LogCapture log;
    auto curve = parsePathAsset(c.text, "BrokenPath");
    EXPECT_EQ(curve->length(), 45.0f) << c.text;
    EXPECT_EQ(curve->pointAt(45.0f), vec3(0, 0, 45)) << c.text;
    EXPECT_TRUE(log.contains(LogLevel::Warn, "BrokenPath")) << c.text;
    // The warning has to give the reason as well as the asset. For a malformed point that includes
    // its zero-based index, as in points[1].
    EXPECT_TRUE(log.contains(LogLevel::Warn, c.fragment)) << c.text;
  }
  LogCapture log;
  auto missing = loadPathFile("/nonexistent/dir/Nope.json", "Nope");
  EXPECT_EQ(missing->length(), 45.0f);
  EXPECT_TRUE(log.contains(LogLevel::Warn, "Nope"));
}

TEST_F(PathTest, MalformedFileOnDiskGivesTheStraightFallback) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("petloom_path_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::FILE* f = std::fopen((dir / "OnePoint.json").c_str(), "w");
    std::fputs(R"({"points": [[1, 2, 3]]})", f);
    // Closing flushes the buffered text to disk, which has to happen before the path loads the
    // file.
    std::fclose(f);
  }
  setPathDirectory(dir);
  LogCapture log;
  SplinePath& p = make("OnePoint");
  EXPECT_EQ(p.length(), 45.0f);
  EXPECT_TRUE(log.contains(LogLevel::Warn, "OnePoint"));
  // The directory is set through a free function and not through the fixture, so it is put back
  // here for the tests that follow.
  setPathDirectory({});
  fs::remove_all(dir);
}

TEST_F(PathTest, LenientPointCountsAreCorrectedWithAMessage) {
  LogCapture log;
  // Five points: the fifth is dropped, leaving one straight segment of 10.
  auto five = makePathCurve("Five", {{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 10}, {5, 0, 10}});
  // A chain of cubic segments needs 3n + 1 points, and four is the largest such count within five.
  // Had the fifth point counted, the length would not be exactly 10.
  EXPECT_EQ(five->length(), 10.0f);
  EXPECT_TRUE(log.contains(LogLevel::Warn, "Five"));
  // Three points: a line from the first to the last.
  auto three = makePathCurve("Three", {{0, 0, 0}, {7, 0, 3}, {0, 0, 12}});
  // The middle point (7, 0, 3) must have no influence: any bend towards it would make the length
  // greater than 12.
  EXPECT_EQ(three->length(), 12.0f);
  EXPECT_TRUE(log.contains(LogLevel::Warn, "Three"));
}

TEST_F(PathTest, AssetsAreSharedAndSetBezierReplacesTheCurve) {
  auto a = loadPathAsset("Left45");
  auto b = loadPathAsset("Left45");
  // Compares the pointers, not the contents: loading the same name twice has to return one curve
  // object.
  EXPECT_EQ(a.get(), b.get());
  SplinePath& p = make("Straight");
  p.setBezier({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
  EXPECT_EQ(p.length(), 30.0f);
  // The end rule has to work with the new length. A value kept from the old curve would clamp 100
  // to 45 instead of 30.
  EXPECT_EQ(p.pointAt(100.0f), vec3(0, 0, 30));
}
