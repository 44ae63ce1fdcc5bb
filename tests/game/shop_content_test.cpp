// The shop grid's content: the slots of each tab against the catalogues, as the
// content check names them and as the game reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/meta/shop_grid_sizes.h"
#include "game/runner/content_check.h"
#include "tests/game/content_copy.h"
#include "tests/game/shop_test_support.h"

using namespace petloom;

namespace {

class ShopGridSizesTest : public shop_test::ShopFixture {};

// The slot counts are what the reader should return, not what the file says: a missing or invalid
// value is replaced by the catalogue's own number.
struct GridCase {
  const char* name;
  const char* json;  // nullptr: no file
  int skinSlots, eggSlots;
  std::vector<std::string> problems;  // parts of each problem line, in order
};
// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class ShopGridCases : public ShopGridSizesTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(ShopGridCases, ReadsTheSlotsAndNamesEveryMismatch) {
  // 6 skins, and pets 4..7 on the eggs tab.
  const GridCase c = GetParam();
  std::optional<engine::Json> root;
  // With no text `root` stays empty and the reader is handed a null pointer, its form of "no
  // file".
  if (c.json) root = engine::Json::parse(c.json);
  std::vector<std::string> problems;
  const ShopGridSizes g = ReadShopGridSizes(root ? &*root : nullptr, "config/shop_screen.json", cfg(), problems);
  EXPECT_EQ(g.skinSlots, c.skinSlots);
  EXPECT_EQ(g.eggSlots, c.eggSlots);
  // Fatal because the loop below indexes the expected parts by the position of the actual
  // problems.
  ASSERT_EQ(problems.size(), c.problems.size()) << content_test::joined(problems);
  for (size_t i = 0; i < problems.size(); ++i) EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
}

// Oversized and undersized grids are reported but kept: 9 slots stay 9, with 9 - 6 = 3 named as
// beyond the skins. Only unusable values, such as "six" or -1, fall back to 6 and 4.
INSTANTIATE_TEST_SUITE_P(
    Files, ShopGridCases,
    ::testing::Values(
        GridCase{"NoFileFitsTheCatalogues", nullptr, 6, 4, {}},
        GridCase{"Exact", R"({"skinSlots": 6, "eggSlots": 4})", 6, 4, {}},
        GridCase{"SlotsBeyondTheCatalogue",
                 R"({"skinSlots": 9})",
                 9,
                 4,
                 {"config/shop_screen.json /skinSlots: 9 slots, 3 beyond the 6 character skins"}},
        GridCase{"TooFewSlots",
                 R"({"eggSlots": 2})",
                 6,
                 2,
                 {"/eggSlots: 2 slots show fewer than the 4 pets sold as eggs; the rest can never be drawn"}},
        GridCase{"NotANumberOrOutOfRange",
                 R"({"skinSlots": "six", "eggSlots": -1})",
                 6,
                 4,
                 {"/skinSlots: must be a whole number of slots", "/eggSlots: must be a whole number of slots"}},
        GridCase{"NotAnObject", "[1, 2]", 6, 4, {"/: the top level must be an object"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShopGridContent, TheShippedGridFitsAndABadOneIsAContentError) {
  std::vector<std::string> shipped;
  // The error count is ignored on purpose of scope: only lines that name the shop file matter
  // here, whatever else the check reports.
  checkContent(shipped);
  for (const auto& line : shipped) EXPECT_EQ(line.find("shop_screen.json"), std::string::npos) << line;

  content_test::ContentCopy copy("shop_grid");
  std::ofstream(copy.dir() / "config" / "shop_screen.json", std::ios::trunc) << R"({"eggSlots": 3})";
  std::vector<std::string> lines;
  // At least one error, not exactly one, since the check covers the whole copied folder and not
  // just this file.
  const int errors = checkContentIn(copy.dir(), lines);
  EXPECT_GE(errors, 1);
  // One single line has to carry the message and not begin with "warning: "; a warning about the
  // grid beside an unrelated error would not do.
  bool named = false;
  for (const auto& line : lines)
    named = named || (line.find("config/shop_screen.json /eggSlots: 3 slots show fewer than") != std::string::npos &&
                      line.rfind("warning: ", 0) != 0);
  EXPECT_TRUE(named) << content_test::joined(lines);
}

}  // namespace
