#pragma once
// Runner level content: a level is an ordered list of modules; a module is one
// piece of road of a fixed shape with its fixed objects, an optional jump pad and
// the pooled items, obstacles and monsters placed on it.
//
// Files: assets/modules/<id>.json (one ModuleSO each, shared by levels) and
// assets/levels/<id>.json (one LevelSO each, naming its modules by id).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/storage/json.h"
#include "game/core/dynamic_object_type.h"
#include "game/core/enum_names.h"
#include "game/core/pool_keys.h"

namespace petloom {

class JsonReport;
class GameConfigsSO;

enum class PlaneType : std::int32_t {
  None = 0,
  Straight = 1,
  Left90 = 2,
  Right90 = 3,
  Left45 = 4,
  Right45 = 5,
  Up = 6,
  Down = 7,
};

enum class StaticObject : std::int32_t {
  None = 0,
  Barrier = 1,
  SpinBarrier = 2,
  Pillar = 3,
  Booster = 4,
  Barrier2 = 5,
  Hammer = 6,
  PunchGlove = 7,
  GateFood = 8,
  GateDamage = 9,
  GateHealth = 10,
};

enum class StaticObjectFullRoad : std::int32_t {
  None = 0,
  Saw = 1,
  BarrierChop = 2,
  BarrierSpin = 3,
  GateFood = 4,
  GateDamage = 5,
  GateHealth = 6,
};

// Which kind of cart item the road offers.
enum class DynamicObjectItemMode : std::int32_t { Food = 0, Health = 1, Attack = 2 };

template <>
struct EnumNames<PlaneType> {
  static constexpr std::string_view typeName = "PlaneType";
  static constexpr std::array<std::string_view, 8> names = {"None",    "Straight", "Left90", "Right90",
                                                            "Left45",  "Right45",  "Up",     "Down"};
};
static_assert(EnumNamesMatchEnum<PlaneType>());
template <>
struct EnumNames<StaticObject> {
  static constexpr std::string_view typeName = "StaticObject";
  static constexpr std::array<std::string_view, 11> names = {
      "None",     "Barrier", "SpinBarrier", "Pillar",   "Booster",   "Barrier2",
      "Hammer",   "PunchGlove", "GateFood", "GateDamage", "GateHealth"};
};
static_assert(EnumNamesMatchEnum<StaticObject>());
template <>
struct EnumNames<StaticObjectFullRoad> {
  static constexpr std::string_view typeName = "StaticObjectFullRoad";
  static constexpr std::array<std::string_view, 7> names = {"None",     "Saw",        "BarrierChop", "BarrierSpin",
                                                            "GateFood", "GateDamage", "GateHealth"};
};
static_assert(EnumNamesMatchEnum<StaticObjectFullRoad>());
template <>
struct EnumNames<DynamicObjectItemMode> {
  static constexpr std::string_view typeName = "DynamicObjectItemMode";
  static constexpr std::array<std::string_view, 3> names = {"Food", "Health", "Attack"};
};
static_assert(EnumNamesMatchEnum<DynamicObjectItemMode>());

// Pool keys whose copies are cart items (food and upgrade pieces).
constexpr bool IsCartItemKey(DynamicObjectType t) {
  return t == DynamicObjectType::Meat || t == DynamicObjectType::Fish || t == DynamicObjectType::Pig ||
         t == DynamicObjectType::HealthPiece || t == DynamicObjectType::AttackPiece;
}

struct DynamicObjectData {
  DynamicObjectType dynamicObjectType = DynamicObjectType::Meat;
  engine::vec3 objectLocalPos{0.0f};
  engine::quat objectLocalRotation{1, 0, 0, 0};
  engine::vec3 objectLocalScale{1.0f};
};

struct MonsterOnRoadData {
  MonsterOnRoadType monsterOnRoadType = MonsterOnRoadType::Bat1;
  engine::vec3 monsterLocalPos{0.0f};
  engine::quat monsterLocalRotation{1, 0, 0, 0};
  engine::vec3 monsterLocalScale{1.0f};
};

// assets/modules/<id>.json, an object (any other key is ignored):
//   "planeType"           PlaneType name                 default "Straight"
//   "staticObjectLeft1"   StaticObject name              default "None"  (the left half's fixed object)
//   "staticObjectRight1"  StaticObject name              default "None"
//   "staticFullRoad1"     StaticObjectFullRoad name      default "None"  (across the whole road)
//   "hasJumpPad"          bool                           default false
//   "jumpDistance"        number, above 0 and <= 10      default 2       (module lengths)
//   "dynamicObjectDatas"  array of objects               absent: nothing placed
//       "dynamicObjectType"   DynamicObjectType name     required; the entry is skipped without it
//       "onPath"              {"s": 0..road length, "x": sideways, "y": up}, numbers, default 0;
//                             s out of range is clamped. Wins over the two keys below.
//       "objectLocalPos"      [x, y, z]                  default [0, 0, 0]
//       "objectLocalRotation" [x, y, z, w], not zero     default identity (normalised)
//       "objectLocalScale"    [x, y, z], each above 0    default [1, 1, 1]
//   "monsterOnRoadDatas"  array of objects               absent: nothing placed
//       "monsterOnRoadType"   MonsterOnRoadType name     required; the entry is skipped without it
//       "onPath"              as above; the monster then faces the oncoming runner
//       "monsterLocalPos", "monsterLocalRotation", "monsterLocalScale"  as the object's three
// A bad value is reported and keeps its default; a bad entry is reported and skipped.
struct ModuleSO {
  std::string id;      // file stem, referenced by levels
  std::string source;  // "modules/<id>.json", for messages
  PlaneType planeType = PlaneType::Straight;
  StaticObject staticObjectLeft1 = StaticObject::None;
  StaticObject staticObjectRight1 = StaticObject::None;
  StaticObjectFullRoad staticFullRoad1 = StaticObjectFullRoad::None;
  bool hasJumpPad = false;
  float jumpDistance = 2.0f;
  // Absent arrays place nothing (a present but empty array also places nothing).
  bool hasDynamicObjectDatas = false;
  std::vector<DynamicObjectData> dynamicObjectDatas;
  bool hasMonsterOnRoadDatas = false;
  std::vector<MonsterOnRoadData> monsterOnRoadDatas;
};

// assets/levels/<id>.json, an object (any other key is ignored):
//   "moduleSOs"        array of module ids (file stems in modules/), in road order; required.
//                      An unknown id is reported and skipped.
//   "endgamePosition"  [x, y, z]                  default [0, 0, 0]
//   "endgameRotation"  [x, y, z, w], not zero     default identity (normalised)
struct LevelSO {
  std::string id;
  std::string source;
  std::vector<std::shared_ptr<const ModuleSO>> moduleSOs;
  engine::vec3 endgamePosition{0.0f};
  engine::quat endgameRotation{1, 0, 0, 0};
};

// Reads one module. Bad fields are reported through `r` and keep their defaults;
// a bad item or monster entry is skipped. `onPath` entries ({"s", "x"}) are turned
// into local positions and rotations along the path of the module's shape.
ModuleSO ReadModuleSO(const engine::Json& root, const std::string& id, JsonReport& r);

using ModuleLibrary = std::map<std::string, std::shared_ptr<const ModuleSO>, std::less<>>;

// Reads one level; module ids not found in `modules` are reported and skipped.
LevelSO ReadLevelSO(const engine::Json& root, const std::string& id, const ModuleLibrary& modules, JsonReport& r);

// Every <dir>/*.json as a module, keyed by file stem. Problems go to `problems`
// as "<file> <json-pointer>: <problem>".
ModuleLibrary LoadModuleLibrary(const std::filesystem::path& dir, std::vector<std::string>& problems,
                                bool quiet = false);

// The levels named by `ids`, read from <levelsDir>/<id>.json. A missing or broken
// file gives an empty level (reported); the list keeps one entry per id.
std::vector<std::shared_ptr<LevelSO>> LoadLevels(const std::filesystem::path& levelsDir,
                                                 const std::vector<std::string>& ids, const ModuleLibrary& modules,
                                                 std::vector<std::string>& problems, bool quiet = false);

// Fills cfg.levelDatas from its levelIds and the shipped level and module files
// (<assets>/levels, <assets>/modules) when it is still empty. Returns the count.
int EnsureLevelDatasLoaded(GameConfigsSO& cfg);

}  // namespace petloom
