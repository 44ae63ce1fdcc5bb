// The land's settings: the shipped file passes, and each broken setting is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/core/singleton_config_asset.h"
#include "game/endgame/land_content_check.h"
#include "game/endgame/land_settings.h"

using namespace petloom;

namespace {

// Checks the land's settings loader and its rules from three sides: the shipped asset file,
// default-built settings with one thing spoiled per case, and a file that is malformed or absent.
// Problems come back as lines of text added to a vector, so the tests look for a fragment in those
// lines instead of comparing whole messages. The built-in defaults are the valid baseline: the
// broken cases start from them, and an absent file or a movementStep of the wrong type falls back
// to them.
bool mentions(const std::vector<std::string>& out, std::string_view what) {
  for (const auto& line : out)
    if (line.find(what) != std::string::npos) return true;
  return false;
}

TEST(LandContentTest, ShippedSettingsPassAndMatchTheBuiltInOnes) {
  std::vector<std::string> out;
  EXPECT_EQ(CheckLandContent(assetsDir(), out), 0) << (out.empty() ? "" : out.front());
  std::vector<std::string> problems;
  const LandSettings s = LoadLandSettings(assetsDir(), problems, true);
  EXPECT_TRUE(problems.empty());
  EXPECT_FLOAT_EQ(s.movementStep, 500.0f);  // 10 units per second in the fixed step
  EXPECT_FLOAT_EQ(s.buffMovementStep, 1500.0f);
  ASSERT_EQ(s.wheelInfos.size(), 5u);
  EXPECT_EQ(s.wheelInfos[2].wheelValue, 5);
  EXPECT_TRUE(s.HasShop(3, "TeleToSafariPortal"));
  EXPECT_TRUE(s.HasPopup("TeleportSafariPopup"));
}

// One edit per case, made to otherwise valid defaults, ties the message to its cause. With
// swingToAngle at 10, for example, the pointer swings 10..150 while the bands still cover 30..150,
// so a stop between 10 and 30 would match no band.
TEST(LandContentTest, EachBrokenSettingIsAnError) {
  struct Case {
    const char* name;
    std::function<void(LandSettings&)> breakIt;
    const char* expected;
  } cases[] = {
      {"no finish area", [](LandSettings& s) { s.lands[0].finishArea = false; }, "/lands: no island has a finish area"},
      {"a shop without its popup", [](LandSettings& s) { s.popups = {"ShopBuyItem"}; },
       "shop ShopExchangeItem has no popup"},
      {"an unknown shop", [](LandSettings& s) { s.lands[1].shops = {"ShopHats"}; }, "unknown shop \"ShopHats\""},
      {"the safari portal off its island", [](LandSettings& s) { s.lands[1].shops = {"TeleToSafariPortal"}; },
       "/lands/1/shops/0: the safari portal has its place on island 3 only"},
      {"the safari portal without its popup",
       [](LandSettings& s) { s.popups = {"ShopBuyItem", "ShopExchangeItem", "ShopSpeed", "Shopx2Fruit"}; },
       "/lands/2/shops/0: the safari portal has no TeleportSafariPopup"},
      {"an empty wheel", [](LandSettings& s) { s.wheelInfos.clear(); }, "/wheel/wheelInfos: the wheel has no entries"},
      {"a gap between bands", [](LandSettings& s) { s.wheelInfos[1].upperAngle = 100; },
       "/wheel/wheelInfos/1/upperAngle: must equal the next band's lowerAngle"},
      {"bands short of the swing", [](LandSettings& s) { s.swingToAngle = 10; },
       "the bands cover 30..150 degrees but the pointer swings 10..150"},
      {"a band the wrong way round", [](LandSettings& s) { std::swap(s.wheelInfos[0].lowerAngle, s.wheelInfos[0].upperAngle); },
       "/wheel/wheelInfos/0: lowerAngle must be above upperAngle"},
      {"a zero multiplier", [](LandSettings& s) { s.wheelInfos[3].wheelValue = 0; },
       "/wheel/wheelInfos/3/wheelValue: must be at least 1"},
      {"a stick with no camera", [](LandSettings& s) { s.stickCamera.clear(); }, "/stickCamera: the stick has no camera"},
      {"a walk that cannot move", [](LandSettings& s) { s.movementStep = 0; }, "/movementStep: must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LandSettings s;
    c.breakIt(s);
    std::vector<std::string> out;
    // At least one, not exactly one, because a single edit may break several rules; cutting the
    // popups down to ShopBuyItem also takes away the portal's popup.
    EXPECT_GE(CheckLandSettings(s, out), 1);
    EXPECT_TRUE(mentions(out, c.expected)) << (out.empty() ? "(nothing)" : out.front());
    // Searching from position 0 can match only at the very start, so this is a prefix test on the
    // file name.
    EXPECT_EQ(out.front().rfind("scenes/EndgameLand.json ", 0), 0u) << out.front();
  }
}

TEST(LandContentTest, AFieldOfTheWrongTypeIsNamedAndKeepsItsDefault) {
  const auto dir = std::filesystem::temp_directory_path() / "petloom_land_content_test";
  std::filesystem::create_directories(dir / "scenes");
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before the check reads it.
  std::ofstream(dir / "scenes" / "EndgameLand.json") << R"({"movementStep": "fast", "wheel": {"wheelInfos": [1]}})";
  std::vector<std::string> out;
  EXPECT_GE(CheckLandContent(dir, out), 2);
  EXPECT_TRUE(mentions(out, "/movementStep"));
  EXPECT_TRUE(mentions(out, "/wheel/wheelInfos/0: not an object"));
  EXPECT_TRUE(mentions(out, "the wheel has no entries")) << "the only band was unreadable";
  std::vector<std::string> problems;
  EXPECT_FLOAT_EQ(LoadLandSettings(dir, problems, true).movementStep, 500.0f);
  std::filesystem::remove_all(dir);
}

TEST(LandContentTest, AMissingFileGivesTheBuiltInLandAndSaysSo) {
  std::vector<std::string> problems;
  const LandSettings s = LoadLandSettings("/nonexistent-petloom-assets", problems, true);
  // The absent file is reported once, not once for each field that falls back.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(s.AnyFinishArea());
}

}  // namespace
