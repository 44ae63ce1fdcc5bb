// Runner content: the shipped levels and modules pass the checker; broken copies
// fail with a named error; the module loader turns road coordinates into poses
// and reports bad fields without giving up on the rest of the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/path/path_asset.h"
#include "engine/storage/json.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/game_configs_so.h"
#include "game/data/json_fields.h"
#include "game/runner/content_check.h"
#include "game/runner/level_so.h"
#include "tests/game/content_copy.h"

using namespace petloom;
namespace fs = std::filesystem;
using engine::Json;
using content_test::ContentCopy;
using content_test::joined;

namespace {

// The result is dereferenced directly, so the file must exist and hold valid JSON. Edits therefore
// read a shipped file first and damage it afterwards.
Json readJson(const fs::path& file) { return *engine::readJsonFile(file); }
// Replaces the whole file. The temporary stream is closed when the statement ends, so a checker
// called next reads the complete text.
void writeJson(const fs::path& file, const Json& j) {
  std::ofstream(file) << j.dump(1);
}

}  // namespace

TEST(RunnerContent, ShippedLevelsAndModulesPassTheChecker) {
  std::vector<std::string> lines;
  // The count covers errors only; lines may also hold warnings, so the test compares the count and
  // uses the lines just for the failure message.
  const int errors = checkContent(lines);
  EXPECT_EQ(errors, 0) << joined(lines);

  std::vector<std::string> problems;
  auto modules = LoadModuleLibrary(assetsDir() / "modules", problems, true);
  EXPECT_GE(modules.size(), 20u);
  EXPECT_TRUE(problems.empty()) << joined(problems);
  // Every road shape is used by some module, and every level ends on a run-out.
  std::set<PlaneType> shapes;
  // Collects the shapes in use, so that a PlaneType which no shipped module has shows up by name
  // in the loop below.
  for (const auto& [id, m] : modules) shapes.insert(m->planeType);
  for (auto t : {PlaneType::Straight, PlaneType::Left90, PlaneType::Right90, PlaneType::Left45, PlaneType::Right45,
                 PlaneType::Up, PlaneType::Down})
    EXPECT_TRUE(shapes.count(t)) << EnumToString(t);
}

// One row of the tables below. breakIt receives the root of a scratch copy, never the shipped
// folder, and name becomes part of both the test name and the folder name, so it has to be unique
// within its table and valid as an identifier.
struct BrokenCase {
  const char* name;
  std::function<void(const fs::path&)> breakIt;
  const char* expected;  // part of the error line
};
// gtest finds this overload through the argument's type, so it must stay in the same namespace as
// BrokenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

// Copies the content, damages the copy, then runs the checker on it. One break may cause further
// errors, so the test asks for at least one and then looks for the expected text among them.
// DamagedFile below is stricter and allows exactly one.
TEST_P(BrokenContent, IsRejectedWithANamedError) {
  const BrokenCase& c = GetParam();
  ContentCopy fx(c.name);
  c.breakIt(fx.dir());
  std::vector<std::string> lines;
  engine::LogCapture quiet;
  const int errors = checkContentIn(fx.dir(), lines);
  EXPECT_GE(errors, 1) << joined(lines);
  bool found = false;
  // rfind with position 0 matches at the start of the line only, so this skips lines that begin
  // with "warning: ". A warning that contains the expected text does not satisfy the test.
  for (const auto& l : lines)
    if (l.rfind("warning: ", 0) != 0 && l.find(c.expected) != std::string::npos) found = true;
  EXPECT_TRUE(found) << "expected \"" << c.expected << "\" among:\n" << joined(lines);
}

namespace {

// Loads the module, lets edit change the parsed JSON and writes it back. The id is the file name
// without .json, and the rest of the module stays as shipped, so the checker's complaint comes
// from the edit alone.
void editModule(const fs::path& dir, const char* id, const std::function<void(Json&)>& edit) {
  const fs::path f = dir / "modules" / (std::string(id) + ".json");
  Json j = readJson(f);
  edit(j);
  writeJson(f, j);
}
// Does the same for a level file. A level lists its modules by id, so changing its moduleSOs can
// leave the level broken while each module is still valid.
void editLevel(const fs::path& dir, const char* id, const std::function<void(Json&)>& edit) {
  const fs::path f = dir / "levels" / (std::string(id) + ".json");
  Json j = readJson(f);
  edit(j);
  writeJson(f, j);
}

}  // namespace

// Each row pairs one change with the file, JSON path and reason the checker must report. The
// shipped content passes without errors, so whatever is reported follows from that change. The
// place named can differ from the file edited: a jump distance of 4 is set in m_jumppad, but it is
// level_003 that becomes too short for it.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        BrokenCase{"unknown_plane_type",
                   [](const fs::path& d) { editModule(d, "m_straight_meat", [](Json& j) { j["planeType"] = "Zigzag"; }); },
                   "modules/m_straight_meat.json /planeType: unknown PlaneType \"Zigzag\""},
        BrokenCase{"unknown_item_kind",
                   [](const fs::path& d) {
                     // Only entry 0 gets the unknown kind, which is why the expected path contains
                     // /0/.
                     editModule(d, "m_straight_fish",
                                [](Json& j) { j["dynamicObjectDatas"][0]["dynamicObjectType"] = "Cake"; });
                   },
                   "modules/m_straight_fish.json /dynamicObjectDatas/0/dynamicObjectType: unknown DynamicObjectType"},
        BrokenCase{"pool_key_missing",
                   [](const fs::path& d) {
                     // Takes the Key entry out of the pool and leaves the modules alone. The error
                     // must then appear where the key is needed, at item 17 of
                     // m_money_keys_magnet, and not in the pool file.
                     const fs::path f = d / "pools" / "DynamicObjectPoolSO.json";
                     Json j = readJson(f);
                     auto& list = j["serializableDictionaryPoolData"];
                     for (size_t i = 0; i < list.size(); ++i)
                       if (list[i]["key"] == "Key") list.erase(i);
                     writeJson(f, j);
                   },
                   "modules/m_money_keys_magnet.json /dynamicObjectDatas/17/dynamicObjectType: pool key Key"},
        BrokenCase{"level_without_a_path",
                   [](const fs::path& d) { editLevel(d, "level_004", [](Json& j) { j["moduleSOs"] = {"m_runout"}; }); },
                   "levels/level_004.json /moduleSOs: 1 modules give the runner no path"},
        BrokenCase{"dangling_module",
                   [](const fs::path& d) { editLevel(d, "level_002", [](Json& j) { j["moduleSOs"][1] = "m_nowhere"; }); },
                   "levels/level_002.json /moduleSOs/1: no module \"m_nowhere\""},
        BrokenCase{"level_file_missing", [](const fs::path& d) { fs::remove(d / "levels" / "level_017.json"); },
                   "levels/level_017.json /: file missing"},
        BrokenCase{"malformed_module", [](const fs::path& d) {
                     // The text stops after a field name, so the file exists but cannot be parsed.
                     // That has to be reported differently from a missing file, which
                     // level_file_missing covers.
                     std::ofstream(d / "modules" / "m_runout.json") << "{ \"planeType\": ";
                   },
                   "modules/m_runout.json /: not valid JSON"},
        BrokenCase{"zero_jump_distance",
                   [](const fs::path& d) { editModule(d, "m_jumppad", [](Json& j) { j["jumpDistance"] = 0; }); },
                   "modules/m_jumppad.json /jumpDistance: must be above 0"},
        BrokenCase{"jump_past_the_track",
                   [](const fs::path& d) { editModule(d, "m_jumppad", [](Json& j) { j["jumpDistance"] = 4; }); },
                   "levels/level_003.json /moduleSOs/2: the jump pad of m_jumppad throws the runner past the end"},
        BrokenCase{"monsters_block_the_road",
                   [](const fs::path& d) {
                     // Adds one monster on the centre line (x = 0), 21 along the road, to a module
                     // that passes as shipped, so this single entry is what closes the road for
                     // the runner.
                     editModule(d, "m_worms", [](Json& j) {
                       j["monsterOnRoadDatas"].push_back(
                           {{"monsterOnRoadType", "Worm1"}, {"onPath", {{"s", 21}, {"x", 0}}}});
                     });
                   },
                   "modules/m_worms.json /monsterOnRoadDatas/0: monsters cover the whole road"},
        BrokenCase{"straight_path_not_45",
                   [](const fs::path& d) {
                     // Four points in a straight line, 10 apart, make a valid path of length 30,
                     // so the length rule must reject it and not the path reader.
                     std::ofstream(d / "paths" / "Straight.json")
                         << R"({"points": [[0,0,0],[0,0,10],[0,0,20],[0,0,30]]})";
                   },
                   "paths/Straight.json : the straight road must be 45 long"},
        BrokenCase{"path_missing", [](const fs::path& d) { fs::remove(d / "paths" / "Down.json"); },
                   "paths/Down.json : missing"},
        BrokenCase{"no_levels_listed",
                   [](const fs::path& d) {
                     // An empty list is still valid JSON of the right type, so this reaches the
                     // rule that at least one level is listed.
                     const fs::path f = d / "config" / "GameConfigsSO.json";
                     Json j = readJson(f);
                     j["levelDatas"] = Json::array();
                     writeJson(f, j);
                   },
                   "GameConfigsSO.json /levelDatas: at least one level"},
        // The files the road does not read are checked the way the game reads them.
        BrokenCase{"caption_not_text",
                   [](const fs::path& d) { std::ofstream(d / "captions" / "win.json") << R"({"key": "win", "en": 3})"; },
                   "captions/win.json: field 'en' is not text"},
        BrokenCase{"anim_states_not_a_list",
                   [](const fs::path& d) { std::ofstream(d / "anim" / "pet.json") << R"({"states": 5})"; },
                   "anim/pet.json: states: expected an array"},
        BrokenCase{"sound_without_layers",
                   [](const fs::path& d) { std::ofstream(d / "sounds" / "pop.json") << R"({"voices": "x"})"; },
                   "sounds/pop.json"},
        BrokenCase{"model_parts_not_a_list",
                   [](const fs::path& d) { std::ofstream(d / "models" / "key.json") << R"({"parts": 7})"; },
                   "models/key.json"},
        BrokenCase{"no_effects", [](const fs::path& d) { fs::remove_all(d / "fx"); }, "fx/ : folder missing"},
        BrokenCase{"empty_mission_list",
                   [](const fs::path& d) {
                     // The list can be read but has nothing in it, which must count as an error
                     // too. In mission_text_broken below, the list text itself cannot be parsed.
                     std::ofstream(d / "config" / "MissionDailySO.json") << R"({"jsonData": []})";
                   },
                   "config/MissionDailySO.json /jsonData: no missions"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read at all is one error: not also an error for every
// level, module, pet or rule that refers to what it would have held.
class DamagedFile : public ::testing::TestWithParam<BrokenCase> {};

// Exactly one error is allowed, so the checker must not go on to complain about things that depend
// on the unreadable file. Warnings may still appear beside it.
TEST_P(DamagedFile, IsOneErrorNamingTheFile) {
  const BrokenCase& c = GetParam();
  // Both tables have a case called path_missing, so the prefix keeps the two folder names apart.
  ContentCopy copy(std::string("damaged_") + c.name);
  c.breakIt(copy.dir());
  std::vector<std::string> lines;
  const int errors = checkContentIn(copy.dir(), lines);
  std::vector<std::string> errorLines;
  for (const auto& l : lines)
    if (l.rfind("warning: ", 0) != 0) errorLines.push_back(l);
  // This has to be an ASSERT: it ends the test before errorLines[0] is read when the checker found
  // nothing.
  ASSERT_EQ(errors, 1) << joined(errorLines);
  EXPECT_NE(errorLines[0].find(c.expected), std::string::npos) << errorLines[0];
}

namespace {
// The file stays in place with contents that are not JSON, so the parse error is tested and not
// the missing-file one. Truncating makes sure that nothing of the shipped text remains.
void garbage(const fs::path& file) { std::ofstream(file, std::ios::trunc) << "\x9f\x01random{bytes"; }
}  // namespace

// These files are referred to from elsewhere, which is where follow-up errors could come from.
// Down.json is an example: the shipped modules include one of the Down shape, yet its loss must
// give one error for the path and none for that module.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFile,
    ::testing::Values(
        BrokenCase{"effect_bytes", [](const fs::path& d) { garbage(d / "fx" / "sparks.json"); },
                   "fx/sparks.json : not valid JSON"},
        BrokenCase{"one_point_path",
                   [](const fs::path& d) { std::ofstream(d / "paths" / "Left90.json") << R"({"points": [[0,0,0]]})"; },
                   "paths/Left90.json : path 'Left90': 1 point(s)"},
        BrokenCase{"path_missing", [](const fs::path& d) { fs::remove(d / "paths" / "Down.json"); },
                   "paths/Down.json : missing"},
        BrokenCase{"module_bytes", [](const fs::path& d) { garbage(d / "modules" / "m_runout.json"); },
                   "modules/m_runout.json /: not valid JSON"},
        BrokenCase{"level_bytes", [](const fs::path& d) { garbage(d / "levels" / "level_005.json"); },
                   "levels/level_005.json /: not valid JSON"},
        BrokenCase{"monster_pool_bytes",
                   [](const fs::path& d) { garbage(d / "pools" / "MonsterOnRoadPoolSO.json"); },
                   "pools/MonsterOnRoadPoolSO.json : not valid JSON"},
        BrokenCase{"follower_file_bytes", [](const fs::path& d) { garbage(d / "config" / "pet_follow.json"); },
                   "config/pet_follow.json /: not valid JSON"},
        BrokenCase{"fighters_file_missing", [](const fs::path& d) { fs::remove(d / "config" / "arena_fighters.json"); },
                   "config/arena_fighters.json /: file missing"},
        BrokenCase{"trainers_file_missing", [](const fs::path& d) { fs::remove(d / "config" / "trainers.json"); },
                   "config/trainers.json /: file missing"},
        BrokenCase{"pet_looks_bytes", [](const fs::path& d) { garbage(d / "config" / "pet_looks.json"); },
                   "config/pet_looks.json : not valid JSON"},
        BrokenCase{"mission_text_broken",
                   [](const fs::path& d) {
                     // The file itself is valid JSON, but jsonData is a string that holds more
                     // JSON, and that inner text stops in the middle of an object. The error must
                     // therefore name the field and not the file as a whole.
                     std::ofstream(d / "config" / "MissionDailySO.json") << R"({"jsonData": "[{\"Id\": 0,"})";
                   },
                   "config/MissionDailySO.json /jsonData: the mission list text is not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// A trainer's record may carry any id; nests name trainers by their place in the
// file. The load must not index by the stored id.
TEST(CatalogueLookups, ATrainerWhoseIdIsNotItsPlaceLoadsAndIsReported) {
  ContentCopy copy("trainer_id");
  // 4000 is far beyond the 10 shipped trainers, so using the stored id as an index would run past
  // the end of trainerDatas.
  copy.edit("config/trainers.json", [](Json& j) { j["trainers"][1]["id"] = 4000; });
  // A local config instead of Instance() leaves the cached one alone, so the test needs no reset
  // afterwards.
  GameConfigsSO cfg;
  {
    engine::LogCapture quiet;
    const fs::path file = copy.dir() / "config" / "GameConfigsSO.json";
    cfg.Load(readJson(file), file);
  }
  // Stops the test before nestDatas[2] is read if the load gave too few nests.
  ASSERT_GE(cfg.nestDatas.size(), 3u);
  // Compares pointers: the nest must share the very object at place 1, whatever id that record
  // carries.
  EXPECT_EQ(cfg.nestDatas[2]->trainerSO, cfg.trainerDatas[1]);  // nests.json: nest 2 names trainer 1
  std::vector<std::string> lines;
  EXPECT_EQ(checkContentIn(copy.dir(), lines), 2) << joined(lines);  // the load and the rule both name it
  EXPECT_NE(joined(lines).find("trainers.json /trainers/1/id"), std::string::npos) << joined(lines);
}

// --- the module loader ---

TEST(ModuleLoader, RoadCoordinatesBecomePosesAlongTheModulesPath) {
  // In onPath, s is the distance along the module's road and x the offset to the side. The three
  // items cover the start with an offset, the end of the turn, and a point inside the bend with a
  // negative offset.
  const Json j = Json::parse(R"({"planeType": "Left90", "dynamicObjectDatas": [
      {"dynamicObjectType": "Meat", "onPath": {"s": 0, "x": 2}},
      {"dynamicObjectType": "Fish", "onPath": {"s": 45, "x": 0}},
      {"dynamicObjectType": "Pig", "onPath": {"s": 20, "x": -1.5}}],
    "monsterOnRoadDatas": [{"monsterOnRoadType": "Bat2", "onPath": {"s": 0, "x": 0}}]})");
  JsonReport r("modules/test.json", true);
  ModuleSO m = ReadModuleSO(j, "test", r);
  EXPECT_TRUE(r.ok()) << joined(r.messages());
  ASSERT_EQ(m.dynamicObjectDatas.size(), 3u);
  // Loads the same path that the planeType name selects, so the expected positions come from the
  // curve and are not typed in by hand.
  auto curve = engine::loadPathAsset("Left90");
  // Positions and directions come out of floating-point curve arithmetic, so they are compared
  // within a thousandth and not for equality.
  const auto near = [](engine::vec3 a, engine::vec3 b) { return glm::length(a - b) < 1e-3f; };
  // The road starts at the origin, so s = 0 with x = 2 lands at (2, 0, 0): a positive x points
  // along +X there.
  EXPECT_TRUE(near(m.dynamicObjectDatas[0].objectLocalPos, engine::vec3(2, 0, 0)));
  EXPECT_TRUE(near(m.dynamicObjectDatas[1].objectLocalPos, curve->pointAt(45.0f)));
  // At the end of a left turn the road faces -X: forward of the item's rotation too.
  EXPECT_TRUE(near(m.dynamicObjectDatas[1].objectLocalRotation * engine::vec3(0, 0, 1), engine::vec3(-1, 0, 0)));
  // Sideways offsets are measured across the road: distance to the path is |x|.
  EXPECT_NEAR(glm::length(m.dynamicObjectDatas[2].objectLocalPos - curve->pointAt(20.0f)), 1.5f, 1e-3f);
  // Monsters face the runner.
  EXPECT_TRUE(near(m.monsterOnRoadDatas[0].monsterLocalRotation * engine::vec3(0, 0, 1), engine::vec3(0, 0, -1)));
  EXPECT_EQ(m.monsterOnRoadDatas[0].monsterOnRoadType, MonsterOnRoadType::Bat2);
}

TEST(ModuleLoader, BadFieldsAreReportedAndTheRestOfTheModuleIsKept) {
  // Mixes bad fields with good ones, so the test can tell a replaced value from a kept one. The
  // Saw is valid and must survive between the unknown Trampoline and the negative jump distance.
  const Json j = Json::parse(R"({"planeType": 3, "staticObjectLeft1": "Trampoline", "staticFullRoad1": "Saw",
    "hasJumpPad": true, "jumpDistance": -1,
    "dynamicObjectDatas": [
      {"dynamicObjectType": "Meat", "objectLocalPos": [1, 0, 4], "objectLocalScale": [0, 1, 1]},
      {"objectLocalPos": [0, 0, 9]},
      {"dynamicObjectType": "Money", "objectLocalPos": [0, 0, 12], "objectLocalRotation": [0, 0, 0, 0]},
      {"dynamicObjectType": "Key", "objectLocalPos": [0, 0, 1], "onPath": {"s": 3, "x": 1}}],
    "monsterOnRoadDatas": "none"})");
  JsonReport r("modules/bad.json", true);
  ModuleSO m = ReadModuleSO(j, "bad", r);
  const std::string all = joined(r.messages());
  // The messages are joined into one text and searched for each part, so neither their order nor
  // additional messages matter.
  for (const char* expected :
       {"modules/bad.json /planeType: expected a PlaneType name", "/staticObjectLeft1: unknown StaticObject",
        "/jumpDistance: must be above 0", "/dynamicObjectDatas/0/objectLocalScale: scale must be above 0",
        "/dynamicObjectDatas/1/dynamicObjectType: missing DynamicObjectType",
        "/dynamicObjectDatas/2/objectLocalRotation: rotation of zero length",
        "/dynamicObjectDatas/3: give either onPath or objectLocalPos", "/monsterOnRoadDatas: expected an array"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  // A rejected field falls back to a usable value: the numeric planeType becomes Straight, the
  // unknown object None, and the jump distance of -1 becomes 2.
  EXPECT_EQ(m.planeType, PlaneType::Straight);
  EXPECT_EQ(m.staticObjectLeft1, StaticObject::None);
  EXPECT_EQ(m.staticFullRoad1, StaticObjectFullRoad::Saw);
  EXPECT_FLOAT_EQ(m.jumpDistance, 2.0f);
  ASSERT_EQ(m.dynamicObjectDatas.size(), 3u);  // the entry without a kind is skipped
  // One zero component rejects the whole scale, so all three become 1 instead of just the first.
  EXPECT_EQ(m.dynamicObjectDatas[0].objectLocalScale, engine::vec3(1.0f));
  // The monster list was a string and not an array, so the module counts as having no monsters.
  EXPECT_FALSE(m.hasMonsterOnRoadDatas);
}

TEST(ModuleLoader, LevelsKeepOneEntryPerIdEvenWhenBroken) {
  std::vector<std::string> problems;
  ModuleLibrary modules;
  // The folder does not exist, so both level files are missing. Each id must still produce a
  // level, in order, because levels are found by their place in the list; dropping "a" would move
  // "b" to index 0.
  auto levels = LoadLevels(fs::temp_directory_path() / "petloom_no_such_levels", {"a", "b"}, modules, problems, true);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_TRUE(levels[0]->moduleSOs.empty());
  // One problem for each missing file, and none added for the empty module lists.
  EXPECT_EQ(problems.size(), 2u);
}
