// What --check-content says about the skin and attach-item catalogues: the shipped
// ones pass; each thing the skin screen, the runner or the sale pack could not
// handle is named with its file and place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/game_configs_so.h"
#include "game/meta/skin_content_check.h"
#include "game/runner/content_check.h"
#include "tests/game/content_copy.h"

using namespace petloom;

namespace {

// Feeds skin and attach item catalogues to the content check and looks at the lines it writes. The
// data goes in two ways: catalogue objects are passed straight to the skin check, while the last
// test edits a copy of the content files and runs the whole checker on that folder. Lines are
// matched by substring, so a test pins the file, the place and the reason and leaves the rest of
// the line free.
bool mentions(const std::vector<std::string>& lines, const std::string& s) {
  for (const auto& l : lines)
    if (l.find(s) != std::string::npos) return true;
  return false;
}

// Builds a catalogue that passes, with skins 0 to 9 and only skin 0 owned by default. The skins
// are held by shared pointers, so a copied catalogue would share them; a case that breaks one
// needs a catalogue built afresh.
GameConfigsSO Shipped() {
  GameConfigsSO c;
  for (int i = 0; i < 10; ++i) {
    auto s = std::make_shared<SkinSO>();
    s->skinData.id = i;
    s->skinData.isDefaultUnlock = i == 0;
    c.skinDatas.push_back(s);
  }
  // Thirteen is the smallest count that still contains item 12, which the sale pack grants, and
  // one more item would have no look.
  c.iconItems.assign(13, "spr.attach");
  return c;
}

TEST(SkinContentTest, TheShippedCataloguesPass) {
  std::vector<std::string> out;
  EXPECT_EQ(CheckSkinContent(GameConfigsSO::Instance(), out), 0) << content_test::joined(out);
  EXPECT_EQ(GameConfigsSO::Instance().skinDatas.size(), 10u) << "one skin per slot of the skin screen";
}

TEST(SkinContentTest, EachCatalogueTheScreensCannotHandleIsNamed) {
  struct Case {
    const char* name;
    std::function<void(GameConfigsSO&)> breakIt;
    const char* expected;
  } cases[] = {
      {"a skin past the slots",
       [](GameConfigsSO& c) {
         auto s = std::make_shared<SkinSO>();
         s->skinData.id = 10;
         c.skinDatas.push_back(s);
       },
       "config/skins.json /skins/10: skin 10 is past the skin screen's 10 slots"},
      {"skin 0 not owned from the start", [](GameConfigsSO& c) { c.skinDatas[0]->skinData.isDefaultUnlock = false; },
       "config/skins.json /skins/0/isDefaultUnlock: skin 0 must be owned from the start"},
      {"no skins", [](GameConfigsSO& c) { c.skinDatas.clear(); }, "config/skins.json /skins: no character skin"},
      {"an item without a look", [](GameConfigsSO& c) { c.iconItems.push_back("spr.attach"); },
       "/iconItems/13: attach item 13 has no look on the runner"},
      {"an item past the last page", [](GameConfigsSO& c) { c.iconItems.resize(15, "spr.attach"); },
       "/iconItems/14: attach item 14 is past the skin screen's last page (items 0 to 13)"},
      {"too few items for the sale pack", [](GameConfigsSO& c) { c.iconItems.resize(12); },
       "config/GameConfigsSO.json /iconItems: 12 attach items, but the sale pack grants item 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameConfigsSO cfg = Shipped();
    std::vector<std::string> clean;
    ASSERT_EQ(CheckSkinContent(cfg, clean), 0) << content_test::joined(clean);
    c.breakIt(cfg);
    std::vector<std::string> out;
    // One change can cause several lines: resizing to 15 adds item 13 as well as item 14, so only
    // a minimum is asked for.
    EXPECT_GE(CheckSkinContent(cfg, out), 1);
    EXPECT_TRUE(mentions(out, c.expected)) << content_test::joined(out);
  }
}

TEST(SkinContentTest, TheContentCheckerReportsAnEleventhSkin) {
  content_test::ContentCopy copy("eleventh_skin");
  copy.edit("config/skins.json", [](engine::Json& j) {
    // With ten skins in the file the copy lands at index 10, which matches the place in the
    // expected line.
    engine::Json extra = j["skins"][1];
    extra["id"] = 10;
    j["skins"].push_back(extra);
  });
  std::vector<std::string> out;
  EXPECT_GE(checkContentIn(copy.dir(), out), 1);
  EXPECT_TRUE(mentions(out, "config/skins.json /skins/10: skin 10 is past the skin screen's 10 slots"))
      << content_test::joined(out);
}

}  // namespace
