#include "game/runner/content_check.h"
#include "game/endgame/land_content_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/math/mathf.h"
#include "engine/path/path_asset.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "game/core/pool_data.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/content_rules.h"
#include "game/data/game_configs_so.h"
#include "game/data/json_fields.h"
#include "game/runner/level_scene_setup.h"
#include "game/runner/level_so.h"
#include "game/runner/module_templates.h"
#include "game/data/constants.h"

namespace petloom {
namespace {

namespace fs = std::filesystem;
using engine::vec3;

constexpr float kMinX = -3.5f, kMaxX = 3.5f;  // where the runner can steer
constexpr float kMonsterReach = 1.3f;          // monster radius plus the runner's half width
constexpr float kMonsterBand = 3.0f;           // monsters this close along the road meet the runner together
constexpr float kEndgameSlack = 60.0f;
constexpr float kRoadHalf = 4.0f;              // the road's surface: half its width
constexpr float kPickupRadius = 0.7f;          // how far a pickup reaches around its point
constexpr float kFixedHalfReach = 1.6f;        // half width of a half-road fixed obstacle
constexpr float kFixedDepth = 0.8f;            // half depth of a fixed obstacle along the road
constexpr float kOffPathSlack = 0.5f;          // how far beyond a road end or off its surface a point may sit

bool IsPooledObstacle(DynamicObjectType t) {
  return t == DynamicObjectType::Barrier || t == DynamicObjectType::BarrierSpin ||
         t == DynamicObjectType::Barrier2 || t == DynamicObjectType::Pillar;
}
bool IsPickup(DynamicObjectType t) { return !IsPooledObstacle(t); }

bool IsHalfObstacle(StaticObject k) {
  return k == StaticObject::Barrier || k == StaticObject::SpinBarrier || k == StaticObject::Pillar ||
         k == StaticObject::Barrier2 || k == StaticObject::Hammer || k == StaticObject::PunchGlove;
}
bool IsFullObstacle(StaticObjectFullRoad k) {
  return k == StaticObjectFullRoad::Saw || k == StaticObjectFullRoad::BarrierChop ||
         k == StaticObjectFullRoad::BarrierSpin;
}

// How hard a module is to run clean: obstacles one each (whole-road two), monsters two.
int HazardOf(const ModuleSO& m) {
  int h = (IsHalfObstacle(m.staticObjectLeft1) ? 1 : 0) + (IsHalfObstacle(m.staticObjectRight1) ? 1 : 0) +
          (IsFullObstacle(m.staticFullRoad1) ? 2 : 0);
  for (const auto& d : m.dynamicObjectDatas) h += IsPooledObstacle(d.dynamicObjectType) ? 1 : 0;
  h += 2 * static_cast<int>(m.monsterOnRoadDatas.size());
  return h;
}

std::string warn(std::string s) { return "warning: " + s; }

struct Paths {
  std::map<PlaneType, std::shared_ptr<const engine::PathCurve>> curves;
};

struct RoadPlace {
  float s = 0;    // distance along the path
  float x = 0;    // signed sideways offset
  float off = 0;  // how far the point lies beyond the road's ends or above/below its surface
};

RoadPlace roadPlace(const engine::PathCurve& c, vec3 p) {
  RoadPlace best;
  float bestD = 1e30f;
  for (float s = 0; s <= c.length(); s += 0.25f) {
    const vec3 q = c.pointAt(s);
    const float d = glm::length(p - q);
    if (d < bestD) {
      bestD = d;
      const vec3 fwd = glm::normalize(c.tangentAt(s));
      const vec3 side = glm::normalize(glm::cross(c.up(), fwd));
      const vec3 rel = p - q;
      best.s = s;
      best.x = glm::dot(rel, side);
      best.off = std::sqrt(std::max(0.0f, glm::dot(rel, rel) - best.x * best.x));
    }
  }
  return best;
}

// Distance along the path and signed sideways offset of a local point.
std::pair<float, float> roadCoordinates(const engine::PathCurve& c, vec3 p) {
  const RoadPlace r = roadPlace(c, p);
  return {r.s, r.x};
}

template <class SO>
std::shared_ptr<SO> loadPool(const fs::path& assets, std::vector<std::string>& out) {
  auto asset = std::make_shared<SO>();
  const std::string name = "pools/" + std::string(SO::kClassName) + ".json";
  auto json = engine::readJsonFile(assets / name);
  if (!json) out.push_back(name + " : " + (engine::files::exists(assets / name) ? "not valid JSON" : "file missing"));
  else asset->LoadFromJson(*json, name);
  return asset;
}

void checkModule(const ModuleSO& m, const Paths& paths, const DynamicObjectPoolSO& items,
                 const MonsterOnRoadPoolSO& monsters, std::vector<std::string>& out) {
  const std::string& f = m.source;
  auto it = paths.curves.find(m.planeType);
  if (it == paths.curves.end() || !it->second) {
    out.push_back(f + " /planeType: no road path for " + std::string(EnumToString(m.planeType)));
    return;
  }
  const engine::PathCurve& curve = *it->second;
  if (m.hasJumpPad && !(m.jumpDistance > 0)) out.push_back(f + " /jumpDistance: must be above 0");
  for (size_t i = 0; i < m.dynamicObjectDatas.size(); ++i) {
    const auto& d = m.dynamicObjectDatas[i];
    const std::string at = f + " " + JsonChild("/dynamicObjectDatas", i);
    if (!items.Find(d.dynamicObjectType))
      out.push_back(at + "/dynamicObjectType: pool key " + std::string(EnumToString(d.dynamicObjectType)) +
                    " is not in pools/DynamicObjectPoolSO.json");
    const RoadPlace p = roadPlace(curve, d.objectLocalPos);
    const float x = p.x;
    const std::string kind = std::string(EnumToString(d.dynamicObjectType));
    if (std::fabs(x) > kRoadHalf + 0.01f)
      out.push_back(at + "/objectLocalPos: " + kind + " at sideways offset " + std::to_string(x) +
                    " is off the road (half width " + std::to_string(kRoadHalf) + ")");
    else if (x < kMinX - 0.01f || x > kMaxX + 0.01f)
      out.push_back(warn(at + "/objectLocalPos: sideways offset " + std::to_string(x) + " is out of the runner's reach"));
    if (p.off > kOffPathSlack)
      out.push_back(at + "/objectLocalPos: " + kind + " lies " + std::to_string(p.off) +
                    " beyond the ends or off the surface of the road");
    // A pickup inside a fixed obstacle cannot be taken without the hit.
    if (!IsPickup(d.dynamicObjectType) || m.planeType == PlaneType::None) continue;
    const float fixedS = curve.length() * Constants::STATIC_OBJECT_PART_1_PATH_VALUE;
    if (std::fabs(p.s - fixedS) > kFixedDepth + kPickupRadius) continue;
    std::string inside;
    if (IsFullObstacle(m.staticFullRoad1)) {
      inside = "the whole-road " + std::string(EnumToString(m.staticFullRoad1));
    } else if (m.staticFullRoad1 == StaticObjectFullRoad::None) {
      const float halfX = kRoadWidth * 0.25f;
      if (IsHalfObstacle(m.staticObjectLeft1) && std::fabs(x + halfX) < kFixedHalfReach + kPickupRadius)
        inside = "the left " + std::string(EnumToString(m.staticObjectLeft1));
      else if (IsHalfObstacle(m.staticObjectRight1) && std::fabs(x - halfX) < kFixedHalfReach + kPickupRadius)
        inside = "the right " + std::string(EnumToString(m.staticObjectRight1));
    }
    if (!inside.empty())
      out.push_back(at + ": " + kind + " sits inside " + inside + "; it cannot be reached without the hit");
  }
  std::vector<std::pair<float, float>> placed;  // (s, x) of each monster
  for (size_t i = 0; i < m.monsterOnRoadDatas.size(); ++i) {
    const auto& d = m.monsterOnRoadDatas[i];
    const std::string at = f + " " + JsonChild("/monsterOnRoadDatas", i);
    if (!monsters.Find(d.monsterOnRoadType))
      out.push_back(at + "/monsterOnRoadType: pool key " + std::string(EnumToString(d.monsterOnRoadType)) +
                    " is not in pools/MonsterOnRoadPoolSO.json");
    placed.push_back(roadCoordinates(curve, d.monsterLocalPos));
  }
  // A runner without a following pet must be able to steer past every monster.
  for (size_t i = 0; i < placed.size(); ++i) {
    bool gap = false;
    for (float c = kMinX; c <= kMaxX + 1e-4f && !gap; c += 0.05f) {
      bool clear = true;
      for (const auto& [s, x] : placed)
        if (std::fabs(s - placed[i].first) < kMonsterBand && std::fabs(c - x) < kMonsterReach) clear = false;
      gap = clear;
    }
    if (!gap)
      out.push_back(f + " " + JsonChild("/monsterOnRoadDatas", i) +
                    ": monsters cover the whole road here; a runner without a pet cannot pass");
  }
}

// The runner starts three quarters along the first module: what lies on it up to just
// ahead of that point is behind the runner, or under the cart and taken before the run.
void checkFirstModule(const LevelSO& level, const Paths& paths, std::vector<std::string>& out) {
  const ModuleSO& m = *level.moduleSOs.front();
  auto it = paths.curves.find(m.planeType);
  if (it == paths.curves.end() || !it->second) return;
  const engine::PathCurve& curve = *it->second;
  const float start = Constants::PLAYER_SPAWN_LOCATION * curve.length() + kPickupRadius;
  const std::string at = level.source + " /moduleSOs/0: " + m.source + " ";
  const auto behind = [&](const std::string& what) {
    out.push_back(at + what + ": before the runner's start (" + std::to_string(start) +
                  " along the first module), it cannot be played");
  };
  for (size_t i = 0; i < m.dynamicObjectDatas.size(); ++i) {
    const auto& d = m.dynamicObjectDatas[i];
    if (roadPlace(curve, d.objectLocalPos).s <= start)
      behind(JsonChild("/dynamicObjectDatas", i) + " (" + std::string(EnumToString(d.dynamicObjectType)) + ")");
  }
  for (size_t i = 0; i < m.monsterOnRoadDatas.size(); ++i)
    if (roadPlace(curve, m.monsterOnRoadDatas[i].monsterLocalPos).s <= start)
      behind(JsonChild("/monsterOnRoadDatas", i) + " (" +
             std::string(EnumToString(m.monsterOnRoadDatas[i].monsterOnRoadType)) + ")");
  // The fixed objects stand at half the module.
  if (Constants::STATIC_OBJECT_PART_1_PATH_VALUE * curve.length() <= start &&
      (m.staticFullRoad1 != StaticObjectFullRoad::None || m.staticObjectLeft1 != StaticObject::None ||
       m.staticObjectRight1 != StaticObject::None))
    behind("fixed objects");
}

void checkLevel(const LevelSO& level, const RunnerLevelSettings& scene, const Paths& paths,
                const DynamicObjectPoolSO& itemPool, std::vector<std::string>& out) {
  const std::string& f = level.source;
  const int n = scene.platformNumberTarget, s = scene.playerSpawnOffsetPlatform;
  const int c = static_cast<int>(level.moduleSOs.size());
  if (c < std::max(s, 1)) {
    out.push_back(f + " /moduleSOs: " + std::to_string(c) + " modules give the runner no path (at least " +
                  std::to_string(std::max(s, 1)) + " needed)");
    return;
  }
  checkFirstModule(level, paths, out);
  const int shown = std::min(c, n - s);
  const int run = scene.isRecycling ? c : std::min(c, n - 1) - s + 1;
  if (!scene.isRecycling && c > shown + 1)
    out.push_back(warn(f + " /moduleSOs: modules from index " + std::to_string(shown + 1) + " on are never shown"));
  for (int k = 0; k < run && k < c; ++k) {
    const ModuleSO& m = *level.moduleSOs[static_cast<size_t>(k)];
    if (m.hasJumpPad && static_cast<float>(k) + 0.95f + m.jumpDistance > static_cast<float>(run) + 1e-3f)
      out.push_back(f + " " + JsonChild("/moduleSOs", static_cast<size_t>(k)) + ": the jump pad of " + m.id +
                    " throws the runner past the end of the track");
    if (!m.hasJumpPad || !(m.jumpDistance > 0)) continue;
    // The runner is in the air from the pad over jumpDistance module lengths (at the
    // least): pickups below cannot be reached.
    const float padAt = Constants::MODULE_LENGTH * (static_cast<float>(k) + Constants::STATIC_JUMPPAD_PATH_VALUE);
    const float landAt = padAt + m.jumpDistance * Constants::MODULE_LENGTH;
    for (int j = k; j < c && static_cast<float>(j) * Constants::MODULE_LENGTH < landAt; ++j) {
      const ModuleSO& under = *level.moduleSOs[static_cast<size_t>(j)];
      auto it = paths.curves.find(under.planeType);
      if (it == paths.curves.end() || !it->second) continue;
      for (size_t i = 0; i < under.dynamicObjectDatas.size(); ++i) {
        const auto& d = under.dynamicObjectDatas[i];
        if (!IsPickup(d.dynamicObjectType)) continue;
        const float at = static_cast<float>(j) * Constants::MODULE_LENGTH + roadPlace(*it->second, d.objectLocalPos).s;
        if (at > padAt + kPickupRadius && at < landAt - kPickupRadius)
          out.push_back(f + " " + JsonChild("/moduleSOs", static_cast<size_t>(j)) + ": " + under.source + " " +
                        JsonChild("/dynamicObjectDatas", i) + " (" + std::string(EnumToString(d.dynamicObjectType)) +
                        ") lies under the jump from module " + std::to_string(k) + " and cannot be reached");
      }
    }
  }
  // Copies taken at once by the shown modules against the pool's initial size.
  std::map<DynamicObjectType, int> counts;
  for (int k = 0; k < (scene.isRecycling ? std::min(c, n - s) : shown); ++k)
    for (const auto& d : level.moduleSOs[static_cast<size_t>(k)]->dynamicObjectDatas) ++counts[d.dynamicObjectType];
  for (const auto& [key, count] : counts)
    if (const PoolData* p = itemPool.Find(key); p && count > p->poolAmmount)
      out.push_back(warn(f + ": " + std::to_string(count) + " " + std::string(EnumToString(key)) +
                         " on the track at once, the pool starts with " + std::to_string(p->poolAmmount)));
  // The endgame land should sit near the end of the track.
  vec3 pos(0.0f);
  engine::quat rot(1, 0, 0, 0);
  for (int k = 0; k < shown; ++k) {
    auto it = paths.curves.find(level.moduleSOs[static_cast<size_t>(k)]->planeType);
    if (it == paths.curves.end() || !it->second) return;
    const auto& curve = *it->second;
    pos += rot * curve.pointAt(curve.length());
    rot = rot * engine::mathf::lookRotation(curve.tangentAt(curve.length()));
  }
  if (glm::length(level.endgamePosition - pos) > kEndgameSlack)
    out.push_back(warn(f + " /endgamePosition: " + std::to_string(glm::length(level.endgamePosition - pos)) +
                       " away from the end of the track"));
}

}  // namespace

int checkContentIn(const fs::path& assets, const RunnerLevelSettings& scene, std::vector<std::string>& errors) {
  std::vector<std::string> out;
  if (scene.platformNumberTarget <= scene.playerSpawnOffsetPlatform || scene.playerSpawnOffsetPlatform < 0)
    out.push_back("scenes: platformNumberTarget must be above playerSpawnOffsetPlatform (and that at least 0)");

  // Configuration and catalogues.
  GameConfigsSO cfg;
  const fs::path cfgFile = assets / "config" / "GameConfigsSO.json";
  if (auto root = engine::readJsonFile(cfgFile)) {
    cfg.Load(*root, cfgFile);
    for (const auto& p : cfg.loadProblems) out.push_back(p);
    for (auto& p : CheckCatalogueRules(cfg)) out.push_back(std::move(p));
  } else {
    out.push_back(std::string("config/GameConfigsSO.json : ") +
                  (engine::files::exists(cfgFile) ? "not valid JSON" : "file missing"));
  }

  // Road shapes of the module template.
  Paths paths;
  for (size_t t = 0; t < EnumCount<PlaneType>(); ++t) {
    const auto type = static_cast<PlaneType>(t);
    const std::string name = type == PlaneType::None ? "Straight" : std::string(EnumToString(type));
    const fs::path file = assets / "paths" / (name + ".json");
    if (!engine::files::exists(file)) {
      out.push_back("paths/" + name + ".json : missing; modules of shape " + std::string(EnumToString(type)) +
                    " have no road");
      continue;
    }
    paths.curves[type] = engine::loadPathFile(file, name);
  }
  if (auto it = paths.curves.find(PlaneType::Straight); it != paths.curves.end())
    if (std::fabs(it->second->length() - 45.0f) > 0.01f)
      out.push_back("paths/Straight.json : the straight road must be 45 long, is " +
                    std::to_string(it->second->length()));

  auto itemPool = loadPool<DynamicObjectPoolSO>(assets, out);
  auto monsterPool = loadPool<MonsterOnRoadPoolSO>(assets, out);
  for (DynamicObjectType key : {DynamicObjectType::Meat, DynamicObjectType::Fish, DynamicObjectType::Pig,
                                DynamicObjectType::AttackPiece, DynamicObjectType::HealthPiece})
    if (!itemPool->Find(key))
      out.push_back("pools/DynamicObjectPoolSO.json /serializableDictionaryPoolData: key " +
                    std::string(EnumToString(key)) + " is needed by gates and the cart");

  // Modules and levels.
  std::vector<std::string> parse;
  auto modules = LoadModuleLibrary(assets / "modules", parse, true);
  for (auto& p : parse) out.push_back(std::move(p));
  if (modules.size() < 20) out.push_back(warn("modules/: fewer than 20 modules"));
  for (const auto& [id, m] : modules) checkModule(*m, paths, *itemPool, *monsterPool, out);

  parse.clear();
  auto levels = LoadLevels(assets / "levels", cfg.levelIds, modules, parse, true);
  for (auto& p : parse) out.push_back(std::move(p));
  for (const auto& level : levels) checkLevel(*level, scene, paths, *itemPool, out);
  // Later levels should be harder: the last third's mean hazard above the first third's.
  if (levels.size() >= 6) {
    const size_t third = levels.size() / 3;
    auto mean = [&](size_t from, size_t to) {
      float sum = 0;
      for (size_t i = from; i < to; ++i)
        for (const auto& m : levels[i]->moduleSOs) sum += static_cast<float>(HazardOf(*m));
      return sum / static_cast<float>(to - from);
    };
    const float early = mean(0, third), late = mean(levels.size() - third, levels.size());
    if (!(late > early))
      out.push_back(warn("levels: the last " + std::to_string(third) + " levels (hazard " + std::to_string(late) +
                         ") are not harder than the first (hazard " + std::to_string(early) + ")"));
  }

  CheckLandContent(assets, out);

  int count = 0;
  for (auto& line : out) {
    if (line.rfind("warning: ", 0) != 0) ++count;
    errors.push_back(std::move(line));
  }
  return count;
}

int checkContentIn(const fs::path& assets, std::vector<std::string>& errors) {
  return checkContentIn(assets, RunnerLevelSettings{}, errors);
}

int checkContent(std::vector<std::string>& errors) { return checkContentIn(assetsDir(), errors); }

}  // namespace petloom
