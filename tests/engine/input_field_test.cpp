// The text field's label and caret: the caret blinks on unscaled time only while the
// field is focused and sits after the measured end of the label; typed markup shows as
// typed; the placeholder shows only while the field is empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/rich_text.h"
#include "engine/storage/assets_dir.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_service.h"

using namespace engine;

namespace {

constexpr float kFont = 40.0f;

struct InputFieldTest : ::testing::Test {
  Engine engine;
  InputSystem input{engine};
  UI ui{engine};
  DrawList list;
  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;

  void SetUp() override {
    Screen::setSize(1080, 1920);  // canvas units = pixels
    auto& c = engine.world().create("HUD");
    c.addComponent<Canvas>();
    // A 400 x 100 field centred at (540, 960): x 340..740, y 910..1010.
    auto& obj = engine.world().create("Name", &c);
    obj.addComponent<RectNode>(vec2(0.0f), vec2(540, 960), vec2(400, 100));
    obj.addComponent<Image>(Color(0.2f, 0.2f, 0.2f, 1.0f));
    field = &obj.addComponent<InputField>();
    auto& labelObj = engine.world().create("Label", &obj);
    labelObj.addComponent<RectNode>(vec2(0.5f), vec2(0.0f), vec2(400, 100));
    label = &labelObj.addComponent<Text>("", kFont);
    label->align = TextAlign::Left;
    field->display = *label;
    auto& hintObj = engine.world().create("Hint", &obj);
    hintObj.addComponent<RectNode>(vec2(0.5f), vec2(0.0f), vec2(400, 100));
    hint = &hintObj.addComponent<Text>("Type a name", kFont);
    field->placeholder = *hint;
    auto& elsewhere = engine.world().create("Elsewhere", &c);
    elsewhere.addComponent<RectNode>(vec2(0.0f), vec2(100, 100), vec2(100, 100));
    elsewhere.addComponent<Image>();
  }
  void TearDown() override { Time::setTimeScale(1.0f); }

  void tap(vec2 px, float dt = 0.02f) {
    Input::pointerDown(-1, px);
    Input::pointerUp(-1, px);
    engine.frame(dt);
  }
  // The thin quads of the interface: the caret is the only one.
  std::vector<UiQuad> carets() {
    list.clear();
    drawInterface(list);
    std::vector<UiQuad> out;
    for (const UiQuad& q : list.quads)
      if (q.rect.z < 0.25f * kFont) out.push_back(q);
    return out;
  }
  bool caretShown() { return carets().size() == 1; }
};

}  // namespace

TEST_F(InputFieldTest, CaretBlinksOnUnscaledTimeOnlyWhileFocused) {
  for (int i = 0; i < 8; ++i) {
    engine.frame(0.125f);
    EXPECT_FALSE(caretShown()) << "not focused, frame " << i;
  }
  tap({540, 960}, 0.0f);
  ASSERT_TRUE(field->focused());
  Time::setTimeScale(0.0f);  // a paused game still blinks
  // Half a second on, half a second off from the focus; samples sit mid-phase.
  const struct {
    float dt;
    bool shown;
  } steps[] = {{0.25f, true}, {0.5f, false}, {0.5f, true}, {0.5f, false}, {0.5f, true}};
  for (const auto& s : steps) {
    engine.frame(s.dt);
    EXPECT_EQ(caretShown(), s.shown) << "at " << Time::unscaledTime();
    EXPECT_EQ(field->caretVisible(), s.shown);
  }
  engine.frame(0.5f);  // off phase; typing brings the caret back at once
  ASSERT_FALSE(caretShown());
  Input::typeText("a");
  engine.frame(0.25f);
  EXPECT_TRUE(caretShown()) << "an edit restarts the blink";

  tap({100, 100}, 0.25f);
  ASSERT_FALSE(field->focused());
  for (int i = 0; i < 8; ++i) {
    engine.frame(0.125f);
    EXPECT_FALSE(caretShown()) << "unfocused, frame " << i;
    EXPECT_FALSE(field->caretVisible());
  }
}

TEST_F(InputFieldTest, CaretSitsJustAfterTheMeasuredLabel) {
  RenderWorld render(engine, assetsDir());
  NullRenderer null;
  render.setRenderer(&null);
  const float left = 340.0f, centre = 540.0f, gapLimit = 0.15f * kFont;
  const struct {
    const char* typed;
    TextAlign align;
    float visible;  // characters the label shows
  } cases[] = {{"", TextAlign::Left, 0},          {"abcd", TextAlign::Left, 4},  {"<color=red>", TextAlign::Left, 11},
               {"ab", TextAlign::Center, 2},      {"abcdef", TextAlign::Center, 6}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed);
    field->setText("");
    field->insert(k.typed);
    label->align = k.align;
    field->focus();
    engine.frame(0.0f);
    const auto found = carets();
    ASSERT_EQ(found.size(), 1u);
    const UiQuad& q = found[0];
    // The null renderer lays out half the pixel size per character.
    const float width = 0.5f * kFont * k.visible;
    const float end = k.align == TextAlign::Left ? left + width : centre + 0.5f * width;
    EXPECT_GE(q.rect.x, end);
    EXPECT_LE(q.rect.x, end + gapLimit);
    EXPECT_GE(q.rect.y, 910.0f);
    EXPECT_LE(q.rect.y + q.rect.w, 1010.0f);
    EXPECT_GE(q.rect.w, 0.8f * kFont) << "as tall as a line";
  }
}

TEST_F(InputFieldTest, TypedMarkupShowsAsTyped) {
  const Color base(0.9f, 0.8f, 0.7f, 1.0f);
  label->color = base;
  const char* typed[] = {"<color=red>x", "</color>a", "<sprite=3>", "a<b>c", "<<color=#ff0000>>", "<color=red"};
  std::vector<TextRun> runs;
  for (const char* s : typed) {
    SCOPED_TRACE(s);
    for (int path = 0; path < 2; ++path) {
      field->setText("");
      if (path == 0) field->insert(s);
      else field->setText(s);
      EXPECT_EQ(field->text(), s);
      parseRichText(label->text, base, runs);
      std::string shown;
      for (const TextRun& r : runs) {
        EXPECT_EQ(r.kind, TextRun::Kind::Text);
        EXPECT_EQ(r.color, base);
        shown += label->text.substr(r.offset, r.length);
      }
      EXPECT_EQ(shown, s);
    }
  }
  // Erasing a '<' takes it and its guard off the label.
  field->setText("a<");
  field->erase();
  EXPECT_EQ(label->text, "a");
  // Typed through the focused field the same holds.
  tap({540, 960});
  Input::typeText("<color=red>x");
  engine.frame(0.02f);
  EXPECT_EQ(field->text(), "a<color=red>x");
  parseRichText(label->text, base, runs);
  ASSERT_EQ(runs.size(), 2u);  // "a<" and "color=red>x" around the guard
  EXPECT_EQ(runs[0].color, base);
  EXPECT_EQ(runs[1].color, base);
}

TEST_F(InputFieldTest, PlaceholderShowsOnlyWhileEmpty) {
  const struct {
    const char* step;
    bool hintShown;
  } steps[] = {{"insert", false}, {"erase", true}, {"set", false}, {"clear", true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    const std::string step = s.step;
    if (step == "insert") field->insert("Q");
    if (step == "erase") field->erase();
    if (step == "set") field->setText("Pip");
    if (step == "clear") field->setText("");
    EXPECT_EQ(hint->enabled(), s.hintShown);
    list.clear();
    drawInterface(list);
    ASSERT_EQ(list.texts.size(), 1u) << "either the hint or the label is drawn";
    EXPECT_EQ(list.text(list.texts[0]), s.hintShown ? std::string_view("Type a name") : std::string_view(label->text));
  }
}
