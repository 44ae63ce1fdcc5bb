/*
 * Checks how text is cut into script runs, put in visual order and drawn with shaped glyphs. The
 * first group is headless: it feeds strings, with parsed markup where tags matter, to a
 * ScriptSplitter and compares byte ranges, scripts and levels. The second group draws through a
 * real window, set up by a shared fixture, and judges the result by measured widths, coloured
 * pixels or cache misses. Two tests first run their work to warm it up, then require that
 * repeating it allocates nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/backend/sdl_window.h"
#include "engine/render/backend/gl_renderer.h"
#include "engine/render/backend/shaped_text_cache.h"
#include "engine/render/draw_list.h"
#include "engine/render/script_runs.h"
#include "tests/support/alloc_counter.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// Set only when the build uses the address sanitizer and has the leak header; otherwise
// IgnoreDriverLeaks below is an empty struct and its use in SetUp does nothing.
#define PETLOOM_LSAN 1
#endif

namespace engine {
namespace {

using S = TextScript;

// ---------------------------------------------------------------- script runs (headless)

struct Expected {
  const char* text;
  S script;
  // Bidirectional embedding level: even reads left to right, odd right to left. Digits inside an
  // Arabic line get 2, one step deeper than the letters around them.
  int level;
  // True when the run must go through the shaper, false when the glyph atlas is enough.
  // Precomposed Vietnamese stays false, while the same kind of accent as a separate combining mark
  // turns it true.
  bool shaped;
  bool newline = false;
};

struct SplitCase {
  const char* name;
  const char* text;
  std::vector<Expected> runs;
};

TEST(TextScriptRuns, SplitsByScriptAndResolvesDirections) {
  // Runs are listed in string order, not in the order they appear on screen. In "Score: مرحبا!"
  // the final mark stands after the Arabic word but belongs to a left-to-right paragraph, so it
  // falls back to level 0 and becomes a run of its own; in an all-Arabic line the same mark stays
  // inside the Arabic run.
  const SplitCase cases[] = {
      {"latin", "Tap to start", {{"Tap to start", S::Latin, 0, false}}},
      {"cyrillic", "Вы победили!", {{"Вы победили!", S::Cyrillic, 0, false}}},
      {"precomposed vietnamese stays on the atlas", "Bạn đã thắng!", {{"Bạn đã thắng!", S::Latin, 0, false}}},
      {"combining accents need the shaper", "Ba\u0323n", {{"Ba\u0323n", S::Latin, 0, true}}},
      {"cjk with full-width punctuation", "勝利！", {{"勝利！", S::Cjk, 0, false}}},
      {"kana then latin", "日本語とEnglish", {{"日本語と", S::Cjk, 0, false}, {"English", S::Latin, 0, false}}},
      {"arabic paragraph keeps its punctuation", "لقد فزت!", {{"لقد فزت!", S::Arabic, 1, true}}},
      {"hebrew", "שלום עולם", {{"שלום עולם", S::Hebrew, 1, true}}},
      {"thai", "คุณชนะแล้ว!", {{"คุณชนะแล้ว!", S::Thai, 0, true}}},
      {"devanagari", "आप जीत गए!", {{"आप जीत गए!", S::Devanagari, 0, true}}},
      {"arabic inside a left-to-right line",
       "Score: مرحبا!",
       {{"Score: ", S::Latin, 0, false}, {"مرحبا", S::Arabic, 1, true}, {"!", S::Common, 0, false}}},
      {"digits inside arabic read left to right",
       "انقر 123 مرة",
       {{"انقر ", S::Arabic, 1, true}, {"123", S::Common, 2, false}, {" مرة", S::Arabic, 1, true}}},
      {"arabic-indic digits are shaped but left to right",
       "عدد ١٢٣",
       {{"عدد ", S::Arabic, 1, true}, {"١٢٣", S::Arabic, 2, true}}},
      {"latin inside a right-to-left paragraph", "مرحبا abc", {{"مرحبا ", S::Arabic, 1, true}, {"abc", S::Latin, 2, false}}},
      {"digits after latin are latin", "abc 123", {{"abc 123", S::Latin, 0, false}}},
      {"digits alone", "123", {{"123", S::Common, 0, false}}},
      {"newlines split runs, \\r\\n is one break",
       "a\r\nب",
       {{"a", S::Latin, 0, false}, {"\r\n", S::Common, 0, false, true}, {"ب", S::Arabic, 1, true}}},
      {"empty", "", {}},
  };
  ScriptSplitter splitter;
  std::vector<ScriptRun> runs;
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view text = c.text;
    // Text without a strong letter gives -1, which this comparison treats as left to right; that
    // is why "123" is expected at level 0.
    splitter.split(text, firstStrongDirection(text) == 1, runs);
    // Has to be fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(text.substr(runs[i].offset, runs[i].length), c.runs[i].text);
      EXPECT_EQ(runs[i].script, c.runs[i].script);
      EXPECT_EQ(runs[i].level, c.runs[i].level);
      EXPECT_EQ(runs[i].rtl(), (c.runs[i].level & 1) == 1);
      EXPECT_EQ(runs[i].shaped, c.runs[i].shaped);
      EXPECT_EQ(runs[i].newline, c.runs[i].newline);
    }
  }
}

// Directions are resolved across the whole line, then the line is cut at markup borders. In the
// first case the lone space is markup run 2 and has Arabic on both sides, so it gets level 1;
// resolved by itself in this left-to-right paragraph it would get 0 and the two words would swap
// places on screen.
TEST(TextScriptRuns, MarkupRunsShareOneResolutionAndNeverMerge) {
  struct MarkupCase {
    const char* text;
    bool rtl;
    // text (or "#sprite"), level, markup run
    std::vector<std::tuple<const char*, int, int>> runs;
  };
  // The "ab" and "cd" row has the same script and level on both sides of the tag, yet expects two
  // runs, since each run carries one source index and through it one style.
  const MarkupCase cases[] = {
      // The plain space between two coloured Arabic words sits between right-to-left letters.
      {"abc <color=red>سلام</color> <color=#00ff00>عليكم</color>",
       false,
       {{"abc ", 0, 0}, {"سلام", 1, 1}, {" ", 1, 2}, {"عليكم", 1, 3}}},
      {"مرحبا <sprite=2> بكم", true, {{"مرحبا ", 1, 0}, {"#sprite", 1, 1}, {" بكم", 1, 2}}},
      {"<sprite=1> go", false, {{"#sprite", 0, 0}, {" go", 0, 1}}},
      {"<color=red>ab</color>cd", false, {{"ab", 0, 0}, {"cd", 0, 1}}},
  };
  ScriptSplitter splitter;
  std::vector<TextRun> markup;
  std::vector<ScriptRun> runs;
  for (const MarkupCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string_view text = c.text;
    parseRichText(text, Color(1.0f), markup);
    splitter.split(text, markup, c.rtl, runs);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const auto& [want, level, source] = c.runs[i];
      // "#sprite" is a marker used by the table. A sprite run covers no text, so its length is 0,
      // but it still takes a level and is reordered with the words around it.
      if (std::string_view(want) == "#sprite") {
        EXPECT_TRUE(runs[i].sprite);
        EXPECT_EQ(runs[i].length, 0u);
      } else {
        EXPECT_FALSE(runs[i].sprite);
        // Offsets point into the original string with its tags, so the check cuts from text and
        // not from a stripped copy.
        EXPECT_EQ(text.substr(runs[i].offset, runs[i].length), want);
      }
      EXPECT_EQ(runs[i].level, level) << i;
      EXPECT_EQ(runs[i].source, source) << i;
    }
  }
}

TEST(TextScriptRuns, ParagraphDirectionComesFromTheFirstStrongLetter) {
  // Expected results are 0 for left to right, 1 for right to left and -1 when no strong letter is
  // found. Digits, punctuation and undecodable bytes are passed over, so "!! مرحبا abc" is decided
  // by the Arabic word.
  const struct {
    const char* text;
    int direction;
  } cases[] = {{"123 abc", 0}, {"!! مرحبا abc", 1}, {"abc مرحبا", 0}, {"שלום", 1}, {"123 ...", -1}, {"", -1},
               {"\xff\xfe", -1}};
  for (const auto& c : cases) EXPECT_EQ(firstStrongDirection(c.text), c.direction) << c.text;
}

TEST(TextScriptRuns, MalformedBytesNeverEscapeTheirText) {
  ScriptSplitter splitter;
  std::vector<ScriptRun> runs;
  // The lead byte 0xE0 announces three bytes but the view ends after two, so a decoder that relied
  // on the lead byte alone would read past the end.
  const std::string_view text("a\xff\xd8\xa8\xe0\xb8", 6);  // 'a', a stray byte, Arabic beh, a cut Thai sequence
  splitter.split(text, false, runs);
  // Each run must begin where the one before it ended, and the last must end at byte 6. This rules
  // out gaps, overlaps and overruns without fixing how many runs bad bytes produce.
  std::size_t covered = 0;
  for (const ScriptRun& r : runs) {
    EXPECT_EQ(r.offset, covered);
    covered += r.length;
  }
  EXPECT_EQ(covered, text.size()) << "runs tile the text";
}

// Entry i of the result is the index of the run drawn at place i from the left. The expected rows
// follow from reversing stretches from the highest level down: for {1,1,2,2,1}, reversing levels
// of 2 and up gives {0,1,3,2,4}, then reversing levels of 1 and up gives {4,2,3,1,0}.
TEST(TextScriptRuns, VisualOrderReversesRightToLeftLevels) {
  const struct {
    std::vector<std::uint8_t> levels;
    std::vector<std::uint32_t> order;
  } cases[] = {
      {{0, 0, 0}, {0, 1, 2}},
      {{1, 1, 1}, {2, 1, 0}},
      {{0, 0, 1, 1, 0}, {0, 1, 3, 2, 4}},
      {{1, 1, 2, 2, 1}, {4, 2, 3, 1, 0}},  // left-to-right words keep their order inside a right-to-left line
      {{0, 2, 2, 0}, {0, 1, 2, 3}},
      {{0, 1, 2, 1, 0}, {0, 3, 2, 1, 4}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint32_t> order(c.levels.size());
    visualOrder(c.levels.data(), c.levels.size(), order.data());
    EXPECT_EQ(order, c.order);
  }
}

TEST(TextScriptRuns, SplittingAfterWarmUpAllocatesNothing) {
  ScriptSplitter splitter;
  std::vector<ScriptRun> runs;
  // Room for the output is set aside here, and the first pass over the texts lets the splitter
  // grow its own buffers, so neither growth falls into the counted part.
  runs.reserve(16);
  const char* texts[] = {"Score: مرحبا 123!", "คุณชนะแล้ว!", "勝利！ Bạn đã thắng"};
  for (const char* t : texts) splitter.split(t, false, runs);
  const auto before = alloc_counter::count();
  for (int k = 0; k < 10; ++k)
    for (const char* t : texts) splitter.split(t, firstStrongDirection(t) == 1, runs);
  EXPECT_EQ(alloc_counter::count() - before, 0u);
}

// ---------------------------------------------------------------- windowed

struct IgnoreDriverLeaks {
#ifdef PETLOOM_LSAN
  // Allocations made by this thread between the two calls are not reported as leaks. Tying the
  // pair to a scope keeps them balanced even when an ASSERT leaves SetUp early.
  IgnoreDriverLeaks() { __lsan_disable(); }
  ~IgnoreDriverLeaks() { __lsan_enable(); }
#endif
};

class TextShapingWindowed : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    WindowConfig cfg;
    cfg.width = 720;
    cfg.height = 1280;
    cfg.vsync = false;
    IgnoreDriverLeaks ignore;
    ASSERT_TRUE(window_.open(cfg));
    // The renderer comes after the window because it needs the window's graphics context.
    renderer_ = createGlRenderer();
    ASSERT_NE(renderer_, nullptr);
    size_ = window_.drawableSize();
  }
  // Runs after a skipped or failed SetUp too, so the renderer may still be null here. It goes
  // before the window because releasing its graphics objects needs the context to be alive.
  void TearDown() override {
    renderer_.reset();
    window_.close();
  }
  void drawFrame(const DrawList& list) {
    renderer_->begin(size_.x, size_.y);
    renderer_->draw(list);
    renderer_->end();
  }
  std::vector<std::uint8_t> pixels() {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(renderer_->readPixels(px, w, h));
    return px;
  }

  SdlWindow window_;
  std::unique_ptr<Renderer> renderer_;
  ivec2 size_{0};
};

// Mean column of the pixels close to a pure colour, and how many there are.
struct Ink {
  double meanX = 0.0;
  std::size_t count = 0;
};
// Takes four bytes per pixel and lets each channel differ by less than 40, which drops the blended
// edges of letters. With no match meanX stays 0, so callers should check count before they compare
// positions.
Ink inkOf(const std::vector<std::uint8_t>& px, int width, int r, int g, int b) {
  Ink ink;
  double sum = 0.0;
  // Written as i + 3 < size, because size() - 3 would wrap around for an empty buffer.
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    if (std::abs(px[i] - r) < 40 && std::abs(px[i + 1] - g) < 40 && std::abs(px[i + 2] - b) < 40) {
      ++ink.count;
      // i / 4 is the pixel index and its remainder by the width is the column: in a 720-wide image
      // byte 2892 is pixel 723, column 3.
      sum += static_cast<double>((i / 4) % static_cast<std::size_t>(width));
    }
  }
  if (ink.count) ink.meanX = sum / static_cast<double>(ink.count);
  return ink;
}

TEST_F(TextShapingWindowed, ArabicIsJoinedAndRightToLeft) {
  // Joined letters are narrower than the same letters standing alone.
  const char* word = "سلام";
  const float joined = renderer_->measureText(word, 48).x;
  float isolated = 0.0f;
  for (const char* letter : {"س", "ل", "ا", "م"}) isolated += renderer_->measureText(letter, 48).x;
  EXPECT_GT(joined, 0.0f);
  EXPECT_LT(joined, isolated * 0.9f) << "joined " << joined << " vs isolated " << isolated;

  // In a right-to-left line the first word sits to the right of the second.
  DrawList list;
  // Red comes first in the string, so in a line that opens with Arabic it must land on the right.
  list.addText("<color=#ff0000>سلام</color> <color=#00ff00>عليكم</color>", vec2(size_.x * 0.5f, size_.y * 0.5f), 64,
               Color(1.0f), TextAlign::Center);
  drawFrame(list);
  const auto px = pixels();
  const Ink red = inkOf(px, size_.x, 255, 0, 0), green = inkOf(px, size_.x, 0, 255, 0);
  ASSERT_GT(red.count, 200u) << "the first word is drawn";
  ASSERT_GT(green.count, 200u) << "the second word is drawn";
  EXPECT_GT(red.meanX, green.meanX + 40.0);

  // And in a left-to-right line a word after an Arabic one still follows it on the right.
  list.clear();
  list.addText("<color=#ff0000>سلام</color> <color=#00ff00>abc</color>", vec2(size_.x * 0.5f, size_.y * 0.5f), 64,
               Color(1.0f), TextAlign::Center);
  drawFrame(list);
  const auto px2 = pixels();
  // The line opens with the red Arabic word, so its base direction is right to left and the Latin
  // word is placed to the left of it.
  EXPECT_GT(inkOf(px2, size_.x, 255, 0, 0).meanX, inkOf(px2, size_.x, 0, 255, 0).meanX)
      << "an Arabic-first line reads right to left";

  // Two Arabic words inside a left-to-right line still read right to left.
  list.clear();
  // The Latin "Go" makes the line left to right, but the two Arabic words and the space between
  // them form one right-to-left stretch, which keeps red to the right of green.
  list.addText("Go <color=#ff0000>سلام</color> <color=#00ff00>عليكم</color>", vec2(size_.x * 0.5f, size_.y * 0.5f), 64,
               Color(1.0f), TextAlign::Center);
  drawFrame(list);
  const auto px3 = pixels();
  EXPECT_GT(inkOf(px3, size_.x, 255, 0, 0).meanX, inkOf(px3, size_.x, 0, 255, 0).meanX + 40.0);
}

TEST_F(TextShapingWindowed, ThaiMarksTakeNoRoomOfTheirOwn) {
  // A vowel sign above and a tone mark stack on their consonant: the cluster is as wide as it.
  const float consonant = renderer_->measureText("ก", 48).x;
  const float cluster = renderer_->measureText("กิ่", 48).x;
  // Without this, two widths of zero would satisfy the comparison below.
  EXPECT_GT(consonant, 5.0f);
  EXPECT_NEAR(cluster, consonant, 2.0f);
}

TEST_F(TextShapingWindowed, ShapedTextCountsLinesAndIgnoresColourTags) {
  const vec2 one = renderer_->measureText("สวัสดี", 40);
  const vec2 two = renderer_->measureText("สวัสดี\nสวัสดี", 40);
  EXPECT_FLOAT_EQ(two.x, one.x);
  EXPECT_GT(two.y, one.y * 1.5f);
  const float line = renderer_->measureText("انقر للبدء", 40).x;
  // Shows that both words are measured, so the exact match below is not between two partial
  // widths.
  EXPECT_GT(line, renderer_->measureText("للبدء", 40).x);
  EXPECT_EQ(renderer_->measureText("<color=red>انقر</color> للبدء", 40).x, line)
      << "a colour tag between words does not change the width";
}

TEST_F(TextShapingWindowed, SteadyFramesOfShapedTextAllocateNothing) {
  DrawList list;
  list.reserve(16, 16, 1024);
  const auto fill = [&] {
    list.clear();
    UiText& a = list.addText("لقد فزت! Score 120", vec2(360, 900), 56, Color(1.0f), TextAlign::Center);
    a.outline = 3.0f;
    a.shadowOffset = vec2(2, -3);
    list.addText("คุณชนะแล้ว! 勝利！", vec2(360, 700), 48, Color(1, 1, 0, 1), TextAlign::Center);
    UiText& c = list.addText("शुरू करने के लिए टैप करें", vec2(360, 500), 40, Color(1.0f), TextAlign::Center);
    c.maxWidth = 300.0f;
  };
  // Early frames may fill caches and grow buffers; the count starts once the same three texts have
  // been drawn three times.
  for (int k = 0; k < 3; ++k) {
    fill();
    drawFrame(list);
  }
  const auto before = alloc_counter::count();
  for (int k = 0; k < 10; ++k) {
    fill();
    drawFrame(list);
  }
  EXPECT_EQ(alloc_counter::count() - before, 0u);
}

TEST_F(TextShapingWindowed, CacheEvictsOldEntriesAndNeverAPageInUse) {
  gl::ShapedTextCache cache;
  ASSERT_TRUE(cache.init());
  std::vector<std::string> words;
  for (std::size_t i = 0; i < gl::ShapedTextCache::kMaxEntries + 40; ++i) words.push_back("سلام " + std::to_string(i));
  for (const std::string& w : words) {
    // A new frame for each word leaves the earlier entries out of use and free to be evicted.
    cache.beginFrame();
    ASSERT_NE(cache.get(w, 24, S::Arabic, true), nullptr) << w;
  }
  EXPECT_LE(cache.entryCount(), gl::ShapedTextCache::kMaxEntries);
  // The lookups below are counted from here: the newest word is a hit, the oldest adds one miss,
  // and the same oldest word with the direction flag flipped adds another.
  const auto misses = cache.misses();
  cache.beginFrame();
  ASSERT_NE(cache.get(words.back(), 24, S::Arabic, true), nullptr);
  EXPECT_EQ(cache.misses(), misses) << "a recent entry is still cached";
  ASSERT_NE(cache.get(words.front(), 24, S::Arabic, true), nullptr);
  EXPECT_EQ(cache.misses(), misses + 1) << "the oldest entry was evicted and is rendered again";
  EXPECT_NE(cache.get(words.front(), 24, S::Arabic, false), nullptr);
  EXPECT_EQ(cache.misses(), misses + 2) << "direction is part of the key";

  // Big text within one frame fills every page; the cache then refuses rather than clear a page in use.
  cache.beginFrame();
  std::vector<gl::ShapedTextCache::Entry> held;
  bool refused = false;
  // The limit of 200 ends the loop even if the cache keeps accepting text, and the check on
  // refused then fails.
  for (int i = 0; i < 200 && !refused; ++i) {
    const auto* e = cache.get("مرحبا بكم " + std::to_string(i), 200, S::Arabic, true);
    if (e) held.push_back(*e);
    refused = e == nullptr;
  }
  EXPECT_TRUE(refused);
  EXPECT_GT(held.size(), 8u);
  cache.beginFrame();
  EXPECT_NE(cache.get("مرحبا بكم 999", 200, S::Arabic, true), nullptr) << "a new frame may clear the oldest page";
}

// Every caption in every language, drawn as a board; PETLOOM_TEXT_SHOT keeps the picture.
TEST_F(TextShapingWindowed, CaptionsInEveryLanguageDraw) {
  const char* langs[] = {"en", "ar", "th", "hi", "ja", "ko", "zh", "ru", "vi"};
  std::vector<std::string> captions;
  for (const char* key : {"tap_to_start", "win"}) {
    std::ifstream in(std::string(PETLOOM_SOURCE_DIR) + "/assets/captions/" + key + ".json");
    ASSERT_TRUE(in) << key;
    const auto j = nlohmann::json::parse(in);
    // A language absent from the file yields an empty string, which the ASSERT further down
    // rejects. The order is nine languages for one key, then nine for the other.
    for (const char* lang : langs) captions.push_back(j.value(lang, std::string()));
  }
  DrawList list;
  float y = static_cast<float>(size_.y) - 40.0f;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    ASSERT_FALSE(captions[i].empty());
    UiText& t = list.addText(captions[i], vec2(size_.x * 0.5f, y), 40, Color(1.0f), TextAlign::Center);
    t.outline = 2.0f;
    t.shadowOffset = vec2(2, -2);
    y -= 66.0f;
  }
  drawFrame(list);
  const auto px = pixels();
  // Each row has white text in it.
  const float rowHeight = 66.0f;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    // Text is placed with y growing upwards, while image rows are counted from the top. Row 1 has
    // its centre 40 + 66 = 106 rows down, so rows 76 to 135 are searched.
    const int top = static_cast<int>(40.0f + rowHeight * i - 30.0f), bottom = top + 60;
    std::size_t white = 0;
    for (int r = std::max(0, top); r < std::min(size_.y, bottom); ++r)
      for (int x = 0; x < size_.x; ++x) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(r) * size_.x + x) * 4];
        // Adds 1 for a nearly white pixel, so the outline, the shadow and blended edges do not
        // count.
        white += p[0] > 230 && p[1] > 230 && p[2] > 230;
      }
    EXPECT_GT(white, 150u) << captions[i];
  }
  const std::string shot = (std::filesystem::path(testing::TempDir()) / "petloom_text_shaping.png").string();
  EXPECT_TRUE(saveScreenshotPng(*renderer_, shot));
  if (const char* keep = std::getenv("PETLOOM_TEXT_SHOT"))
    std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace engine
