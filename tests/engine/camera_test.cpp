// Contract tests of the render camera's projection, virtual camera selection,
// follow offsets, noise and the brain's blends.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/engine.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/device/rng.h"
#include "engine/device/screen.h"
#include "engine/math/euler.h"
#include "engine/time/time.h"
#include "tests/support/alloc_counter.h"

using namespace engine;

namespace {

// Compares axis by axis, so eps bounds each component and not the distance between the points.
void expectNear(vec3 a, vec3 b, float eps, const std::string& what = {}) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Base of all the suites below through the aliases. Each test gets a fresh Engine and world, but
// static state such as Screen, Time and Rng outlives the fixture, so tests that change it must put
// back usable values.
struct CameraFixture : ::testing::Test {
  Engine engine;
  World& w() { return engine.world(); }

  // Angles are in degrees. The fixed target size keeps pixel results independent of Screen: by
  // default the picture is 800 by 600, with its centre at (400, 300).
  Camera& makeCamera(vec3 pos, vec3 euler, int width = 800, int height = 600) {
    auto& o = w().create("cam");
    o.transform().setPosition(pos);
    o.transform().setRotation(eulerZXY(euler));
    auto& c = o.addComponent<Camera>();
    c.targetSize = {width, height};
    return c;
  }
  // The component is added before its priority is set, so selection has to read the priority when
  // it is asked, not when the camera is activated. Creation order is also activation order, which
  // decides ties.
  VirtualCamera& makeVcam(const std::string& name, int priority, vec3 pos = vec3(0)) {
    auto& o = w().create(name);
    o.transform().setPosition(pos);
    auto& v = o.addComponent<VirtualCamera>();
    v.priority = priority;
    return v;
  }
};

}  // namespace

// ---------------------------------------------------------------- projection

using CameraProjection = CameraFixture;

TEST_F(CameraProjection, ScreenOriginIsBottomLeftAndYGoesUp) {
  Camera& cam = makeCamera(vec3(0), vec3(0));  // looks along +Z, right is +X
  const vec3 centre = cam.worldToScreenPoint(vec3(0, 0, 10));
  EXPECT_NEAR(centre.x, 400, 1e-3);
  EXPECT_NEAR(centre.y, 300, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);  // depth along the view axis

  const vec3 upRight = cam.worldToScreenPoint(vec3(1, 1, 10));
  EXPECT_GT(upRight.x, 400);
  EXPECT_GT(upRight.y, 300);
  const vec3 downLeft = cam.worldToScreenPoint(vec3(-1, -1, 10));
  EXPECT_LT(downLeft.x, 400);
  EXPECT_LT(downLeft.y, 300);

  // The top edge of the vertical field of view lands on the top pixel row.
  const float halfH = std::tan(glm::radians(cam.fov * 0.5f)) * 10.0f;
  // halfH is half the height seen at depth 10, that is tan(fov / 2) * 10. A point that high
  // therefore lands on y = 600 and its mirror image on y = 0. Multiplied by the aspect of 800 /
  // 600 it becomes half the width, which lands on x = 800.
  EXPECT_NEAR(cam.worldToScreenPoint(vec3(0, halfH, 10)).y, 600, 1e-2);
  EXPECT_NEAR(cam.worldToScreenPoint(vec3(0, -halfH, 10)).y, 0, 1e-2);
  EXPECT_NEAR(cam.worldToScreenPoint(vec3(halfH * cam.aspect(), 0, 10)).x, 800, 1e-2);
  // Behind the camera the depth is negative.
  EXPECT_LT(cam.worldToScreenPoint(vec3(0, 0, -3)).z, 0);
}

TEST_F(CameraProjection, AspectComesFromTargetSizeElseScreen) {
  Camera& cam = makeCamera(vec3(0), vec3(0), 256, 128);
  EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
  // A zero target size means "use the screen", so from here the aspect follows Screen: 1080 /
  // 1920.
  cam.targetSize = {0, 0};
  Screen::setSize(1080, 1920);
  EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 1920.0f);
  EXPECT_EQ(cam.pixelHeight(), 1920);
  Screen::setSize(0, 0);
  EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);  // unknown size never divides by zero
  // Screen is static, so leaving it at 0 by 0 would carry over into later tests in the same
  // process.
  Screen::setSize(1080, 1920);
}

// The screen point keeps the depth in z, and this is what makes the way back unique: a pixel alone
// only fixes a line. Both lenses must use the same meaning of depth in both directions.
TEST_F(CameraProjection, ScreenToWorldRoundTripsForBothLenses) {
  struct Case {
    const char* name;
    bool ortho;
    vec3 pos, euler;
    vec3 world;
  };
  const std::vector<Case> cases = {
      {"perspective, identity", false, vec3(0), vec3(0), vec3(2, -1, 7)},
      {"perspective, pitched and yawed", false, vec3(3, 12, -8), vec3(35, 140, 0), vec3(-4, 2, -15)},
      {"perspective, rolled", false, vec3(-1, 2, 3), vec3(10, -30, 25), vec3(0, 0, 20)},
      {"orthographic, identity", true, vec3(0), vec3(0), vec3(2.5f, -1.5f, 4)},
      {"orthographic, rotated", true, vec3(5, 20, 5), vec3(90, 0, 0), vec3(6, 0, 3)},
  };
  for (const Case& c : cases) {
    Camera& cam = makeCamera(c.pos, c.euler);
    cam.orthographic = c.ortho;
    const vec3 s = cam.worldToScreenPoint(c.world);
    // An assert and not an expectation, because a point behind the camera would make the round
    // trip below meaningless.
    ASSERT_GT(s.z, 0) << c.name;  // chosen in front of the camera
    expectNear(cam.screenToWorldPoint(s), c.world, 2e-3f, c.name);
  }
}

TEST_F(CameraProjection, MatricesAgreeWithScreenPoints) {
  for (bool ortho : {false, true}) {
    Camera& cam = makeCamera(vec3(2, 5, -6), vec3(20, 15, 0));
    cam.orthographic = ortho;
    const vec3 p(1, 3, 4);
    const vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * vec4(p, 1);
    // The perspective divide. Dividing by w is harmless for the orthographic lens, where w is 1,
    // so one formula serves both passes of the loop.
    const vec3 ndc = vec3(clip) / clip.w;
    const vec3 s = cam.worldToScreenPoint(p);
    // Normalised coordinates run from -1 to 1, so (x + 1) / 2 * 800 gives the pixel: -1 becomes 0,
    // 0 becomes 400 and 1 becomes 800. This ties the matrices used for drawing to the point
    // functions used for picking.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 800, s.x, 1e-2) << ortho;
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 600, s.y, 1e-2) << ortho;
    EXPECT_GT(ndc.z, -1);  // between the clip planes
    EXPECT_LT(ndc.z, 1);
    // The view matrix puts the point in front at negative z, at the depth we report.
    EXPECT_NEAR(-(cam.viewMatrix() * vec4(p, 1)).z, s.z, 1e-3) << ortho;
  }
}

TEST_F(CameraProjection, RayThroughTheCentreRunsAlongForward) {
  Camera& cam = makeCamera(vec3(1, 8, -4), vec3(40, 25, 0));
  const Ray r = cam.screenPointToRay(vec2(400, 300));
  expectNear(r.dir, cam.transform().forward(), 1e-4f);
  // Rays start on the near plane, not at the eye, so the origin lies nearClip ahead of the camera
  // position.
  expectNear(r.origin, cam.transform().position() + cam.transform().forward() * cam.nearClip, 1e-4f);

  // Off-centre rays pass through the world points of their pixel at every depth.
  const vec2 px(100, 520);
  const Ray off = cam.screenPointToRay(px);
  EXPECT_NEAR(glm::length(off.dir), 1.0f, 1e-5);
  for (float depth : {2.0f, 9.0f, 30.0f}) {
    const vec3 onRay = cam.screenToWorldPoint(vec3(px, depth));
    // Each depth must differ from that of the ray's origin: at the origin itself d would have no
    // length and could not be normalised.
    const vec3 d = onRay - off.origin;
    expectNear(glm::normalize(d), off.dir, 1e-4f, "depth " + std::to_string(depth));
  }

  cam.orthographic = true;
  const Ray o = cam.screenPointToRay(px);
  // Under the orthographic lens rays are parallel, so even this off-centre pixel looks exactly
  // along forward.
  expectNear(o.dir, cam.transform().forward(), 1e-5f);
}

// An untagged, unflagged camera is not a fallback: main() gives null until one qualifies.
// Disabling the tagged camera removes it at once, and the flag is then tried on a camera without
// the tag.
TEST_F(CameraProjection, MainCameraIsTheFlaggedOrTaggedEnabledOne) {
  Camera& plain = makeCamera(vec3(0), vec3(0));
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& tagged = makeCamera(vec3(0), vec3(0));
  tagged.gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  plain.isMain = true;
  EXPECT_EQ(Camera::main(), &plain);
}

TEST_F(CameraProjection, CullingMaskSelectsLayers) {
  Camera& cam = makeCamera(vec3(0), vec3(0));
  cam.cullingMask = (1u << 0) | (1u << 5);
  EXPECT_TRUE(cam.rendersLayer(0));
  EXPECT_TRUE(cam.rendersLayer(5));
  EXPECT_FALSE(cam.rendersLayer(4));
  // Layers outside 0 to 31 have no bit in the mask. They must be turned away before the shift,
  // since shifting a 32-bit value by -1 or 40 is undefined in C++.
  EXPECT_FALSE(cam.rendersLayer(-1));
  EXPECT_FALSE(cam.rendersLayer(40));
}

// ---------------------------------------------------------------- selection

using VirtualCameraSelection = CameraFixture;

TEST_F(VirtualCameraSelection, LiveCameraByPriorityThenMostRecentActivation) {
  // One scenario: the cameras are created in the listed order, act then changes the world, and the
  // live camera is asked for straight afterwards, with no frame in between. Selection therefore
  // can't depend on a per-frame update having run.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> cams;  // created (and activated) in this order
    std::function<void(std::map<std::string, VirtualCamera*>&)> act;
    const char* expected;  // "" = none
  };
  const std::vector<Case> cases = {
      {"higher priority wins whatever the order", {{"hi", 10}, {"lo", 0}}, [](auto&) {}, "hi"},
      {"tie goes to the most recently activated", {{"a", 5}, {"b", 5}}, [](auto&) {}, "b"},
      {"re-activating an equal camera takes over",
       {{"a", 5}, {"b", 5}},
       [](auto& m) {
         // b was activated last and leads the tie. Going off and on again gives a the newer
         // activation, so a takes over.
         m["a"]->gameObject().setActive(false);
         m["a"]->gameObject().setActive(true);
       },
       "a"},
      {"re-enabling the component counts as activation",
       {{"a", 5}, {"b", 5}},
       [](auto& m) {
         m["a"]->setEnabled(false);
         m["a"]->setEnabled(true);
       },
       "a"},
      {"a deactivated camera gives way even with higher priority",
       {{"top", 20}, {"low", 1}},
       [](auto& m) { m["top"]->gameObject().setActive(false); },
       "low"},
      {"a disabled camera gives way", {{"top", 20}, {"low", 1}}, [](auto& m) { m["top"]->setEnabled(false); }, "low"},
      {"a destroyed camera gives way at once",
       {{"top", 20}, {"low", 1}},
       [](auto& m) { m["top"]->gameObject().world().destroy(m["top"]->gameObject()); },
       "low"},
      {"activating a lower priority camera later does not take over",
       {{"gameplay", 10}, {"endgame", 5}},
       [](auto& m) {
         // The endgame camera now has the newest activation, but 5 is below 10. Recency counts
         // only between equal priorities.
         m["endgame"]->gameObject().setActive(false);
         m["endgame"]->gameObject().setActive(true);
       },
       "gameplay"},
      {"raising a priority at run time takes over",
       {{"a", 0}, {"b", 0}, {"c", 0}},
       [](auto& m) { m["a"]->priority = 1; },
       "a"},
      {"a camera inactive in the hierarchy (parent off) does not count",
       {{"child", 9}, {"other", 1}},
       [](auto& m) {
         // The child's own active flag stays on. Only the parent is switched off, so selection
         // must look at the state in the hierarchy and not at the object's own flag.
         auto& parent = m["child"]->gameObject().world().create("parent");
         m["child"]->gameObject().setParent(&parent);
         parent.setActive(false);
       },
       "other"},
      {"no active camera gives none", {{"only", 3}}, [](auto& m) { m["only"]->gameObject().setActive(false); }, ""},
  };
  for (const Case& c : cases) {
    // selectLive is static and takes no world. The fixture's own world holds no virtual camera in
    // this test, so only this case's cameras can be found, and they go away with the local engine.
    Engine local;  // a fresh world per case
    std::map<std::string, VirtualCamera*> m;
    for (auto& [name, prio] : c.cams) {
      auto& v = local.world().create(name).addComponent<VirtualCamera>();
      v.priority = prio;
      m[name] = &v;
    }
    c.act(m);
    VirtualCamera* live = VirtualCamera::selectLive();
    // No live camera is mapped to an empty name, which is what the last case expects.
    EXPECT_EQ(live ? live->gameObject().name() : std::string(), c.expected) << c.name;
  }
}

// With a blend time of zero the pose and the whole lens, including the switch to orthographic,
// must arrive in the same frame in which the live camera changes.
TEST_F(VirtualCameraSelection, BrainReportsTheNewLiveCameraAtOnceAndCutsWithZeroBlend) {
  Camera& cam = makeCamera(vec3(0), vec3(0));
  auto& brain = cam.gameObject().addComponent<CameraBrain>();
  brain.blendTime = 0;
  VirtualCamera& a = makeVcam("a", 1, vec3(1, 2, 3));
  a.lens.fov = 40;
  engine.frame(0.016f);
  EXPECT_EQ(brain.live(), &a);
  expectNear(cam.transform().position(), vec3(1, 2, 3), 1e-5f);
  EXPECT_FLOAT_EQ(cam.fov, 40);

  VirtualCamera& b = makeVcam("b", 5, vec3(-10, 0, 0));
  b.lens.orthographic = true;
  b.lens.orthoSize = 7;
  engine.frame(0.016f);
  EXPECT_EQ(brain.live(), &b);
  EXPECT_TRUE(b.isLive());
  EXPECT_FALSE(a.isLive());
  expectNear(cam.transform().position(), vec3(-10, 0, 0), 1e-5f);
  EXPECT_TRUE(cam.orthographic);
  EXPECT_FLOAT_EQ(cam.orthoSize, 7);
}

// Follows one blend through time. The change is noticed in the 0.25 s frame, which already counts
// towards the 0.5 s blend, so that frame ends at exactly half: x = 5 between 0 and 10, and a field
// of view of 45 between 60 and 30.
TEST_F(VirtualCameraSelection, BlendEasesFromTheOldPoseOverBlendTimeEvenAtTimeScaleZero) {
  Camera& cam = makeCamera(vec3(0), vec3(0));
  auto& brain = cam.gameObject().addComponent<CameraBrain>();
  brain.blendTime = 0.5f;
  makeVcam("a", 1, vec3(0, 0, 0)).lens.fov = 60;
  engine.frame(0.1f);
  expectNear(cam.transform().position(), vec3(0), 1e-5f);  // the first camera is a cut

  VirtualCamera& b = makeVcam("b", 2, vec3(10, 0, 0));
  b.lens.fov = 30;
  Time::setTimeScale(0);  // blends run on unscaled time
  engine.frame(0.25f);
  EXPECT_EQ(brain.live(), &b);  // nothing waits for the blend
  EXPECT_TRUE(brain.isBlending());
  EXPECT_NEAR(cam.transform().position().x, 5.0f, 1e-3);  // halfway of a symmetric ease
  EXPECT_NEAR(cam.fov, 45.0f, 1e-3);
  // Now 0.375 s of 0.5 s have passed. The exact value depends on the easing curve, so only the
  // bounds are checked.
  engine.frame(0.125f);
  EXPECT_GT(cam.transform().position().x, 5.0f);
  EXPECT_LT(cam.transform().position().x, 10.0f);
  // 0.575 s in total is past the end, so the pose must sit exactly on b instead of overshooting.
  engine.frame(0.2f);
  EXPECT_FALSE(brain.isBlending());
  expectNear(cam.transform().position(), vec3(10, 0, 0), 1e-5f);
  EXPECT_FLOAT_EQ(cam.fov, 30.0f);
  // The time scale is static, and a later test in the same process would otherwise run with
  // stopped time.
  Time::setTimeScale(1);
}

// A cut (after a teleport) skips the blend of the next change and stops a running one.
TEST_F(VirtualCameraSelection, CutJumpsToTheLiveCameraWithoutBlending) {
  Camera& cam = makeCamera(vec3(0), vec3(0));
  auto& brain = cam.gameObject().addComponent<CameraBrain>();
  brain.blendTime = 0.5f;
  VirtualCamera& a = makeVcam("a", 1, vec3(0, 0, 0));
  engine.frame(0.1f);
  VirtualCamera& b = makeVcam("b", 2, vec3(10, 0, 0));
  // Called before the frame that first sees b, so the request has to be remembered until the brain
  // handles the change.
  brain.cut();
  engine.frame(0.1f);
  EXPECT_FALSE(brain.isBlending());
  expectNear(cam.transform().position(), vec3(10, 0, 0), 1e-5f);
  // Only the next change: the one after blends again, and a cut stops it midway.
  b.gameObject().setActive(false);
  // With b off, a is live again and the blend back from x = 10 to x = 0 has run 0.1 s of 0.5 s. An
  // x above 0.5 shows that the camera has not jumped, so the earlier cut was used up by one
  // change.
  engine.frame(0.1f);
  EXPECT_TRUE(brain.isBlending());
  EXPECT_GT(cam.transform().position().x, 0.5f);
  brain.cut();
  // Only 0.01 s passes here, far too little for the blend to finish by itself. Standing at a's
  // position is therefore the work of the cut.
  engine.frame(0.01f);
  EXPECT_FALSE(brain.isBlending());
  expectNear(cam.transform().position(), a.transform().position(), 1e-5f);
}

// ---------------------------------------------------------------- follow, look-at, noise

using VirtualCameraPose = CameraFixture;

TEST_F(VirtualCameraPose, FollowOffsetInWorldOrTargetSpaceAndLookAt) {
  auto& target = w().create("target");
  target.transform().setPosition(vec3(5, 0, 5));
  target.transform().setRotation(eulerZXY(vec3(0, 90, 0)));  // forward is +X now

  // Both cases start from the target at (5, 0, 5) with the offset (0, 20, -20). In world space
  // they simply add up to (5, 20, -15). In target space the offset turns with the target: 20
  // behind a target that faces +X means x = 5 - 20 = -15, with z left at 5.
  struct Case {
    VirtualCamera::Binding binding;
    vec3 expected;
  };
  const vec3 offset(0, 20, -20);
  for (const Case& c : {Case{VirtualCamera::Binding::World, vec3(5, 20, -15)},
                        Case{VirtualCamera::Binding::TargetLocal, vec3(-15, 20, 5)}}) {
    VirtualCamera& v = makeVcam("v", 0);
    v.follow = &target;
    v.followOffset = offset;
    v.binding = c.binding;
    v.lookAt = &target;
    const CameraPose pose = v.updatePose();
    expectNear(pose.position, c.expected, 1e-4f);
    // updatePose returns the pose and also writes it to the camera's own transform. The two must
    // agree, as other code may read either.
    expectNear(v.transform().position(), c.expected, 1e-4f);
    const vec3 toTarget = glm::normalize(target.transform().position() - c.expected);
    // The rotation turns the +Z axis, which is forward, onto the direction from the camera to the
    // target.
    expectNear(pose.rotation * vec3(0, 0, 1), toTarget, 1e-4f);
    w().destroy(v.gameObject());
  }
}

TEST_F(VirtualCameraPose, FollowTracksTheTargetEveryFrameAndStopsWhenItIsDestroyed) {
  Camera& cam = makeCamera(vec3(0), vec3(0));
  cam.gameObject().addComponent<CameraBrain>().blendTime = 0;
  auto& target = w().create("runner");
  VirtualCamera& v = makeVcam("follow", 1);
  v.follow = &target;
  v.followOffset = vec3(0, 3, -6);
  for (int i = 1; i <= 3; ++i) {
    target.transform().setPosition(vec3(0, 0, 10.0f * i));
    engine.frame(0.016f);
    // The camera must use the target's position of this same frame, not the last one: z runs 4,
    // 14, 24 while the target runs 10, 20, 30.
    expectNear(cam.transform().position(), vec3(0, 3, 10.0f * i - 6), 1e-4f);
  }
  // After this the follow target is gone, and the camera must notice that instead of reading the
  // old object. It stays at z = 24, where the last followed frame left it.
  w().destroy(target);
  engine.frame(0.016f);  // keeps the last pose instead of failing
  expectNear(cam.transform().position(), vec3(0, 3, 24), 1e-4f);
}

TEST_F(VirtualCameraPose, ZeroNoiseGainKeepsTheCameraStillAndNoiseNeverDrawsGameplayRandoms) {
  Camera& cam = makeCamera(vec3(0), vec3(0));
  cam.gameObject().addComponent<CameraBrain>().blendTime = 0;
  VirtualCamera& v = makeVcam("v", 1, vec3(1, 2, 3));
  v.noise.profile.amplitude = 2.0f;
  v.noise.profile.angleAmplitude = 5.0f;
  v.noise.profile.frequency = 3.0f;
  v.noise.frequencyGain = 2.0f;
  v.noise.amplitudeGain = 0.0f;

  Rng::seedAll(1234);
  // The first draw of each stream is noted, then both are seeded again and so stand at their
  // start. If any of the 90 frames below drew a number, the next draw would no longer match these
  // values.
  const std::uint32_t expectGameplay = Rng::gameplay().nextU32();
  const std::uint32_t expectVisual = Rng::visual().nextU32();
  Rng::seedAll(1234);
  for (int i = 0; i < 30; ++i) {
    engine.frame(0.033f);
    // Exact comparison on purpose: a gain of zero must add nothing at all, not merely something
    // small, though the profile's own amplitudes are not zero.
    ASSERT_EQ(cam.transform().position(), vec3(1, 2, 3)) << "frame " << i;
    ASSERT_EQ(cam.transform().rotation(), quat(1, 0, 0, 0)) << "frame " << i;
  }

  v.noise.amplitudeGain = 1.0f;
  float maxOffset = 0;
  for (int i = 0; i < 60; ++i) {
    engine.frame(0.033f);
    maxOffset = std::max(maxOffset, glm::length(cam.transform().position() - vec3(1, 2, 3)));
  }
  EXPECT_GT(maxOffset, 0.05f);                             // it shakes
  // Each axis may move by at most gain 1 times amplitude 2. With all three at their limit the
  // offset is 2 * sqrt(3), about 3.46 long.
  EXPECT_LE(maxOffset, 2.0f * std::sqrt(3.0f) + 1e-4f);  // within gain x amplitude per axis

  // The shake is a pure function of time: neither random stream moved.
  EXPECT_EQ(Rng::gameplay().nextU32(), expectGameplay);
  EXPECT_EQ(Rng::visual().nextU32(), expectVisual);
}

// Samples one seed from 0 to 20 in steps of 0.005 and keeps the largest value and the largest
// change between neighbours. The lower bound on maxAbs matters, because a function that always
// gives 0 would pass the other checks.
TEST(CameraNoise, SmoothNoiseIsDeterministicBoundedAndContinuous) {
  float prev = smoothNoise(0.0f, 7);
  EXPECT_EQ(prev, 0.0f);
  float maxStep = 0, maxAbs = 0;
  for (int i = 1; i <= 4000; ++i) {
    const float x = i * 0.005f;
    const float v = smoothNoise(x, 7);
    EXPECT_EQ(v, smoothNoise(x, 7));
    maxAbs = std::max(maxAbs, std::abs(v));
    maxStep = std::max(maxStep, std::abs(v - prev));
    prev = v;
  }
  EXPECT_LE(maxAbs, 1.0f);
  EXPECT_GT(maxAbs, 0.2f);     // not flat
  EXPECT_LT(maxStep, 0.05f);   // no jumps between close inputs
  EXPECT_NE(smoothNoise(3.3f, 7), smoothNoise(3.3f, 8));
}

// Covers the moments where an allocation would be easy to miss: b overtakes a at frame 30
// (priority 2 against 1), and at frame 70 it is switched off and a returns.
TEST_F(VirtualCameraPose, SteadyFramesWithFollowNoiseAndBlendsAllocateNothing) {
  Camera& cam = makeCamera(vec3(0), vec3(0));
  auto& brain = cam.gameObject().addComponent<CameraBrain>();
  auto& target = w().create("target");
  VirtualCamera& a = makeVcam("a", 1);
  a.follow = &target;
  a.lookAt = &target;
  a.followOffset = vec3(0, 5, -10);
  a.noise.amplitudeGain = 1;
  VirtualCamera& b = makeVcam("b", 0, vec3(3, 3, 3));
  // Buffers that grow on first use do so in these frames. The count is taken afterwards, so only
  // repeated allocations show up.
  engine.run(5, 0.02f);  // warm up
  const auto before = alloc_counter::count();
  for (int i = 0; i < 100; ++i) {
    target.transform().setPosition(vec3(0, 0, 0.1f * i));
    if (i == 30) b.priority = 2;  // a blend begins
    if (i == 70) b.gameObject().setActive(false);
    engine.frame(0.02f);
  }
  EXPECT_EQ(alloc_counter::count() - before, 0u);
  EXPECT_EQ(brain.live(), &a);
}
