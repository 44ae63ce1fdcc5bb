/*
 * Turns the JSON files of modules and levels into the structures the track is built from. Modules
 * are read first into a map keyed by file stem, and levels then look their modules up there and
 * share them by pointer. Reading is tolerant: a bad field, entry or file is reported through a
 * JsonReport and replaced by a default or skipped, so loading goes on to the end. The helpers at
 * the top hold the checks for enumerations, rotations, scales and positions along a road, and both
 * readers build on them.
 */
#include "game/runner/level_so.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/path/path_asset.h"
#include "engine/storage/files.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/game_configs_so.h"
#include "game/data/json_fields.h"

namespace petloom {
namespace {

using engine::Json;
namespace fs = std::filesystem;

// An absent key is silent, because the default already in out is meant to stand. A value of the
// wrong type or an unknown name is reported, and out is again left as it was.
template <class E>
void readEnumField(const Json& obj, std::string_view key, E& out, JsonReport& r, std::string_view at) {
  auto it = obj.find(std::string(key));
  if (it == obj.end()) return;
  if (!it->is_string()) {
    r.problem(JsonChild(at, key), std::string("expected a ") + std::string(EnumNames<E>::typeName) + " name");
    return;
  }
  const std::string name = it->get<std::string>();
  if (auto v = EnumFromString<E>(name)) {
    out = *v;
    return;
  }
  r.problem(JsonChild(at, key),
            "unknown " + std::string(EnumNames<E>::typeName) + " \"" + name + "\"; kept " +
                std::string(EnumToString(out)));
}

// A required enumeration of an entry: false (reported) when missing or unknown.
template <class E>
bool readEntryEnum(const Json& obj, std::string_view key, E& out, JsonReport& r, std::string_view at) {
  auto it = obj.find(std::string(key));
  // Missing and wrongly typed values are treated alike here, since an entry without a known type
  // cannot be placed. out is written only on success.
  if (it == obj.end() || !it->is_string()) {
    r.problem(JsonChild(at, key), std::string("missing ") + std::string(EnumNames<E>::typeName) + "; entry skipped");
    return false;
  }
  if (auto v = EnumFromString<E>(it->get<std::string>())) {
    out = *v;
    return true;
  }
  r.problem(JsonChild(at, key), "unknown " + std::string(EnumNames<E>::typeName) + " \"" + it->get<std::string>() +
                                    "\"; entry skipped");
  return false;
}

// The file gives x, y, z, w while the quat constructor takes w first, so the order changes on the
// way in and out. ReadColor serves as the reader of four numbers. The result is normalised: [0, 0,
// 0, 2] has length 2 and becomes quat(1, 0, 0, 0), the identity.
void readQuat(const Json& obj, std::string_view key, engine::quat& out, JsonReport& r, std::string_view at) {
  engine::vec4 v(out.x, out.y, out.z, out.w);
  if (!ReadColor(obj, key, v, r, at)) return;
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
  // Written as a negated comparison so that a NaN length is refused too, and the divisions below
  // never see a length near zero.
  if (!(len > 1e-6f)) {
    r.problem(JsonChild(at, key), "rotation of zero length; kept the identity");
    out = engine::quat(1, 0, 0, 0);
    return;
  }
  out = engine::quat(v.w / len, v.x / len, v.y / len, v.z / len);
}

// Reads into a copy, so out changes only after the check. One axis at or below 0 rejects the whole
// scale: [2, 0, 2] gives (1, 1, 1), not (2, 1, 2).
void readScale(const Json& obj, std::string_view key, engine::vec3& out, JsonReport& r, std::string_view at) {
  engine::vec3 s = out;
  if (!ReadVec3(obj, key, s, r, at)) return;
  if (!(s.x > 0 && s.y > 0 && s.z > 0)) {
    r.problem(JsonChild(at, key), "scale must be above 0 on every axis; kept (1, 1, 1)");
    out = engine::vec3(1.0f);
    return;
  }
  out = s;
}

// Path asset of a road shape; the shapeless road uses the straight one.
std::string_view pathAssetName(PlaneType t) {
  return t == PlaneType::None ? std::string_view("Straight") : EnumToString(t);
}

// "onPath": {"s": distance along the road, "x": sideways offset} -> local pose.
bool readOnPath(const Json& e, PlaneType plane, engine::vec3& pos, engine::quat& rot, JsonReport& r,
                const std::string& at) {
  auto it = e.find("onPath");
  // False means the caller must read the plain position and rotation keys instead. That holds for
  // an absent onPath and for one that is not an object; pos and rot are untouched in both cases.
  if (it == e.end()) return false;
  const std::string here = JsonChild(at, "onPath");
  if (!it->is_object()) {
    r.problem(here, "expected {\"s\": distance, \"x\": sideways}");
    return false;
  }
  float s = 0, x = 0, y = 0;
  ReadFloat(*it, "s", s, r, here);
  ReadFloat(*it, "x", x, r, here);
  ReadFloat(*it, "y", y, r, here);
  auto curve = engine::loadPathAsset(pathAssetName(plane));
  // Clamping keeps the entry on the road instead of dropping it: on a road 45 long, s = 50 is
  // reported and placed at 45.
  if (s < 0 || s > curve->length()) {
    r.problem(JsonChild(here, "s"), "outside the road (0.." + std::to_string(curve->length()) + "); clamped");
    s = std::clamp(s, 0.0f, curve->length());
  }
  // Builds a right-angled frame at s. With the curve's up along +y and forward along +z, right
  // comes out as +x, so x = -2 lies 2 units to the left of the middle line. up is recomputed from
  // the other two, so it stays square to the road on slopes, and y is measured along it.
  const engine::vec3 forward = glm::normalize(curve->tangentAt(s));
  const engine::vec3 right = glm::normalize(glm::cross(curve->up(), forward));
  const engine::vec3 up = glm::cross(forward, right);
  pos = curve->pointAt(s) + right * x + up * y;
  rot = engine::mathf::lookRotation(forward, up);
  return true;
}

}  // namespace

ModuleSO ReadModuleSO(const Json& root, const std::string& id, JsonReport& r) {
  ModuleSO m;
  m.id = id;
  m.source = r.source();
  if (!root.is_object()) {
    r.problem("", "the top level must be an object");
    return m;
  }
  // The shape has to be known before the entries below are read, because onPath is resolved
  // against the path of m.planeType.
  readEnumField(root, "planeType", m.planeType, r, "");
  readEnumField(root, "staticObjectLeft1", m.staticObjectLeft1, r, "");
  readEnumField(root, "staticObjectRight1", m.staticObjectRight1, r, "");
  readEnumField(root, "staticFullRoad1", m.staticFullRoad1, r, "");
  ReadBool(root, "hasJumpPad", m.hasJumpPad, r, "");
  float jump = m.jumpDistance;
  if (ReadFloat(root, "jumpDistance", jump, r, "")) {
    // The limit is tested on a local copy, so a refused value such as 0 or 12 never reaches the
    // module.
    if (jump > 0 && jump <= 10) m.jumpDistance = jump;
    else r.problem("/jumpDistance", "must be above 0 and at most 10 module lengths; kept 2");
  }

  if (const Json* items = FindArray(root, "dynamicObjectDatas", r, "")) {
    // Records that the array was there, even if it is empty or all its entries are skipped;
    // ModuleController::Init passes a list on only when this is set.
    m.hasDynamicObjectDatas = true;
    for (size_t i = 0; i < items->size(); ++i) {
      const std::string at = JsonChild("/dynamicObjectDatas", i);
      const Json& e = (*items)[i];
      if (!e.is_object()) {
        r.problem(at, "expected an object; entry skipped");
        continue;
      }
      // A fresh entry for each round, so fields missing from the file fall back to the defaults
      // and not to the previous entry's values.
      DynamicObjectData d;
      if (!readEntryEnum(e, "dynamicObjectType", d.dynamicObjectType, r, at)) continue;
      const bool hasPos = e.contains("objectLocalPos");
      // When onPath is used, objectLocalRotation is not read at all, as the rotation follows the
      // road. The scale is read in either case.
      if (readOnPath(e, m.planeType, d.objectLocalPos, d.objectLocalRotation, r, at)) {
        if (hasPos) r.problem(at, "give either onPath or objectLocalPos, not both; onPath used");
      } else {
        ReadVec3(e, "objectLocalPos", d.objectLocalPos, r, at);
        readQuat(e, "objectLocalRotation", d.objectLocalRotation, r, at);
      }
      readScale(e, "objectLocalScale", d.objectLocalScale, r, at);
      m.dynamicObjectDatas.push_back(d);
    }
  }
  if (const Json* monsters = FindArray(root, "monsterOnRoadDatas", r, "")) {
    m.hasMonsterOnRoadDatas = true;
    for (size_t i = 0; i < monsters->size(); ++i) {
      const std::string at = JsonChild("/monsterOnRoadDatas", i);
      const Json& e = (*monsters)[i];
      if (!e.is_object()) {
        r.problem(at, "expected an object; entry skipped");
        continue;
      }
      MonsterOnRoadData d;
      if (!readEntryEnum(e, "monsterOnRoadType", d.monsterOnRoadType, r, at)) continue;
      const bool hasPos = e.contains("monsterLocalPos");
      if (readOnPath(e, m.planeType, d.monsterLocalPos, d.monsterLocalRotation, r, at)) {
        if (hasPos) r.problem(at, "give either onPath or monsterLocalPos, not both; onPath used");
        // Monsters face the runner coming towards them.
        d.monsterLocalRotation = d.monsterLocalRotation * engine::quat(0, 0, 1, 0);
      } else {
        ReadVec3(e, "monsterLocalPos", d.monsterLocalPos, r, at);
        readQuat(e, "monsterLocalRotation", d.monsterLocalRotation, r, at);
      }
      readScale(e, "monsterLocalScale", d.monsterLocalScale, r, at);
      m.monsterOnRoadDatas.push_back(d);
    }
  }
  return m;
}

LevelSO ReadLevelSO(const Json& root, const std::string& id, const ModuleLibrary& modules, JsonReport& r) {
  LevelSO level;
  level.id = id;
  level.source = r.source();
  if (!root.is_object()) {
    r.problem("", "the top level must be an object");
    return level;
  }
  std::vector<std::string> ids;
  if (!ReadStringList(root, "moduleSOs", ids, r, "")) r.problem("/moduleSOs", "missing list of module ids");
  // Order and repeats are kept: a module listed twice appears twice on the road. A skipped id
  // closes the gap, so later modules move up one place.
  for (size_t i = 0; i < ids.size(); ++i) {
    auto it = modules.find(ids[i]);
    if (it == modules.end()) {
      r.problem(JsonChild("/moduleSOs", i), "no module \"" + ids[i] + "\" in modules/; skipped");
      continue;
    }
    level.moduleSOs.push_back(it->second);
  }
  ReadVec3(root, "endgamePosition", level.endgamePosition, r, "");
  readQuat(root, "endgameRotation", level.endgameRotation, r, "");
  return level;
}

ModuleLibrary LoadModuleLibrary(const fs::path& dir, std::vector<std::string>& problems, bool quiet) {
  ModuleLibrary out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    problems.push_back("modules/: folder missing (" + dir.string() + ")");
    if (!quiet) engine::Log::errorf("level content: module folder {} is missing", dir.string());
    return out;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is not defined, so sorting keeps the order of the reported problems the same
  // from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string id = file.stem().string();
    JsonReport r("modules/" + file.filename().string(), quiet);
    auto json = engine::readJsonFile(file);
    if (!json) {
      r.problem("", "not valid JSON; module skipped");
    } else {
      // Modules are stored as const because several levels, and the slots showing them, share the
      // same object.
      out.emplace(id, std::make_shared<const ModuleSO>(ReadModuleSO(*json, id, r)));
    }
    for (const auto& m : r.messages()) problems.push_back(m);
  }
  return out;
}

std::vector<std::shared_ptr<LevelSO>> LoadLevels(const fs::path& levelsDir, const std::vector<std::string>& ids,
                                                 const ModuleLibrary& modules, std::vector<std::string>& problems,
                                                 bool quiet) {
  std::vector<std::shared_ptr<LevelSO>> out;
  out.reserve(ids.size());
  for (const auto& id : ids) {
    const fs::path file = levelsDir / (id + ".json");
    JsonReport r("levels/" + id + ".json", quiet);
    auto level = std::make_shared<LevelSO>();
    // Set before the file is read, so a level whose file is missing or broken still carries its id
    // and source.
    level->id = id;
    level->source = r.source();
    if (auto json = engine::readJsonFile(file)) {
      *level = ReadLevelSO(*json, id, modules, r);
    } else {
      r.problem("", engine::files::exists(file) ? "not valid JSON; the level is empty" : "file missing; the level is empty");
    }
    for (const auto& m : r.messages()) problems.push_back(m);
    // Pushed even when reading failed, so position i in the result matches ids[i].
    out.push_back(std::move(level));
  }
  return out;
}

int EnsureLevelDatasLoaded(GameConfigsSO& cfg) {
  // Safe to call repeatedly: levels already present are kept and no file is read. With no levelIds
  // the list stays empty, and the next call reads the module folder again.
  if (!cfg.levelDatas.empty()) return static_cast<int>(cfg.levelDatas.size());
  std::vector<std::string> problems;
  auto modules = LoadModuleLibrary(assetsDir() / "modules", problems);
  cfg.levelDatas = LoadLevels(assetsDir() / "levels", cfg.levelIds, modules, problems);
  return static_cast<int>(cfg.levelDatas.size());
}

}  // namespace petloom
