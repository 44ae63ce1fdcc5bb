// The checker's road-object rules: things placed off the road or past its ends,
// pickups that sit inside a fixed obstacle or under a jump, and levels that do not
// get harder. Each broken copy of the shipped content is rejected with a named line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/storage/json.h"
#include "game/core/singleton_config_asset.h"
#include "game/runner/content_check.h"
#include "tests/game/content_copy.h"

using namespace petloom;
namespace fs = std::filesystem;
using engine::Json;
using content_test::ContentCopy;
using content_test::joined;

namespace {

// Builds one dynamicObjectDatas entry placed by distance along the road (s) and sideways offset
// (x), with negative x on the left. The cases push it onto the end of a module's list, so its
// index in the reported line equals the number of entries the module had before.
Json onPath(const char* kind, float s, float x) {
  return {{"dynamicObjectType", kind}, {"onPath", {{"s", s}, {"x", x}}}};
}

// One way to spoil a fresh copy of the content and the line that must come out of it. The name
// labels the copy and is also the test's suffix, so it has to be unique and made of letters,
// digits and underscores.
struct RuleCase {
  const char* name;
  std::function<void(const ContentCopy&)> breakIt;
  const char* expected;  // part of the reported line
  bool isError;          // else a warning
};
// GoogleTest finds this by argument lookup and prints the row's name instead of the raw bytes of
// the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RoadContentRules : public ::testing::TestWithParam<RuleCase> {};

// Spoils the copy first and checks it afterwards. The edits touch the copy through its own edit
// calls, so each row starts from unspoilt content and rows do not depend on each other.
TEST_P(RoadContentRules, BrokenCopyIsReportedByName) {
  const RuleCase& c = GetParam();
  ContentCopy copy(c.name);
  c.breakIt(copy);
  std::vector<std::string> lines;
  engine::LogCapture quiet;
  const int errors = checkContentIn(copy.dir(), lines);
  bool found = false;
  // A line counts only when both its text and its severity fit. The rfind call with position 0 is
  // a starts-with test: an error row needs a line without the "warning: " prefix, a warning row
  // needs one with it.
  for (const auto& l : lines)
    if (l.find(c.expected) != std::string::npos && (l.rfind("warning: ", 0) == 0) != c.isError) found = true;
  EXPECT_TRUE(found) << "expected \"" << c.expected << "\" among:\n" << joined(lines);
  // An error row allows further errors, since one edit may break several rules. A warning row
  // allows none, so its edit must leave the content otherwise valid.
  if (c.isError) EXPECT_GE(errors, 1);
  else EXPECT_EQ(errors, 0) << joined(lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoadContentRules,
    ::testing::Values(
        RuleCase{"barrier_off_the_road",
                 [](const ContentCopy& c) {
                   // The pushed entry becomes index 11 because the module holds 11 entries. Adding
                   // or removing an object in this module shifts the index, and the expected text
                   // must follow.
                   c.edit("modules/m_half_pillar.json",
                          [](Json& j) { j["dynamicObjectDatas"].push_back(onPath("Barrier", 30, 5.5f)); });
                 },
                 "modules/m_half_pillar.json /dynamicObjectDatas/11/objectLocalPos: Barrier at sideways offset "
                 "5.5",
                 true},
        RuleCase{"key_past_the_end",
                 [](const ContentCopy& c) {
                   // This entry gives objectLocalPos directly instead of going through onPath, so
                   // the rule is also exercised on a raw position: z is 52, and the entry lands at
                   // index 8.
                   c.edit("modules/m_runout.json", [](Json& j) {
                     j["dynamicObjectDatas"].push_back(
                         {{"dynamicObjectType", "Key"}, {"objectLocalPos", {0, 0, 52}}});
                   });
                 },
                 "modules/m_runout.json /dynamicObjectDatas/8/objectLocalPos: Key lies", true},
        RuleCase{"money_inside_a_half_barrier",
                 [](const ContentCopy& c) {
                   // The offset of -2 puts the money on the left half, which is why the line names
                   // the left Barrier. The acceptance test below uses the same distance with +2.
                   c.edit("modules/m_half_barrier.json",
                          [](Json& j) { j["dynamicObjectDatas"].push_back(onPath("Money", 22.5f, -2.0f)); });
                 },
                 "modules/m_half_barrier.json /dynamicObjectDatas/11: Money sits inside the left Barrier", true},
        RuleCase{"key_inside_the_saw",
                 [](const ContentCopy& c) {
                   // The saw takes the whole road, so no sideways offset gets the key clear of it.
                   // The expected text leaves out file and index and holds however many entries
                   // the module has.
                   c.edit("modules/m_full_saw.json",
                          [](Json& j) { j["dynamicObjectDatas"].push_back(onPath("Key", 23.0f, 1.0f)); });
                 },
                 "Key sits inside the whole-road Saw", true},
        RuleCase{"food_under_a_jump",
                 [](const ContentCopy& c) {
                   // Only slot 3 is replaced. The jump comes from the module the level already has
                   // in slot 2, so this row depends on that module keeping its jump.
                   c.edit("levels/level_003.json", [](Json& j) { j["moduleSOs"][3] = "m_straight_meat"; });
                 },
                 "levels/level_003.json /moduleSOs/3: modules/m_straight_meat.json /dynamicObjectDatas/0 (Meat) lies "
                 "under the jump from module 2",
                 true},
        RuleCase{"food_before_the_start",
                 [](const ContentCopy& c) {
                   c.edit("levels/level_001.json", [](Json& j) { j["moduleSOs"][0] = "m_straight_meat"; });
                 },
                 "levels/level_001.json /moduleSOs/0: modules/m_straight_meat.json /dynamicObjectDatas/0 (Meat): "
                 "before the runner's start",
                 true},
        RuleCase{"obstacles_before_the_start",
                 [](const ContentCopy& c) {
                   // Here the module's fixed objects are at fault rather than a pickup, so the
                   // line names no dynamicObjectDatas index.
                   c.edit("levels/level_002.json", [](Json& j) { j["moduleSOs"][0] = "m_half_barrier"; });
                 },
                 "levels/level_002.json /moduleSOs/0: modules/m_half_barrier.json fixed objects: before the runner's "
                 "start",
                 true},
        RuleCase{"easy_late_levels",
                 [](const ContentCopy& c) {
                   // Rewrites ten levels, because the rule compares groups of levels and not
                   // single files. The name is "level_0" plus two digits, as in level_020, so the
                   // loop must stay within 10 to 99.
                   for (int i = 20; i < 30; ++i)
                     c.edit("levels/level_0" + std::to_string(i) + ".json", [](Json& j) {
                       // The list still opens with m_start and closes with m_runout. The row
                       // expects a warning and zero errors, so the easy levels must break no other
                       // rule.
                       j["moduleSOs"] = {"m_start", "m_straight_fish", "m_straight_pig", "m_straight_meat",
                                         "m_straight_fish", "m_runout"};
                     });
                 },
                 "are not harder than the first", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Pickups beside a half obstacle, on the free half, and past the landing of a jump
// are fine: the shipped content uses both.
TEST(RoadContentRules, FreeHalfAndPastTheLandingAreAccepted) {
  ContentCopy copy("accepted");
  // Only the free-half key needs an edit. Pickups past a landing are already in the shipped
  // levels, so the same zero-error check covers them.
  copy.edit("modules/m_half_barrier.json",
            [](Json& j) { j["dynamicObjectDatas"].push_back(onPath("Key", 22.5f, 2.0f)); });
  std::vector<std::string> lines;
  engine::LogCapture quiet;
  EXPECT_EQ(checkContentIn(copy.dir(), lines), 0) << joined(lines);
}

}  // namespace
