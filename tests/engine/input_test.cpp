// Pointer/touch state, phases, mouse mirroring and the input script player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/script_player.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_service.h"

using namespace engine;

namespace {
// Fixture for the pointer, key and script tests. The input system is built from the engine, so it
// is declared after it and destroyed before it. Screen size is static state shared across tests,
// so it is set on entry and put back on exit; the script test that shrinks the screen relies on
// this.
struct InputTest : ::testing::Test {
  Engine engine;
  InputSystem input{engine};
  void SetUp() override { Screen::setSize(1080, 1920); }
  void TearDown() override { Screen::setSize(1080, 1920); }
  // Injected events are queued, so a test has to step a frame before it can read their effect. One
  // call advances 20 ms.
  void frame() { engine.frame(0.02f); }
};
}  // namespace

TEST_F(InputTest, TouchPhasesAgeOncePerFrame) {
  Input::pointerDown(0, {100, 200});
  EXPECT_EQ(Input::touchCount(), 0) << "injected events wait for the next frame";
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).id, 0);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::touch(0).position, vec2(100, 200));

  // The delta is measured from where the last frame left the finger, not from the last event:
  // (100, 200) to (130, 215) gives (30, 15), while the second move alone would give (20, 10).
  Input::pointerMove(0, {110, 205});
  Input::pointerMove(0, {130, 215});
  frame();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::touch(0).delta, vec2(30, 15)) << "moves within a frame add up";
  EXPECT_TRUE(Input::movedThisFrame());

  frame();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::touch(0).delta, vec2(0, 0));
  EXPECT_FALSE(Input::movedThisFrame());

  // A lifted finger keeps its record for one frame so that callers can see Ended. The count is
  // therefore still 1 after the first frame and drops to 0 after the second.
  Input::pointerUp(0, {130, 215});
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended) << "out of range reads as a default record";
}

TEST_F(InputTest, TapWithinOneFrameIsSeenAsBeganThenEnded) {
  Input::pointerDown(0, {5, 5});
  // The move updates the position at once but must not turn the phase into Moved, or code waiting
  // for Began would miss the press.
  Input::pointerMove(0, {6, 5});
  frame();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began) << "a move in the press frame keeps Began";
  EXPECT_EQ(Input::touch(0).position, vec2(6, 5));
}

TEST_F(InputTest, MouseIsPointerMinusOneAndMirrorsTouchZero) {
  Input::pointerDown(Input::kMouseId, {300, 400});
  frame();
  EXPECT_EQ(Input::touchCount(), 0) << "the mouse is not a touch";
  EXPECT_EQ(Input::mousePosition(), vec2(300, 400));
  EXPECT_TRUE(Input::mouseHeld());
  EXPECT_TRUE(Input::mouseDownThisFrame());
  Input::pointerUp(Input::kMouseId, {300, 400});
  frame();
  EXPECT_FALSE(Input::mouseHeld());
  EXPECT_TRUE(Input::mouseUpThisFrame());

  // Two fingers: the mouse reads the first one that went down.
  Input::pointerDown(3, {10, 20});
  // Finger 3 goes down before finger 1, so finding id 3 at index 0 proves that touches are ordered
  // by press and not by id.
  Input::pointerDown(1, {50, 60});
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::touch(0).id, 3);
  EXPECT_EQ(Input::touch(1).id, 1);
  EXPECT_EQ(Input::mousePosition(), vec2(10, 20));
  EXPECT_TRUE(Input::mouseHeld());
  Input::pointerMove(3, {15, 25});
  frame();
  EXPECT_EQ(Input::mousePosition(), vec2(15, 25));

  // Lifting finger 3 makes finger 1 touch 0.
  Input::pointerUp(3, {15, 25});
  // The first frame still lists finger 3 as Ended; the second drops it and moves finger 1 down to
  // index 0.
  frame();
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).id, 1);
  EXPECT_EQ(Input::mousePosition(), vec2(50, 60));
  Input::pointerUp(1, {50, 60});
  frame();
  frame();
  EXPECT_EQ(Input::mousePosition(), vec2(300, 400)) << "without fingers the mouse reads its own position";
}

TEST_F(InputTest, StrayMovesAndReleasesOfUnknownFingersAreIgnored) {
  // Neither id ever went down, so these events must not create a touch record.
  Input::pointerMove(4, {1, 1});
  Input::pointerUp(5, {1, 1});
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::movedThisFrame());
}

TEST_F(InputTest, DirectionKeysAreHeldUntilReleasedAndOppositeKeysCancel) {
  using D = Input::Direction;
  // Right and Forward count +1 on x and y, Left and Back -1, and the held keys are summed. Back,
  // Right and Forward give x = 1 and y = 1 - 1 = 0.
  struct Case {
    std::vector<D> held;
    vec2 expected;
  } cases[] = {{{}, {0, 0}},
               {{D::Forward}, {0, 1}},
               {{D::Left, D::Forward}, {-1, 1}},
               {{D::Left, D::Right}, {0, 0}},
               {{D::Back, D::Right, D::Forward}, {1, 0}}};
  for (const Case& c : cases) {
    // Key state carries over between cases, so all four are released first. Otherwise Forward from
    // the third case would turn the fourth case's (0, 0) into (0, 1).
    for (D d : {D::Left, D::Right, D::Forward, D::Back}) Input::setDirectionKey(d, false);
    for (D d : c.held) Input::setDirectionKey(d, true);
    // Two frames show that a direction lasts until it is released, unlike pressKey, whose effect
    // is gone after one frame.
    engine.frame(0.016f);
    engine.frame(0.016f);
    EXPECT_EQ(Input::directionKeys(), c.expected) << c.held.size();
  }
  // The last case leaves three keys held and reading (1, 0), so the reset has something to clear.
  Input::reset();
  EXPECT_EQ(Input::directionKeys(), vec2(0.0f)) << "a fresh start holds nothing";
}

TEST_F(InputTest, WindowCoordinatesFlipToBottomLeft) {
  // Only y flips, as height minus y: 1920 - 1900 = 20. x passes through.
  EXPECT_EQ(Input::fromTopLeft({10, 0}, 1920), vec2(10, 1920));
  EXPECT_EQ(Input::fromTopLeft({10, 1900}, 1920), vec2(10, 20));
}

TEST_F(InputTest, KeysLastOneFrame) {
  Input::pressKey(Key::Back);
  EXPECT_FALSE(Input::backPressed());
  frame();
  EXPECT_TRUE(Input::keyDown(Key::Back));
  EXPECT_FALSE(Input::keyDown(Key::Escape));
  EXPECT_TRUE(Input::backPressed());
  frame();
  EXPECT_FALSE(Input::backPressed());
}

TEST_F(InputTest, ScriptParseErrorsNameFileAndLineAndSkipTheLine) {
  struct Case {
    const char* line;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"abc press 1 2", "'abc' is not a time"},
      {"-1 press 1 2", "is not a time"},
      {"0.5", "missing command"},
      {"0.5 jump 1 2", "unknown command 'jump'"},
      {"0.5 press 1", "takes <x> <y> [id]"},
      {"0.5 move 1 2 3 4", "takes <x> <y> [id]"},
      {"0.5 release x 2", "bad position"},
      {"0.5 press 1 2 -7", "bad pointer id"},
      {"0.5 click", "takes one widget path"},
      {"0.5 key f1", "takes escape, back, backspace, enter, space, tab or backtab"},
      {"0.5 text", "takes the text to type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A new capture for each case keeps the warning count at exactly one.
    LogCapture log;
    ScriptPlayer player(engine);
    // The bad line is third in the text. The message must say 3, so comment lines count towards
    // line numbers although they yield no command. The trailing comment on the last line must not
    // spoil its release.
    const std::string text = std::string("# header comment\n0 press 1 2\n") + c.line + "\n1 release 1 2 # trailing\n";
    EXPECT_EQ(player.loadText(text, "demo.txt"), 2) << "the bad line is skipped, the rest kept";
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("demo.txt:3:"), std::string::npos) << log.warnings()[0];
    EXPECT_NE(log.warnings()[0].find(c.fragment), std::string::npos) << log.warnings()[0];
  }
}

TEST_F(InputTest, ScriptMissingFileIsReported) {
  LogCapture log;
  ScriptPlayer player(engine);
  EXPECT_FALSE(player.load("/nonexistent/dir/script.txt"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "/nonexistent/dir/script.txt"));
  frame();
  // A failed load leaves nothing to play, so the player counts as finished instead of holding up
  // whoever waits for it.
  EXPECT_TRUE(player.finished());
}

TEST_F(InputTest, ScriptPlaysAtRealTimeInCanvasUnits) {
  Screen::setSize(540, 960);  // canvas scale 0.5
  ScriptPlayer player(engine);
  // The key line is written after the press but has the earlier time, so the checks below show
  // that commands fire by time and not by file order. At scale 0.5 the press at (100, 200) lands
  // on pixel (50, 100).
  ASSERT_EQ(player.loadText("0.1 press 100 200 2\n0.05 key escape\n0.3 move 300 400 2\n0.3 release 300 400 2\n",
                            "s.txt"),
            4);
  Time::setTimeScale(0.0f);  // script time is real time
  engine.frame(0.04f);
  EXPECT_EQ(player.played(), 0u);
  engine.frame(0.04f);  // t = 0.08: the escape key
  EXPECT_TRUE(Input::keyDown(Key::Escape));
  EXPECT_EQ(Input::touchCount(), 0);
  engine.frame(0.04f);  // t = 0.12: the press
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).id, 2);
  EXPECT_EQ(Input::touch(0).position, vec2(50, 100));
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began) << "script events apply in the frame they fire";
  // Four of these frames reach 0.28 and the fifth passes 0.3, so the Ended record is still there
  // to read. One more frame would drop it.
  engine.run(5, 0.04f);  // t = 0.32: move and release in one frame
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::touch(0).position, vec2(150, 200));
  EXPECT_TRUE(player.finished());
}

TEST_F(InputTest, ScriptClickByPathPressesTheButton) {
  UI ui(engine);
  auto& hud = engine.world().create("HUD");
  hud.addComponent<Canvas>();
  auto& start = engine.world().create("StartButton", &hud);
  start.addComponent<RectNode>(vec2(0.5f), vec2(0), vec2(300, 120));
  start.addComponent<Image>();
  int clicks = 0;
  start.addComponent<Button>([&] { ++clicks; });
  // A full-screen overlay does not matter for a click by name.
  LogCapture log;
  ScriptPlayer player(engine);
  // Both commands are due at time 0, so a single frame plays them. The unknown path only logs a
  // warning with its own line number, and the click before it still counts.
  player.loadText("0 click HUD/StartButton\n0 click HUD/Missing\n", "clicks.txt");
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.contains(LogLevel::Warn, "clicks.txt:2: no widget named 'HUD/Missing'"));
}
