/*
 * Checks turned quads, clipping and text entry by following interface nodes from input to drawing.
 * A test builds nodes under a Canvas, feeds taps and text to the static Input calls, and lets
 * engine.frame() hand them to the widgets. Drawing goes the other way, from the nodes into a
 * DrawList whose quads and clips are read back. The screen is pinned to 1080 x 1920, so expected
 * numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/app/engine.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/script_player.h"
#include "engine/render/draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/recycle_list.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_service.h"

using namespace engine;

namespace {
// The engine is declared first because the input system and the UI are built from a reference to
// it; members are destroyed in reverse, so it also outlives them.
struct UiClipRotateTest : ::testing::Test {
  Engine engine;
  InputSystem input{engine};
  UI ui{engine};
  DrawList list;
  void SetUp() override { Screen::setSize(1080, 1920); }  // canvas units = pixels
  World& w() { return engine.world(); }
  GameObject& canvas() {
    auto& c = w().create("HUD");
    c.addComponent<Canvas>();
    return c;
  }
  // A node with its pivot at `pivot` (canvas units from the parent's bottom-left).
  GameObject& node(GameObject& parent, const char* name, vec2 pivotAt, vec2 size, vec2 pivot = vec2(0.5f)) {
    auto& o = w().create(name, &parent);
    // The zero anchor makes pivotAt an offset from the parent's corner. With the default pivot it
    // is the centre: {900, 1500} and size 100 cover x 850..950, y 1450..1550.
    o.addComponent<RectNode>(vec2(0.0f), pivotAt, size, pivot);
    o.addComponent<Image>();
    return o;
  }
  void draw() {
    list.clear();
    drawInterface(list);
  }
  void tap(vec2 px) {
    // Press and release both go in before the frame, so a single frame delivers a whole click.
    Input::pointerDown(-1, px);
    Input::pointerUp(-1, px);
    engine.frame(0.02f);
  }
};

// The rect (left, bottom, width, height) stays unturned beside the rotation, so the centre is what
// shows where a turned quad lies.
vec2 centreOf(const UiQuad& q) { return vec2(q.rect.x + 0.5f * q.rect.z, q.rect.y + 0.5f * q.rect.w); }
}  // namespace

TEST_F(UiClipRotateTest, ZRotationTurnsTheQuadAndItsChildrenAboutThePivot) {
  auto& c = canvas();
  // A 200 x 40 bar pivoted at its left end (500, 500), turned 90 degrees counter-clockwise.
  auto& bar = node(c, "Bar", {500, 500}, {200, 40}, {0.0f, 0.5f});
  bar.transform().setLocalEulerAngles(vec3(0, 0, 90));
  // A child square at the bar's right end.
  auto& tip = w().create("Tip", &bar);
  tip.addComponent<RectNode>(vec2(1.0f, 0.5f), vec2(0.0f), vec2(20, 20));
  tip.addComponent<Image>();
  draw();
  ASSERT_EQ(list.quads.size(), 2u);
  const float quarter = glm::half_pi<float>();
  const struct {
    std::size_t quad;
    vec2 centre, size;
    float rotation;
  } cases[] = {{0, {500, 600}, {200, 40}, quarter}, {1, {500, 700}, {20, 20}, quarter}};
  // Unturned, the bar's centre is (600, 500), 100 right of the pivot; the quarter turn puts it 100
  // above, at (500, 600). The tip goes from (700, 500) to (500, 700) the same way. Sizes stay as
  // laid out.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.quad);
    const UiQuad& q = list.quads[k.quad];
    EXPECT_NEAR(centreOf(q).x, k.centre.x, 1e-3f);
    EXPECT_NEAR(centreOf(q).y, k.centre.y, 1e-3f);
    EXPECT_NEAR(q.rect.z, k.size.x, 1e-3f);
    EXPECT_NEAR(q.rect.w, k.size.y, 1e-3f);
    EXPECT_NEAR(q.rotation, k.rotation, 1e-5f);
  }
  // Bounds and hit testing follow the turned bar, not where it would lie unturned.
  const UiRect r = bar.getComponent<RectNode>()->screenRect();
  EXPECT_NEAR(r.min.x, 480.0f, 1e-3f);
  EXPECT_NEAR(r.size.y, 200.0f, 1e-3f);
  EXPECT_EQ(ui.events().raycast({500, 650}).object, &bar);
  EXPECT_EQ(ui.events().raycast({650, 500}).object, nullptr);
}

namespace {
struct Rows : RecycleList::Source {
  int count() override { return 20; }
  void setCell(GameObject&, int) override {}
};
}  // namespace

TEST_F(UiClipRotateTest, RecycleListClipsItsCellsAndThePointerOutsideIt) {
  auto& c = canvas();
  node(c, "Outside", {900, 1500}, {100, 100});
  auto& listObj = w().create("List", &c);
  listObj.addComponent<RectNode>(vec2(0.0f), vec2(100, 100), vec2(400, 500), vec2(0.0f));
  listObj.addComponent<Image>(Color(1.0f, 1.0f, 1.0f, 0.0f));
  auto& list = listObj.addComponent<RecycleList>();
  list.cellSize = 200;
  Rows rows;
  int clicks = 0;
  list.init(rows, [&](World& world, GameObject* parent) -> GameObject& {
    auto& cell = world.create("Cell", parent);
    cell.addComponent<RectNode>();
    cell.addComponent<Image>();
    cell.addComponent<Button>([&] { ++clicks; });
    return cell;
  });
  EXPECT_NE(listObj.getComponent<RectMask>(), nullptr);
  list.scrollTo(100);  // row 0 pokes 100 units above the list's top edge (y 600)
  draw();
  // The 500 unit view takes three rows of 200, rounded up, plus one spare.
  ASSERT_EQ(list.cells().size(), 4u);
  std::size_t clipped = 0;
  for (const UiCommand& cmd : this->list.ui) {
    UiClip clip;
    const bool has = this->list.clipOf(cmd, clip);
    if (cmd.kind == UiCommand::Kind::Quad && this->list.quads[cmd.index].rect == vec4(850, 1450, 100, 100)) {
      EXPECT_FALSE(has) << "a node outside the list is not clipped";
      continue;
    }
    ASSERT_TRUE(has);
    EXPECT_EQ(clip, UiClip(100, 100, 400, 500));
    ++clipped;
  }
  EXPECT_EQ(clipped, list.cells().size()) << "every cell (the list's own image is transparent)";
  // Row 0 spans y 500..700: a press at y 650 is above the list and reaches nothing.
  tap({300, 650});
  EXPECT_EQ(clicks, 0);
  tap({300, 550});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiClipRotateTest, FocusedFieldTakesTypedTextWithinItsRules) {
  auto& c = canvas();
  auto& fieldObj = node(c, "Level", {540, 960}, {400, 100});
  auto& field = fieldObj.addComponent<InputField>();
  field.characterLimit = 4;
  field.contentType = InputField::ContentType::Integer;
  std::vector<std::string> submitted;
  field.onSubmit.add([&](std::string_view s) { submitted.emplace_back(s); });
  node(c, "Elsewhere", {100, 100}, {100, 100});

  // Text typed with no focus is dropped, not saved up: the first step below starts from an empty
  // field.
  Input::typeText("7");
  engine.frame(0.02f);
  EXPECT_EQ(field.text(), "") << "not focused yet";
  EXPECT_FALSE(Input::textInputWanted());

  tap({540, 960});
  EXPECT_TRUE(field.focused());
  EXPECT_TRUE(Input::textInputWanted()) << "the platform keyboard is asked for";
  // Each step starts from the last one's text. In "3-45" the 3 fits, the minus is refused away
  // from the start, and 4 and 5 exceed the limit of four, in which the sign counts.
  const struct {
    const char* typed;
    int erases;
    const char* expected;
  } steps[] = {{"-1a2", 0, "-12"}, {"3-45", 0, "-123"}, {"", 2, "-1"}, {"9", 0, "-19"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.typed);
    Input::typeText(s.typed);
    for (int i = 0; i < s.erases; ++i) Input::eraseText();
    engine.frame(0.02f);
    EXPECT_EQ(field.text(), s.expected);
  }
  // "-19" leaves room for one more character, so it is the lost focus and not the limit that drops
  // the 5.
  Input::submitText();
  Input::typeText("5");  // after Enter the field no longer listens
  engine.frame(0.02f);
  EXPECT_EQ(submitted, std::vector<std::string>{"-19"});
  EXPECT_FALSE(field.focused());
  EXPECT_FALSE(Input::textInputWanted());
  EXPECT_EQ(field.text(), "-19");

  tap({540, 960});
  EXPECT_TRUE(field.focused());
  tap({100, 100});
  EXPECT_FALSE(field.focused()) << "a press elsewhere unfocuses";
}

TEST_F(UiClipRotateTest, ScriptTypesIntoTheClickedFieldAndLimitsCountCharacters) {
  auto& c = canvas();
  auto& fieldObj = node(c, "Name", {540, 960}, {400, 100});
  auto& field = fieldObj.addComponent<InputField>();
  field.characterLimit = 5;
  ScriptPlayer player(engine);
  // The limit keeps 宠, 物, the space, g and o, and backspace takes the o. Counting bytes would cut
  // earlier, as each Chinese character here takes three in UTF-8.
  ASSERT_EQ(player.loadText("0 click HUD/Name\n0 text 宠物 go on\n0 key backspace\n", "typing.txt"), 3);
  engine.frame(0.02f);
  EXPECT_EQ(field.text(), "宠物 g") << "five characters kept (spaces inside the line too), then one erased";
}
