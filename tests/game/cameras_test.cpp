// The camera components: the two aspect scalers, the drag-to-turn view and the
// pan-and-zoom camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "game/runner/cameras/camera_auto_scaler.h"
#include "game/runner/cameras/camera_rotate_drag.h"
#include "game/runner/cameras/virtual_camera_auto_scaler.h"
#include "game/runner/cameras/virtual_camera_pan_zoom.h"
#include "game/runner/fixed_touch_field.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using engine::vec2;
using engine::vec3;

namespace {

// Screen sizes of the three shapes a portrait game meets: a tall phone, the
// reference phone, a tablet.
struct AspectCase {
  // Each expected value comes from the screen's aspect against the reference 0.5625. A plain fit
  // multiplies by 0.5625 / aspect and an inverted one by aspect / 0.5625.
  const char* name;
  int width, height;
  float fov;        // expected field of view from 60
  float size;       // expected orthographic size from 5
  float invertFov;  // expected field of view from 60 with isInvert
};
// GoogleTest finds this by argument lookup when it prints a parameter, so a failing case shows its
// name and size instead of raw bytes.
void PrintTo(const AspectCase& c, std::ostream* os) { *os << c.name << " " << c.width << "x" << c.height; }

// The tall phone has aspect 900 / 2000 = 0.45, a factor of 1.25: 60 becomes 75, 5 becomes 6.25,
// and inverted 60 x 0.8 = 48. The tablet has aspect 0.75, a factor of 0.75: 45 and 3.75, and
// inverted 60 / 0.75 = 80. A new row needs its three results worked out the same way.
constexpr AspectCase kAspects[] = {
    {"tall_phone_0_45", 900, 2000, 75.0f, 6.25f, 48.0f},
    {"reference_0_5625", 1080, 1920, 60.0f, 5.0f, 60.0f},
    {"tablet_0_75", 1440, 1920, 45.0f, 3.75f, 80.0f},
};

// Runs each test once per screen shape. The screen size is global state, so it is set before a
// test builds its cameras and put back to the reference size afterwards, or later tests would
// inherit it.
class CameraScalerCases : public ::testing::TestWithParam<AspectCase> {
 protected:
  runner_test::World world;
  void SetUp() override { engine::Screen::setSize(GetParam().width, GetParam().height); }
  void TearDown() override { engine::Screen::setSize(1080, 1920); }
  // Builds the camera marked as main. The virtual camera scaler takes its aspect from it, so a
  // test of that scaler needs this call even when it ignores the result.
  engine::Camera& mainCamera(bool ortho) {
    auto& o = world.w().create("Main Camera");
    auto& cam = o.addComponent<engine::Camera>();
    cam.isMain = true;
    cam.orthographic = ortho;
    cam.fov = 10.0f;  // whatever was authored: the scaler starts from its defaults
    cam.orthoSize = 1.0f;
    return cam;
  }
};

TEST_P(CameraScalerCases, RenderingCameraFitsItsFieldOfViewOrSizeOnce) {
  const AspectCase c = GetParam();
  engine::Camera& persp = mainCamera(false);
  persp.gameObject().addComponent<CameraAutoScaler>();
  auto& orthoObj = world.w().create("Ortho");
  auto& ortho = orthoObj.addComponent<engine::Camera>();
  ortho.orthographic = true;
  // This scaler is handed its camera through mainCam, while the other two leave it unset and are
  // expected to fit the camera on their own object. Both ways of wiring are covered here.
  auto& orthoScaler = orthoObj.addComponent<CameraAutoScaler>();
  orthoScaler.mainCam.reset(&ortho);
  auto& invObj = world.w().create("Inverted");
  auto& inv = invObj.addComponent<engine::Camera>();
  invObj.addComponent<CameraAutoScaler>().isInvert = true;
  world.engine->frame(1.0f / 60.0f);
  EXPECT_NEAR(persp.fov, c.fov, 1e-3f);
  EXPECT_NEAR(ortho.orthoSize, c.size, 1e-4f);
  EXPECT_NEAR(inv.fov, c.invertFov, 1e-3f);
  // Only at start: a later change of screen is not followed.
  engine::Screen::setSize(1000, 1000);
  // On a square screen a scaler that kept following would give 60 x 0.5625 = 33.75, which differs
  // from all three expected values, so the check below would catch it.
  world.engine->frame(1.0f / 60.0f);
  EXPECT_NEAR(persp.fov, c.fov, 1e-3f);
}

TEST_P(CameraScalerCases, VirtualCameraLensFollowsTheMainCamerasAspect) {
  const AspectCase c = GetParam();
  mainCamera(false);
  auto& a = world.w().create("Follow").addComponent<engine::VirtualCamera>();
  a.gameObject().addComponent<VirtualCameraAutoScaler>();
  auto& b = world.w().create("Map").addComponent<engine::VirtualCamera>();
  // The projection is chosen before the frame in which the scaler does its work, because it
  // decides whether the field of view or the size is fitted.
  b.lens.orthographic = true;
  b.gameObject().addComponent<VirtualCameraAutoScaler>();
  world.engine->frame(1.0f / 60.0f);
  EXPECT_NEAR(a.lens.fov, c.fov, 1e-3f);
  EXPECT_NEAR(b.lens.orthoSize, c.size, 1e-4f);
  EXPECT_NEAR(b.lens.fov, 60.0f, 1e-6f) << "an orthographic lens keeps its field of view";
}

TEST_P(CameraScalerCases, TheRoadKeepsRoughlyItsWidthOnScreen) {
  // Horizontal extent per unit of depth: 2 tan(fov / 2) x aspect. Unscaled, a
  // tablet would show a third more road than the reference phone.
  const AspectCase c = GetParam();
  // This test checks the table's arithmetic without running a scaler. The reference width is 2
  // tan(30°) x 0.5625 = 0.650. The tall phone gives 2 tan(37.5°) x 0.45 = 0.691, about 6% wider,
  // and the tablet 2 tan(22.5°) x 0.75 = 0.621, about 4% narrower. That is why the tolerance is
  // 0.07: scaling the angle keeps the width roughly, not exactly.
  const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
  auto width = [](float fov, float a) { return 2.0f * std::tan(glm::radians(fov) * 0.5f) * a; };
  const float reference = width(60.0f, 0.5625f);
  EXPECT_NEAR(width(c.fov, aspect) / reference, 1.0f, 0.07f);
}

// The row's name becomes part of the test's name. GoogleTest accepts letters, digits and
// underscores there and needs each name to be unique, hence "0_45" rather than "0.45".
INSTANTIATE_TEST_SUITE_P(Aspects, CameraScalerCases, ::testing::ValuesIn(kAspects),
                         [](const auto& info) { return std::string(info.param.name); });

// The arguments are the default value, the reference aspect and the current aspect. Zero, NaN and
// a negative reference must each return the default, since a plain ratio would give infinity, NaN
// or a negative angle.
TEST(CameraScalerTest, UnusableAspectKeepsTheDefault) {
  EXPECT_FLOAT_EQ(ScaleForAspect(60.0f, 0.5625f, 0.0f), 60.0f);
  EXPECT_FLOAT_EQ(ScaleForAspect(60.0f, 0.5625f, NAN), 60.0f);
  EXPECT_FLOAT_EQ(ScaleForAspect(60.0f, -1.0f, 0.5f), 60.0f);
}

// ---------------------------------------------------------------- drag to turn

class RotateDragTest : public ::testing::Test {
 protected:
  runner_test::World world;
  FixedTouchField* field = nullptr;
  CameraRotateDrag* drag = nullptr;
  engine::GameObject* holder = nullptr;

  void SetUp() override {
    auto& fieldObj = world.w().create("TouchField");
    field = &fieldObj.addComponent<FixedTouchField>();
    holder = &world.w().create("Holder");
    auto& view = world.w().create("View", holder);
    // The start rotation is not zero, so a return to it can be told from a reset to zero.
    view.transform().setLocalEulerAngles(vec3(15, 30, 0));
    drag = &view.addComponent<CameraRotateDrag>();
    drag->cameraHolder.reset(holder);
    drag->fixedTouchField.reset(field);
    // One frame lets the component start and take note of this rotation before a test changes
    // anything.
    world.engine->frame(0.02f);
  }
  // Holds a constant drag (the field itself is off, so nothing resamples it).
  void hold(vec2 d) {
    field->setEnabled(false);
    field->TouchDist = d;
  }
  // Maps the angle to the signed range, so a turn of 20 degrees to the negative side reads as -20
  // and not as 340. The limit checks depend on this.
  float yaw() const { return engine::mathf::signedAngle180(holder->transform().localEulerAngles().y); }
};

TEST_F(RotateDragTest, SmoothsTowardTheDragAndTurnsTheHolder) {
  hold(vec2(1.0f, 0.0f));  // 7 degrees per step asked
  world.engine->frame(0.02f);
  const float first = drag->RotationX().current;
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 7.0f) << "critically damped: the first step does not jump to the target";
  // The holder starts at yaw 0, so after a single step its yaw equals the smoothed value that was
  // added to it.
  EXPECT_NEAR(yaw(), first, 1e-3f);
  hold(vec2(0.0f));
  // 25 frames of 0.02 s give the smoothing half a second to die away.
  for (int i = 0; i < 25; ++i) world.engine->frame(0.02f);
  EXPECT_NEAR(drag->RotationX().current, 0.0f, 0.05f) << "settles once the drag stops";
}

TEST_F(RotateDragTest, HolderYawStaysWithinTwentyDegreesEitherWay) {
  for (float dir : {1.0f, -1.0f}) {
    hold(vec2(3.0f * dir, 0.0f));
    // A drag of 3 asks for 21 degrees per step, far past the limit over 100 steps. The second
    // direction starts from the limit the first one reached, so it has to cross the full 40
    // degrees.
    for (int i = 0; i < 100; ++i) world.engine->frame(0.02f);
    EXPECT_LE(std::abs(yaw()), 20.0f) << dir;
    EXPECT_GT(std::abs(yaw()), 19.9f) << "it reaches the limit";
  }
}

TEST_F(RotateDragTest, DisablingPutsItsNodeBackToItsStartRotation) {
  hold(vec2(2.0f, 1.0f));
  auto& node = drag->gameObject();
  // The node is moved away from its start rotation first, otherwise the checks would pass even if
  // disabling did nothing. No frame runs afterwards: the rotation must be back as soon as
  // setEnabled returns.
  node.transform().setLocalEulerAngles(vec3(40, 80, 5));
  drag->setEnabled(false);
  const vec3 e = node.transform().localEulerAngles();
  EXPECT_NEAR(e.x, 15.0f, 1e-3f);
  EXPECT_NEAR(e.y, 30.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  // Re-enabled, the smoothing starts at the drag of the moment with no rate.
  drag->setEnabled(true);
  // The held drag of (2, 1) at 7 degrees per unit gives 14 and 7. Starting there with no rate
  // avoids a swing left over from before the component was disabled.
  EXPECT_FLOAT_EQ(drag->RotationX().current, 14.0f);
  EXPECT_FLOAT_EQ(drag->RotationY().current, 7.0f);
  EXPECT_FLOAT_EQ(drag->RotationX().rate, 0.0f);
}

// ---------------------------------------------------------------- pan and zoom

class PanZoomTest : public ::testing::Test {
 protected:
  runner_test::World world;
  engine::Camera* cam = nullptr;
  engine::VirtualCamera* vcam = nullptr;
  engine::GameObject* holder = nullptr;
  VirtualCameraPanZoom* pz = nullptr;

  // The virtual camera hangs under the holder. Panning moves the holder and zooming changes the
  // lens, so the tests read the two effects from separate objects.
  void SetUp() override {
    auto& camObj = world.w().create("Camera");
    cam = &camObj.addComponent<engine::Camera>();
    cam->isMain = true;
    holder = &world.w().create("Holder");
    auto& vObj = world.w().create("Virtual", holder);
    vcam = &vObj.addComponent<engine::VirtualCamera>();
    vcam->lens.fov = 50.0f;
    pz = &vObj.addComponent<VirtualCameraPanZoom>();
    pz->cameraHolder.reset(holder);
    pz->cam.reset(cam);
    // Must match the depth used in worldAt, or the finger's world step computed by a test would
    // differ from the one the component applies.
    pz->distanceToCam = 10.0f;
    pz->zoomInterval = vec2(30.0f, 70.0f);
    pz->minBound = vec2(-5.0f, -5.0f);
    pz->maxBound = vec2(5.0f, 5.0f);
  }
  void frame() { world.engine->frame(1.0f / 60.0f); }
  vec2 worldAt(vec2 px) const {
    const vec3 w = cam->screenToWorldPoint(vec3(px, 10.0f));
    return vec2(w.x, w.y);
  }
  vec3 at() const { return holder->transform().position(); }
};

TEST_F(PanZoomTest, OneFingerMovesTheHolderAgainstTheFingerInThePlaneAndWithinBounds) {
  // The press and the move are separated by a frame, because a pan is the difference between the
  // finger's positions in two frames.
  engine::Input::pointerDown(0, vec2(500, 900));
  frame();
  engine::Input::pointerMove(0, vec2(560, 930));
  frame();
  const vec2 d = worldAt(vec2(560, 930)) - worldAt(vec2(500, 900));
  ASSERT_GT(std::abs(d.x), 0.01f);
  EXPECT_NEAR(at().x, -d.x, 1e-3f);
  // The vertical part of the finger's step lands on the holder's z, since in XZ mode the ground is
  // the plane that moves.
  EXPECT_NEAR(at().z, -d.y, 1e-3f);
  EXPECT_NEAR(at().y, 0.0f, 1e-6f) << "XZ mode leaves the height alone";
  // A long drag stops at the bounds.
  engine::Input::pointerMove(0, vec2(1800, 3000));
  frame();
  EXPECT_FLOAT_EQ(at().x, -5.0f);
  EXPECT_FLOAT_EQ(at().z, -5.0f);
  // A still finger moves nothing.
  frame();
  EXPECT_FLOAT_EQ(at().x, -5.0f);
  engine::Input::pointerUp(0, vec2(1800, 3000));
  frame();
}

TEST_F(PanZoomTest, ZoomStopsAtTheEndsOfTheInterval) {
  // A narrow interval around the starting 50 lets a few moves reach both ends. Closing the fingers
  // from 900 to 300 pixels apart must stop at 51, and opening them again at 49.
  pz->zoomInterval = vec2(49.0f, 51.0f);
  pz->distanceToCam = 100.0f;  // far: each pixel is a large world step
  engine::Input::pointerDown(0, vec2(100, 900));
  engine::Input::pointerDown(1, vec2(1000, 900));
  frame();
  for (float x : {800.0f, 600.0f, 400.0f}) {
    engine::Input::pointerMove(1, vec2(x, 900));
    frame();
  }
  EXPECT_FLOAT_EQ(vcam->lens.fov, 51.0f);
  for (float x : {600.0f, 800.0f, 1000.0f}) {
    engine::Input::pointerMove(1, vec2(x, 900));
    frame();
  }
  EXPECT_FLOAT_EQ(vcam->lens.fov, 49.0f);
}

TEST_F(PanZoomTest, PinchZoomsAndReleasingEveryFingerAllowsPanningAgain) {
  engine::Input::pointerDown(0, vec2(300, 900));
  engine::Input::pointerDown(1, vec2(800, 900));
  frame();
  // The gap shrinks from 500 to 400 pixels here and later grows to 600, so both directions of the
  // pinch are tried from one touch.
  engine::Input::pointerMove(1, vec2(700, 900));  // closer together
  frame();
  EXPECT_TRUE(pz->isZooming);
  EXPECT_GT(vcam->lens.fov, 50.0f) << "fingers closing widen the view";
  const float widened = vcam->lens.fov;
  frame();  // a still finger changes nothing
  EXPECT_FLOAT_EQ(vcam->lens.fov, widened);
  engine::Input::pointerMove(1, vec2(900, 900));  // apart
  frame();
  EXPECT_LT(vcam->lens.fov, widened);
  // Lifting one finger keeps the pinch: the other does not pan.
  engine::Input::pointerUp(1, vec2(900, 900));
  frame();
  // Finger 0 is still down and moves, yet the holder must stay at 0: a pan here would make the
  // view jump at the end of each pinch.
  engine::Input::pointerMove(0, vec2(400, 950));
  frame();
  EXPECT_FLOAT_EQ(at().x, 0.0f);
  engine::Input::pointerUp(0, vec2(400, 950));
  frame();
  frame();
  EXPECT_FALSE(pz->isZooming);
  engine::Input::pointerDown(0, vec2(400, 950));
  frame();
  engine::Input::pointerMove(0, vec2(450, 950));
  frame();
  EXPECT_LT(at().x, 0.0f) << "one finger pans again after all were lifted";
}

}  // namespace
