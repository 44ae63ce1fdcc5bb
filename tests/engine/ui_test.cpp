// Interface layout, pointer routing, widgets and drawing on a headless world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "tests/support/alloc_counter.h"
#include "engine/device/rng.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scale.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/prize_wheel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/recycle_list.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "engine/ui/ui_tweens.h"
#include "engine/tween/builders.h"
#include "engine/tween/tween_manager.h"

using namespace engine;

namespace {

// Appends "tag.event" to a log it points to but does not own. Several recorders share one log, so
// the order of events across nodes can be compared as a single list.
struct Recorder : Component, PointerHandler {
  std::string tag;
  std::vector<std::string>* log;
  Recorder(std::string t, std::vector<std::string>& l) : tag(std::move(t)), log(&l) {}
  void onPointerDown(const PointerEvent& e) override { log->push_back(tag + ".down"); }
  void onPointerUp(const PointerEvent& e) override { log->push_back(tag + ".up"); }
  void onDrag(const PointerEvent& e) override { log->push_back(tag + ".drag"); }
  void onPointerClick(const PointerEvent& e) override { log->push_back(tag + ".click"); }
};

// A fresh engine per test, with the input system and UI attached by reference, so engine must stay
// declared before them. log collects what the recorders hear.
struct UiTest : ::testing::Test {
  Engine engine;
  InputSystem input{engine};
  UI ui{engine};
  std::vector<std::string> log;

  void SetUp() override { Screen::setSize(1080, 1920); }
  // The screen size is global, so a test that shrank it to 540 x 960 must not leave it so for
  // tests outside this fixture.
  void TearDown() override { Screen::setSize(1080, 1920); }
  World& w() { return engine.world(); }

  GameObject& canvas(const char* name, int order = 0) {
    auto& c = w().create(name);
    c.addComponent<Canvas>().sortingOrder = order;
    return c;
  }
  // A node whose rect is min..min+size in canvas units (bottom-left anchor and pivot).
  GameObject& box(GameObject& parent, const char* name, vec2 min, vec2 size, bool image = true) {
    auto& o = w().create(name, &parent);
    o.addComponent<RectNode>(vec2(0.0f), min, size, vec2(0.0f));
    if (image) o.addComponent<Image>();
    return o;
  }
  Recorder& rec(GameObject& o) { return o.addComponent<Recorder>(o.name(), log); }
  void tap(vec2 px, int id = -1) {
    Input::pointerDown(id, px);
    Input::pointerUp(id, px);
    engine.frame(0.02f);
  }
};

}  // namespace

TEST(UiLayout, RectFromAnchorsPivotAndSizeTable) {
  const UiRect parent{{100, 200}, {1000, 2000}};
  struct Case {
    const char* name;
    vec2 aMin, aMax, pivot, pos, size;
    UiRect expected;
  };
  // The anchors mark out an area of the parent, sizeDelta is added to that area's size, and the
  // pivot point sits at the same fraction of the area plus the offset. For the top band the width
  // is 1000 + 0 and the height 0 + 150; the top is 2200 - 5 = 2195, so the bottom is 2195 - 150 =
  // 2045.
  const std::vector<Case> cases = {
      {"centre anchor, centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{500, 1150}, {200, 100}}},
      {"centre anchor, offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {200, 100}, {{530, 1110}, {200, 100}}},
      {"bottom-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {{110, 220}, {50, 60}}},
      {"top-right anchor and pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 60}, {{1040, 2120}, {50, 60}}},
      {"pivot top-left at centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}, {{600, 1100}, {200, 100}}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, parent},
      {"stretch inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {{110, 210}, {980, 1980}}},
      {"top band, stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 150}, {{100, 2045}, {1000, 150}}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {{100, 200}, {500, 2000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectNode rn;
    rn.anchorMin = c.aMin;
    rn.anchorMax = c.aMax;
    rn.pivot = c.pivot;
    rn.anchoredPosition = c.pos;
    rn.sizeDelta = c.size;
    const UiRect r = rn.layout(parent);
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, c.expected.size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, c.expected.size.y, 1e-3f);
  }
}

TEST(UiLayout, CanvasScaleKeepsTheReferenceAreaVisible) {
  struct Case {
    int w, h;
    float scale;
    vec2 canvasSize;
  };
  // The factor is the smaller of width / 1080 and height / 1920, and the canvas size is the pixels
  // divided by it. For 1920 x 1080 that is min(1.778, 0.5625), so the width is 1920 / 0.5625 =
  // 3413.333 units while the height stays 1920.
  const std::vector<Case> cases = {
      {1080, 1920, 1.0f, {1080, 1920}},
      {540, 960, 0.5f, {1080, 1920}},
      {1080, 2400, 1.0f, {1080, 2400}},   // tall phone: extra height
      {1440, 1920, 1.0f, {1440, 1920}},   // tablet: extra width
      {1920, 1080, 0.5625f, {3413.333f, 1920}},  // landscape window fits the height
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_NEAR(CanvasScale::factor(c.w, c.h), c.scale, 1e-5f);
    const vec2 s = CanvasScale::canvasSize(c.w, c.h);
    EXPECT_NEAR(s.x, c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(s.y, c.canvasSize.y, 1e-2f);
  }
}

TEST_F(UiTest, NestedRectsFollowParentsAndScreenScale) {
  Screen::setSize(540, 960);  // scale 0.5
  auto& c = canvas("HUD");
  auto& panel = w().create("Panel", &c);
  panel.addComponent<RectNode>().setAnchors({0, 0}, {1, 0.5f}).sizeDelta = vec2(0);  // bottom half
  auto& item = w().create("Item", &panel);
  auto& rn = item.addComponent<RectNode>(vec2(1, 1), vec2(-10, -10), vec2(100, 50), vec2(1, 1));
  EXPECT_EQ(rn.rect(), (UiRect{{970, 900}, {100, 50}}));
  EXPECT_EQ(rn.screenRect(), (UiRect{{485, 450}, {50, 25}}));

  // Scale on the parent's transform scales around its pivot (the centre here).
  panel.transform().setLocalScale(vec3(0.5f));
  EXPECT_EQ(rn.rect(), (UiRect{{970, 900}, {100, 50}})) << "layout ignores transform scale";
  // Panel pivot in canvas units (540, 480); item corner (1070, 950) -> 540 + 265, 480 + 235.
  const UiRect s = rn.screenRect();
  // The outer 0.5 is the screen scale, the inner one the panel's: the left edge is (540 + 215) *
  // 0.5 = 377.5 px.
  EXPECT_NEAR(s.min.x, (540 + (970 - 540) * 0.5f) * 0.5f, 1e-3f);
  EXPECT_NEAR(s.max().y, (480 + (950 - 480) * 0.5f) * 0.5f, 1e-3f);
  EXPECT_NEAR(s.size.x, 100 * 0.5f * 0.5f, 1e-3f);
}

TEST_F(UiTest, TopmostWidgetWinsBySortingOrderThenSiblingsThenChildren) {
  auto& low = canvas("Low", 5);
  auto& high = canvas("High", 1);  // lower order draws first, so Low is on top
  auto& a = box(high, "A", {0, 0}, {500, 500});
  auto& b = box(low, "B", {0, 0}, {200, 200});
  auto& c1 = box(low, "C1", {300, 300}, {300, 300});
  auto& c2 = box(low, "C2", {400, 400}, {300, 300});
  auto& child = box(c1, "Child", {10, 10}, {20, 20});  // relative to C1: 310..330
  // handlerAt() answers with a node that handles pointer events, and an image alone does not;
  // hence a recorder on each node.
  for (GameObject* o : {&a, &b, &c1, &c2, &child}) rec(*o);

  struct Case {
    vec2 px;
    GameObject* expected;
  };
  const std::vector<Case> cases = {
      {{100, 100}, &b},       // higher sorting order wins over A
      {{450, 100}, &a},       // only A there
      {{450, 450}, &c2},      // later sibling over earlier
      {{350, 350}, &c1},
      {{320, 320}, &child},   // child over parent
      {{900, 900}, nullptr},  // nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px.x << "," << c.px.y);
    EXPECT_EQ(ui.events().handlerAt(c.px), c.expected);
  }
}

TEST_F(UiTest, ReleaseGoesToThePressedWidgetAndClicksOnlyOverIt) {
  auto& c = canvas("HUD");
  auto& a = box(c, "A", {0, 0}, {100, 100});
  auto& b = box(c, "B", {200, 0}, {100, 100});
  rec(a);
  rec(b);

  // Press on A, drag over to B, release there: A gets the release, nobody clicks.
  Input::pointerDown(0, {50, 50});
  engine.frame(0.02f);
  EXPECT_EQ(ui.events().pressed(0), &a);
  // The press captured the pointer for A, so the move over B is still reported to A as a drag.
  Input::pointerMove(0, {250, 50});
  engine.frame(0.02f);
  Input::pointerUp(0, {250, 50});
  engine.frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.drag", "A.up"}));
  EXPECT_EQ(ui.events().pressed(0), nullptr);

  // Press and release on B (even after wandering off and back): a click.
  log.clear();
  // Four events wait for one frame and are delivered in order; the two moves give two drags and
  // are not merged. The click depends on where the release lands, not on the path to it.
  Input::pointerDown(-1, {250, 50});
  Input::pointerMove(-1, {600, 600});
  Input::pointerMove(-1, {260, 60});
  Input::pointerUp(-1, {260, 60});
  engine.frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"B.down", "B.drag", "B.drag", "B.up", "B.click"}));

  // Press on empty space and release over A: nothing at all.
  log.clear();
  // The target is chosen at the press. With none there, the release finds no one to report to,
  // even over A.
  Input::pointerDown(1, {700, 700});
  Input::pointerUp(1, {50, 50});
  engine.frame(0.02f);
  EXPECT_TRUE(log.empty());
}

TEST_F(UiTest, PointerCoordinatesAreBottomLeft) {
  auto& c = canvas("HUD");
  auto& bottom = box(c, "Bottom", {0, 0}, {1080, 100});
  rec(bottom);
  tap({500, 10});  // 10 px above the bottom edge
  EXPECT_EQ(log, (std::vector<std::string>{"Bottom.down", "Bottom.up", "Bottom.click"}));
  log.clear();
  // Flipping y gives 1920 - 10 = 1910, far above the node's 0..100.
  tap(Input::fromTopLeft({500, 10}, Screen::height()));  // 10 px below the top edge
  EXPECT_TRUE(log.empty());
}

TEST_F(UiTest, EventsBubbleFromLabelsToTheButtonAndBlockersSwallow) {
  auto& c = canvas("HUD");
  auto& button = box(c, "Play", {100, 100}, {400, 200});
  int clicks = 0;
  button.addComponent<Button>([&] { ++clicks; });
  // The icon spans 110..160, so the taps at (120, 120) hit it first; having no handler, it passes
  // the press up to its parent.
  auto& icon = box(button, "Icon", {10, 10}, {50, 50});  // an image child without handlers
  (void)icon;
  tap({120, 120});
  EXPECT_EQ(clicks, 1) << "a press on the icon reaches the button above it";

  // Later siblings lie on top. The blocker is hit and neither it nor its canvas handles the press,
  // which does not fall through to the button beneath.
  auto& blocker = box(c, "Blocker", {0, 0}, {1080, 1920});
  tap({120, 120});
  EXPECT_EQ(clicks, 1) << "a full-screen image over the button swallows the tap";
  EXPECT_TRUE(ui.events().overUi({120, 120}));
  blocker.getComponent<Image>()->raycastTarget = false;
  tap({120, 120});
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, CanvasGroupsGateThePointer) {
  auto& c = canvas("HUD");
  auto& under = box(c, "Under", {0, 0}, {500, 500});
  rec(under);
  auto& popup = box(c, "Popup", {0, 0}, {500, 500}, false);
  auto& group = popup.addComponent<CanvasGroup>();
  auto& ok = box(popup, "Ok", {100, 100}, {100, 100});
  int clicks = 0;
  auto& okButton = ok.addComponent<Button>([&] { ++clicks; });

  tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());

  group.blocksRaycasts = false;  // the popup lets the pointer through
  tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Under.down", "Under.up", "Under.click"}));

  log.clear();
  group.blocksRaycasts = true;
  group.interactable = false;  // still covers what is below, but takes nothing
  tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());
  // A click by path respects the group as well: it returns false and the warning names the node.
  // The capture has to exist before the call to see it.
  LogCapture capture;
  EXPECT_FALSE(ui.click("HUD/Popup/Ok"));
  EXPECT_TRUE(capture.contains(LogLevel::Warn, "'Ok'"));

  group.interactable = true;
  okButton.interactable = false;
  tap({150, 150});
  EXPECT_EQ(clicks, 1) << "a non-interactable button ignores taps";
  okButton.click();
  EXPECT_EQ(clicks, 2) << "click() from code still runs the listeners";
}

TEST_F(UiTest, ButtonPressScalesAndRestores) {
  auto& c = canvas("HUD");
  auto& b = box(c, "B", {0, 0}, {100, 100});
  // A starting scale other than 1 shows that the press multiplies it, 2 * 0.5 = 1, and that the
  // release brings back 2 and not a plain 1.
  b.transform().setLocalScale(vec3(2.0f));
  auto& button = b.addComponent<Button>();
  button.pressedScale = 0.5f;
  Input::pointerDown(0, {10, 10});
  engine.frame(0.02f);
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(b.transform().localScale(), vec3(1.0f));
  Input::pointerUp(0, {10, 10});
  engine.frame(0.02f);
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(b.transform().localScale(), vec3(2.0f));
  EXPECT_EQ(button.clickCount(), 1);
}

TEST(UiSignal, AddRemoveReplaceAllAndChangesDuringInvoke) {
  Signal<int> s;
  std::vector<std::string> got;
  const int a = s.add([&](int v) { got.push_back("a" + std::to_string(v)); });
  // b exists before add() because the listener captures it by reference, and its id is known only
  // once add() returns.
  int b = 0;
  b = s.add([&](int v) {
    got.push_back("b" + std::to_string(v));
    // The listener still uses its captures after removing itself, so the signal must keep the
    // callable alive until it returns.
    s.remove(b);  // removes itself while running
    s.add([&](int w) { got.push_back("late" + std::to_string(w)); });
  });
  s.invoke(1);
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1"})) << "added during invoke waits for the next one";
  got.clear();
  s.invoke(2);
  EXPECT_EQ(got, (std::vector<std::string>{"a2", "late2"}));
  EXPECT_TRUE(s.remove(a));
  EXPECT_FALSE(s.remove(a));
  s.replaceAll([&](int v) { got.push_back("only" + std::to_string(v)); });
  got.clear();
  s.invoke(3);
  EXPECT_EQ(got, (std::vector<std::string>{"only3"}));
  EXPECT_EQ(s.size(), 1u);
}

TEST_F(UiTest, FindButtonByPath) {
  auto& root = w().create("Scene");
  auto& hud = w().create("HUD", &root);  // canvas not at the root
  hud.addComponent<Canvas>();
  auto& start = box(hud, "Start", {0, 0}, {10, 10});
  auto& button = start.addComponent<Button>();
  EXPECT_EQ(ui.findButton("Scene/HUD/Start"), &button);
  EXPECT_EQ(ui.findButton("HUD/Start"), &button) << "paths may start at a canvas";
  EXPECT_EQ(ui.findButton("HUD/Nope"), nullptr);
}

TEST_F(UiTest, PrizeWheelPicksProportionallyToChanceAndDeterministically) {
  auto& o = w().create("Wheel");
  auto& wheel = o.addComponent<PrizeWheel>();
  // The last number is the chance, used as a weight: the sum is 10, so the shares expected below
  // are 0.1, 0.3, 0 and 0.6.
  wheel.pieces = {{{}, 0, "coins", 100, 1.0f}, {{}, 1, "gem", 1, 3.0f}, {{}, 2, "none", 0, 0.0f}, {{}, 3, "pet", 1, 6.0f}};
  Rng::gameplay().seed(1234);
  std::vector<int> first;
  int counts[4] = {};
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const int k = wheel.pick();
    ASSERT_GE(k, 0);
    ++counts[k];
    if (i < 50) first.push_back(k);
  }
  EXPECT_EQ(counts[2], 0) << "a zero chance is never drawn";
  // With 20000 draws the standard deviation is at most about 0.0035, so a margin of 0.015 is over
  // four of them. The fixed seed makes the counts repeat from run to run.
  EXPECT_NEAR(counts[0] / double(kDraws), 0.1, 0.015);
  EXPECT_NEAR(counts[1] / double(kDraws), 0.3, 0.015);
  EXPECT_NEAR(counts[3] / double(kDraws), 0.6, 0.015);

  // Reseeding the shared gameplay generator must replay the draws, which holds only if pick()
  // takes its randomness from there.
  Rng::gameplay().seed(1234);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(wheel.pick(), first[i]) << "draw " << i;
}

TEST_F(UiTest, PrizeWheelSpinLandsOnThePickedPieceAndReportsIt) {
  auto& o = w().create("Wheel");
  auto& wheel = o.addComponent<PrizeWheel>();
  for (int i = 0; i < 8; ++i) wheel.pieces.push_back({{}, i, "p" + std::to_string(i), i * 10, 1.0f});
  wheel.spinDuration = 1.0f;
  std::vector<std::string> events;
  wheel.onSpinStart.add([&] { events.push_back("start"); });
  wheel.onSpinEnd.add([&](const PrizeWheel::Piece& p) { events.push_back("end " + p.label); });
  Rng::gameplay().seed(99);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    events.clear();
    ASSERT_TRUE(wheel.spin());
    EXPECT_FALSE(wheel.spin()) << "no second spin while turning";
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    // 25 frames are 0.5 s, the middle of a 1 s spin; 30 more make 1.1 s, past its end.
    engine.run(25, 0.02f);
    EXPECT_TRUE(wheel.spinning());
    engine.run(30, 0.02f);
    EXPECT_FALSE(wheel.spinning());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "end p" + std::to_string(wheel.result()));
    EXPECT_EQ(wheel.pieceUnderPointer(), wheel.result());
    // The node turns against the wheel's angle: at 90 degrees z is 270. fmod folds the 360 that
    // angle 0 would give back to 0.
    EXPECT_NEAR(o.transform().localEulerAngles().z, std::fmod(360.0f - wheel.angle(), 360.0f), 0.01f);
  }
}

TEST_F(UiTest, PrizeWheelWithoutChancesRefusesToSpin) {
  auto& wheel = w().create("Wheel").addComponent<PrizeWheel>();
  wheel.pieces = {{{}, 0, "a", 1, 0.0f}};
  LogCapture log;
  EXPECT_FALSE(wheel.spin());
  EXPECT_TRUE(log.contains(LogLevel::Warn, "'Wheel'"));
}

namespace {
// Hands the list row numbers and notes each refill as a cell and index pair, so a test can tell
// which cells were filled again and with what. n can change between reloads; setCell() needs a
// Text on the cell, which the factory must add.
struct NumberSource : RecycleList::Source {
  int n = 100;
  std::vector<std::pair<GameObject*, int>> calls;
  int count() override { return n; }
  void setCell(GameObject& cell, int index) override {
    calls.push_back({&cell, index});
    cell.getComponent<Text>()->setText(std::to_string(index));
  }
};
}  // namespace

TEST_F(UiTest, RecycleListReusesAFewCellsWhileScrolling) {
  auto& c = canvas("HUD");
  auto& listObj = box(c, "List", {0, 0}, {600, 1000});
  auto& list = listObj.addComponent<RecycleList>();
  // The row height must be set before init(), which works out the number of cells and builds them
  // at once.
  list.cellSize = 200;
  NumberSource src;
  int built = 0;
  list.init(src, [&](World& world, GameObject* parent) -> GameObject& {
    ++built;
    auto& cell = world.create("Cell", parent);
    cell.addComponent<RectNode>();
    cell.addComponent<Text>();
    return cell;
  });
  ASSERT_EQ(built, 6) << "five rows fit, plus one";
  std::vector<GameObject*> pool(list.cells().begin(), list.cells().end());
  // Cells are recycled out of row order and unused ones are switched off, so the indexes of active
  // cells are collected and sorted.
  auto shown = [&] {
    std::vector<int> v;
    for (GameObject* cell : list.cells())
      if (cell->activeSelf()) v.push_back(list.indexOf(*cell));
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Row 0 sits at the top of the list rect.
  GameObject* row0 = src.calls[0].first;
  EXPECT_EQ(row0->getComponent<RectNode>()->rect(), (UiRect{{0, 800}, {600, 200}}));

  src.calls.clear();
  // The view covers 450..1450 of the content, cutting row 2 (400..600) at the top and row 7
  // (1400..1600) at the bottom. Rows 2 to 5 keep their cells; those of 0 and 1 become 6 and 7.
  list.scrollTo(450);  // rows 2..7 in view
  EXPECT_EQ(shown(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  ASSERT_EQ(src.calls.size(), 2u) << "only the two cells that left the view are refilled";
  EXPECT_EQ(src.calls[0].second, 6);
  EXPECT_EQ(src.calls[1].second, 7);
  EXPECT_EQ(list.indexOf(*src.calls[0].first), 6);
  // A row's top is the list's top plus the offset less the rows before it: 1000 + 450 - 1200 =
  // 250.
  EXPECT_NEAR(src.calls[0].first->getComponent<RectNode>()->rect().max().y, 1000 + 450 - 6 * 200, 1e-3f);

  // An offset past the end is clamped to content less view: 20000 - 1000 = 19000.
  list.scrollTo(1e9f);
  EXPECT_FLOAT_EQ(list.scrollOffset(), 100 * 200 - 1000);
  EXPECT_EQ(shown().back(), 99);
  EXPECT_EQ(built, 6);
  EXPECT_EQ(std::vector<GameObject*>(list.cells().begin(), list.cells().end()), pool) << "the same cells, reused";

  // Dragging scrolls only while enabled; dragging down (negative y) goes back up the list.
  list.scrollTo(0);
  Input::pointerDown(0, {300, 500});
  Input::pointerMove(0, {300, 700});
  engine.frame(0.02f);
  EXPECT_FLOAT_EQ(list.scrollOffset(), 200);
  // Scrolling is switched off with the pointer still held, so the rest of a drag already under way
  // is ignored too.
  list.setScrollEnabled(false);
  Input::pointerMove(0, {300, 900});
  Input::pointerUp(0, {300, 900});
  engine.frame(0.02f);
  EXPECT_FLOAT_EQ(list.scrollOffset(), 200);

  // Three rows take 600 of the 1000 units, so the largest offset is 0 and reload() must pull the
  // scroll back there. The spare cells are switched off, not refilled, hence three calls.
  src.n = 3;
  src.calls.clear();
  list.reload();
  EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(src.calls.size(), 3u);
  EXPECT_FLOAT_EQ(list.scrollOffset(), 0);
}

TEST_F(UiTest, JoystickDirectionFromDragAndSwitchOff) {
  Screen::setSize(540, 960);  // radius 100 canvas units = 50 px
  auto& c = canvas("HUD");
  auto& area = box(c, "Stick", {0, 0}, {1080, 1000});
  area.getComponent<Image>()->color.a = 0.0f;  // invisible touch area still catches the pointer
  auto& stick = area.addComponent<Joystick>();
  stick.radius = 100;
  EXPECT_FALSE(stick.touched());
  Input::pointerDown(0, {200, 200});
  // 25 px are 50 canvas units at scale 0.5, half the radius. The later move of 100 px is 200
  // units, twice the radius, and is cut to length 1.
  Input::pointerMove(0, {225, 200});
  engine.frame(0.02f);
  EXPECT_TRUE(stick.touched());
  EXPECT_NEAR(stick.direction().x, 0.5f, 1e-5f);
  Input::pointerMove(0, {200, 100});
  engine.frame(0.02f);
  EXPECT_NEAR(stick.direction().y, -1.0f, 1e-5f) << "clamped to length 1";
  // Disabling drops the touch at once. The pointer is released while the stick is off, and
  // enabling it again must not bring the old touch back.
  stick.setEnabled(false);
  EXPECT_FALSE(stick.touched());
  EXPECT_EQ(stick.direction(), vec2(0.0f));
  Input::pointerUp(0, {200, 100});
  engine.frame(0.02f);
  stick.setEnabled(true);
  EXPECT_FALSE(stick.touched());
  stick.simulate({0, 3});
  EXPECT_EQ(stick.direction(), vec2(0, 1));
}

TEST_F(UiTest, ProgressBarImmediateOrAnimated) {
  auto& c = canvas("HUD");
  auto& fill = box(c, "Fill", {0, 0}, {100, 10});
  auto& img = *fill.getComponent<Image>();
  img.fill = FillMethod::Horizontal;
  auto& bar = fill.addComponent<ProgressBar>(img);
  bar.setValue(0.7f);
  EXPECT_FLOAT_EQ(img.fillAmount, 0.7f);
  bar.setValue(5.0f);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  bar.animated = true;
  bar.speed = 0.5f;
  bar.setValue(0.0f);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  engine.run(50, 0.02f);  // 1 s at 0.5 per second
  EXPECT_NEAR(bar.value(), 0.5f, 1e-4f);
  EXPECT_NEAR(img.fillAmount, 0.5f, 1e-4f);
  // Two more seconds could cover 1.0, twice what is left; the bar has to stop at its target and
  // not run below it.
  engine.run(100, 0.02f);
  EXPECT_FLOAT_EQ(bar.value(), 0.0f);
  bar.setValueImmediate(0.25f);
  EXPECT_FLOAT_EQ(img.fillAmount, 0.25f);
}

TEST(UiInputField, IntegerParsing) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // Outer spaces and one sign are accepted. Inner spaces, letters and a second sign are refused
  // whole, with no partial number, and 99999999999 gives nothing because it does not fit an int.
  const std::vector<Case> cases = {{"42", 42}, {" -7 ", -7}, {"+3", 3}, {"", std::nullopt}, {"12a", std::nullopt},
                                   {"1 2", std::nullopt}, {"+-1", std::nullopt}, {"99999999999", std::nullopt}};
  InputField f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    f.setText(c.text);
    EXPECT_EQ(f.intValue(), c.value);
  }
  EXPECT_EQ(f.intValueOr(-1), -1);
}

TEST_F(UiTest, DrawEmitsPixelsInCanvasOrderWithGroupAlpha) {
  Screen::setSize(540, 960);
  auto& top = canvas("Top", 10);
  auto& bottom = canvas("Bottom", 0);
  auto& panel = box(top, "Panel", {100, 200}, {400, 300});
  panel.getComponent<Image>()->color = Color(1, 0, 0, 0.8f);
  panel.getComponent<Image>()->cornerRadius = 20;
  panel.addComponent<CanvasGroup>(0.5f);
  auto& label = w().create("Label", &panel);
  label.addComponent<RectNode>().stretch();
  auto& text = label.addComponent<Text>("<color=orange>关卡</color> 3", 40.0f);
  text.align = TextAlign::Left;
  auto& back = box(bottom, "Back", {0, 0}, {1080, 1920});
  back.getComponent<Image>()->color = Color(0, 0, 1, 1);
  auto& hidden = box(bottom, "Hidden", {0, 0}, {10, 10});
  hidden.getComponent<Image>()->color.a = 0.0f;
  auto& gauge = box(bottom, "Gauge", {0, 0}, {200, 100});
  gauge.getComponent<Image>()->fill = FillMethod::Vertical;
  gauge.getComponent<Image>()->fillAmount = 0.25f;

  DrawList list;
  ui.draw(list);
  ASSERT_EQ(list.ui.size(), 4u);
  ASSERT_EQ(list.quads.size(), 3u);
  // Bottom canvas first: the backdrop, then the gauge (the transparent one is skipped).
  EXPECT_EQ(list.quads[0].rect, vec4(0, 0, 540, 960));
  // The gauge is 100 x 50 px; a vertical fill of 0.25 shortens the rect itself from the top, to 50
  // * 0.25 = 12.5.
  EXPECT_EQ(list.quads[1].rect, vec4(0, 0, 100, 12.5f));
  const UiQuad& p = list.quads[2];
  EXPECT_EQ(p.rect, vec4(50, 100, 200, 150));
  EXPECT_FLOAT_EQ(p.cornerRadius, 10.0f);
  // The image's 0.8 times the group's 0.5; the label inside the group is faded by the same 0.5
  // below.
  EXPECT_FLOAT_EQ(p.color.a, 0.4f);
  EXPECT_EQ(list.ui[3].kind, UiCommand::Kind::Text);
  const UiText& t = list.texts[0];
  EXPECT_EQ(list.text(t), "<color=orange>关卡</color> 3");
  // Left-aligned text is placed at the middle of the rect's left edge: y is 100 + 150 / 2 = 175.
  EXPECT_EQ(t.position, vec2(50, 175));
  EXPECT_FLOAT_EQ(t.pixelSize, 20.0f);
  EXPECT_FLOAT_EQ(t.color.a, 0.5f);

  panel.getComponent<CanvasGroup>()->alpha = 0.0f;
  list.clear();
  ui.draw(list);
  EXPECT_EQ(list.ui.size(), 2u) << "a fully faded group draws nothing";
  bottom.setActive(false);
  list.clear();
  ui.draw(list);
  EXPECT_EQ(list.ui.size(), 0u);
}

TEST_F(UiTest, WorldCanvasProjectsThroughItsProjector) {
  auto& panelObj = w().create("Badge");
  auto& cv = panelObj.addComponent<Canvas>();
  cv.mode = Canvas::Mode::World;
  cv.worldSize = {200, 100};
  cv.unitScale = 0.01f;  // 2 x 1 world units
  panelObj.transform().setPosition({10, 5, 0});
  // A camera stand-in: 100 px per world unit, origin at (500, 500).
  cv.projector = [](vec3 wp, vec2& px) {
    px = vec2(500, 500) + vec2(wp.x, wp.y) * 100.0f;
    return true;
  };
  auto& b = box(panelObj, "Hit", {0, 0}, {100, 100});
  rec(b);
  // The canvas is centred on its transform: its bottom-left is (10 - 1, 5 - 0.5) = (9, 4.5) in the
  // world, which projects to (500 + 900, 500 + 450). 100 units are 1 world unit, so 100 px.
  EXPECT_EQ(b.getComponent<RectNode>()->screenRect(), (UiRect{{1400, 950}, {100, 100}}));
  // worldPosition() gives the middle of the rect in x, 9 + 0.5, although the pivot is its corner.
  EXPECT_NEAR(b.getComponent<RectNode>()->worldPosition().x, 9.5f, 1e-4f);
  tap({1450, 1000});
  EXPECT_EQ(log, (std::vector<std::string>{"Hit.down", "Hit.up", "Hit.click"}));
}

TEST_F(UiTest, WidgetTweensReachTheirEndsAndDieWithTheWidget) {
  TweenManager tweens(engine);
  auto& c = canvas("HUD");
  auto& panel = box(c, "Panel", {0, 0}, {100, 100});
  auto& rn = *panel.getComponent<RectNode>();
  auto& img = *panel.getComponent<Image>();
  auto& group = panel.addComponent<CanvasGroup>();
  img.fillAmount = 0.0f;
  auto& side = *box(c, "Side", {0, 0}, {10, 10}).getComponent<RectNode>();
  side.anchoredPosition = {0, 77};
  tw::anchorPos(rn, {0, -250}, 0.8f).ease(Ease::OutBounce);
  tw::anchorPosAxis(side, 0, 40.0f, 0.4f);  // x only
  tw::fade(group, 0.25f, 0.5f);
  tw::fade(img, 0.5f, 0.5f);
  tw::fill(img, 1.0f, 0.2f).ease(Ease::OutBack);
  // 20 frames are 0.4 s, just enough for the side tween; with 25 more the total is 0.9 s, past the
  // longest of 0.8 s.
  engine.run(20, 0.02f);
  EXPECT_NEAR(side.anchoredPosition.x, 40.0f, 1e-4f);
  EXPECT_FLOAT_EQ(side.anchoredPosition.y, 77.0f) << "the other axis is left alone";
  engine.run(25, 0.02f);
  EXPECT_NEAR(rn.anchoredPosition.y, -250.0f, 1e-3f);
  EXPECT_FLOAT_EQ(group.alpha, 0.25f);
  EXPECT_FLOAT_EQ(img.color.a, 0.5f);
  EXPECT_FLOAT_EQ(img.fillAmount, 1.0f);

  int completed = 0;
  tw::fade(group, 1.0f, 1.0f).onComplete([&] { ++completed; });
  tw::anchorPos(rn, {500, 500}, 1.0f);
  engine.run(5, 0.02f);
  // killTarget() stops the fade without completing it, so the counter stays 0. The position tween
  // on the same node has another target, rn, and is left running for the destroy to deal with.
  EXPECT_EQ(tw::killTarget(&group), 1) << "found by the widget";
  w().destroy(panel);
  engine.run(60, 0.02f);  // the position tween must not touch the destroyed node
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(UiTest, RoutingAndDrawingAllocateNothingAfterWarmUp) {
  auto& c = canvas("HUD");
  auto& panel = box(c, "Panel", {0, 0}, {1080, 600});
  panel.addComponent<CanvasGroup>(0.9f);
  auto& b = box(panel, "Button", {100, 100}, {300, 150});
  int clicks = 0;
  b.addComponent<Button>([&] { ++clicks; });
  auto& label = w().create("Label", &b);
  label.addComponent<RectNode>().stretch();
  label.addComponent<Text>("Play <sprite=1>");
  DrawList list;
  // Room is reserved ahead so that a growing list is not counted as an allocation of the drawing.
  list.reserve(64, 64, 4096);
  auto oneFrame = [&] {
    Input::pointerDown(0, {150, 150});
    Input::pointerMove(0, {160, 150});
    Input::pointerUp(0, {160, 150});
    engine.frame(0.02f);
    list.clear();
    ui.draw(list);
  };
  // The first frames may still allocate while buffers reach their working size; counting starts
  // after them, and the same frame must then need nothing new.
  for (int i = 0; i < 3; ++i) oneFrame();
  const auto before = alloc_counter::count();
  for (int i = 0; i < 10; ++i) oneFrame();
  EXPECT_EQ(alloc_counter::count(), before);
  // 3 warm-up frames plus 10 counted ones, one click each: the frames without allocations did
  // route the pointer.
  EXPECT_EQ(clicks, 13);
}
