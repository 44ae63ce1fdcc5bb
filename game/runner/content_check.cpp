#include "game/runner/content_check.h"

#include "game/audio/audio_scene_setup.h"
#include "game/endgame/land_content_check.h"
#include "game/endgame/land_pets_check.h"
#include "game/meta/lucky_wheel_settings.h"
#include "game/meta/shop_grid_sizes.h"
#include "game/meta/monster_dex_entries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <memory>

#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/path/path_asset.h"
#include "engine/storage/assets_dir.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "game/arena/arena_content_check.h"
#include "game/battle/battle_content_check.h"
#include "game/core/pool_data.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/content_rules.h"
#include "game/data/game_configs_so.h"
#include "game/data/json_fields.h"
#include "game/pets/pet_look.h"
#include "game/runner/content_file_checks.h"
#include "game/runner/level_scene_setup.h"
#include "game/runner/level_so.h"
#include "game/runner/module_templates.h"
#include "game/data/constants.h"
#include "game/meta/main_hud_settings.h"
#include "game/meta/small_popups_settings.h"
#include "game/services/connectivity_settings.h"
#include "game/meta/skin_content_check.h"
#include "game/meta/badge_list.h"
#include "game/meta/chest_settings.h"
#include "game/meta/daily_content_check.h"
#include "game/services/ads_content_check.h"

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
  std::set<PlaneType> damaged;  // shapes whose file is reported already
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

// A pool file; null (and one line) when it is missing or not JSON, so that keys
// looked up in it are not reported once per module as well.
template <class SO>
std::shared_ptr<SO> loadPool(const fs::path& assets, std::vector<std::string>& out) {
  const std::string name = "pools/" + std::string(SO::kClassName) + ".json";
  std::optional<engine::Json> json;
  {
    engine::LogCapture quiet;
    json = engine::readJsonFile(assets / name);
  }
  if (!json) {
    out.push_back(name + " : " + (engine::files::exists(assets / name) ? "not valid JSON" : "file missing"));
    return nullptr;
  }
  auto asset = std::make_shared<SO>();
  engine::LogCapture capture;
  asset->LoadFromJson(*json, name);
  for (const auto& line : capture.lines())
    if (line.level != engine::LogLevel::Info) out.push_back(line.text);
  return asset;
}

// Road shapes of the module template, by file. A file that is missing, not JSON or
// read with a fallback (fewer than two points, say) is one error, and its shape
// stays out of `curves`: modules on it are not checked against a stand-in road.
void loadPaths(const fs::path& assets, Paths& paths, std::vector<std::string>& out) {
  for (size_t t = 0; t < EnumCount<PlaneType>(); ++t) {
    const auto type = static_cast<PlaneType>(t);
    const std::string name = type == PlaneType::None ? "Straight" : std::string(EnumToString(type));
    const std::string rel = "paths/" + name + ".json";
    auto text = engine::files::readAll(assets / rel);
    if (!text) {
      out.push_back(rel + " : missing; modules of shape " + std::string(EnumToString(type)) + " have no road");
      paths.damaged.insert(type);
      continue;
    }
    engine::LogCapture capture;
    auto curve = engine::parsePathAsset(*text, name);
    bool damaged = false;
    for (const auto& line : capture.lines())
      if (line.level != engine::LogLevel::Info) {
        out.push_back(rel + " : " + line.text);
        damaged = true;
      }
    if (damaged) paths.damaged.insert(type);
    else paths.curves[type] = std::move(curve);
  }
}

// `items` and `monsters` are null when their pool file is damaged (reported once).
void checkModule(const ModuleSO& m, const Paths& paths, const DynamicObjectPoolSO* items,
                 const MonsterOnRoadPoolSO* monsters, std::vector<std::string>& out) {
  const std::string& f = m.source;
  if (paths.damaged.count(m.planeType)) return;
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
    if (items && !items->Find(d.dynamicObjectType))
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
    if (monsters && !monsters->Find(d.monsterOnRoadType))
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
                const DynamicObjectPoolSO* itemPool, std::vector<std::string>& out) {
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
    if (const PoolData* p = itemPool ? itemPool->Find(key) : nullptr; p && count > p->poolAmmount)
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

int checkContentIn(const fs::path& assets, const RunnerLevelSettings& scene, std::vector<std::string>& errors,
                   bool renderSounds) {
  std::vector<std::string> out;
  if (scene.platformNumberTarget <= scene.playerSpawnOffsetPlatform || scene.playerSpawnOffsetPlatform < 0)
    out.push_back("scenes: platformNumberTarget must be above playerSpawnOffsetPlatform (and that at least 0)");

  // Configuration and catalogues. A catalogue file damaged at its root is its one
  // error: the rules across files are left until it reads again.
  GameConfigsSO cfg;
  const fs::path cfgFile = assets / "config" / "GameConfigsSO.json";
  // The loaders' own log lines are kept quiet: every problem is in the list below.
  std::optional<engine::Json> root;
  GameConfigsSO::CatalogueFiles files;
  {
    engine::LogCapture quiet;
    root = engine::readJsonFile(cfgFile);
    files = GameConfigsSO::ReadCatalogueFiles(cfgFile.parent_path());
  }
  if (root && root->is_object()) {
    bool whole = true;
    for (std::string_view name : GameConfigsSO::kCatalogueFileNames) {
      auto it = files.find(name);
      whole = whole && it != files.end() && it->second && it->second->is_object();
    }
    {
      engine::LogCapture quiet;  // the problems are listed below
      cfg.LoadWith(*root, "config/GameConfigsSO.json", files);
    }
    for (const auto& p : cfg.loadProblems) out.push_back(p);
    PetLookLibrary looks;
    const bool haveLooks = LoadPetLooksIn(assets, looks, out);
    if (whole && haveLooks)
      for (auto& p : CheckCatalogueRules(cfg, looks)) out.push_back(std::move(p));
    if (whole && haveLooks) CheckMonsterDexContent(cfg, looks, out);
    CheckBattleContent(cfg, assets, out);
    if (whole) CheckArenaContent(cfg, out);
    if (whole) CheckLandPetsContent(cfg, assets, out);
    CheckSkinContent(cfg, out);
    CheckBadgeContent(assets, cfg, out);
    if (whole) CheckShopGridContent(assets, cfg, out);
  } else {
    out.push_back(std::string("config/GameConfigsSO.json : ") +
                  (!engine::files::exists(cfgFile) ? "file missing"
                   : root                          ? "the top level must be an object"
                                                   : "not valid JSON"));
  }
  CheckStandaloneContent(assets, out);
  CheckChestContent(assets, cfg, out);

  Paths paths;
  loadPaths(assets, paths, out);
  if (auto it = paths.curves.find(PlaneType::Straight); it != paths.curves.end())
    if (std::fabs(it->second->length() - 45.0f) > 0.01f)
      out.push_back("paths/Straight.json : the straight road must be 45 long, is " +
                    std::to_string(it->second->length()));

  auto itemPool = loadPool<DynamicObjectPoolSO>(assets, out);
  auto monsterPool = loadPool<MonsterOnRoadPoolSO>(assets, out);
  for (DynamicObjectType key : {DynamicObjectType::Meat, DynamicObjectType::Fish, DynamicObjectType::Pig,
                                DynamicObjectType::AttackPiece, DynamicObjectType::HealthPiece})
    if (itemPool && !itemPool->Find(key))
      out.push_back("pools/DynamicObjectPoolSO.json /serializableDictionaryPoolData: key " +
                    std::string(EnumToString(key)) + " is needed by gates and the cart");

  // Modules and levels.
  std::vector<std::string> parse;
  ModuleLibrary modules;
  {
    engine::LogCapture quiet;
    modules = LoadModuleLibrary(assets / "modules", parse, true);
  }
  for (auto& p : parse) out.push_back(std::move(p));
  if (modules.size() < 20) out.push_back(warn("modules/: fewer than 20 modules"));
  for (const auto& [id, m] : modules) checkModule(*m, paths, itemPool.get(), monsterPool.get(), out);
  // A module file that did not load is reported above; levels using it get a stand-in
  // so they do not report it again, and their track is not checked.
  std::set<std::string> brokenModules;
  {
    std::error_code ec;
    for (fs::directory_iterator it(assets / "modules", ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".json" && !modules.count(it->path().stem().string()))
        brokenModules.insert(it->path().stem().string());
  }
  ModuleLibrary withStandIns = modules;
  for (const auto& id : brokenModules) {
    auto standIn = std::make_shared<ModuleSO>();
    standIn->id = id;
    withStandIns.emplace(id, std::move(standIn));
  }

  parse.clear();
  std::vector<std::shared_ptr<LevelSO>> levels;
  {
    engine::LogCapture quiet;
    levels = LoadLevels(assets / "levels", cfg.levelIds, withStandIns, parse, true);
  }
  std::set<std::string> brokenLevels;
  for (auto& p : parse) {
    // A level file that did not load at all is reported at its root as empty.
    if (const size_t at = p.find(" /: "); at != std::string::npos && p.ends_with("the level is empty"))
      brokenLevels.insert(p.substr(0, at));
    out.push_back(std::move(p));
  }
  for (const auto& level : levels) {
    if (brokenLevels.count(level->source)) continue;
    const bool standIn = std::any_of(level->moduleSOs.begin(), level->moduleSOs.end(),
                                     [&](const auto& m) { return m && brokenModules.count(m->id); });
    if (!standIn) checkLevel(*level, scene, paths, itemPool.get(), out);
  }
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

  CheckAdsContent(assets, out);
  CheckLandContent(assets, out);
  CheckMainHudContent(assets, out);
  CheckSmallPopupsContent(assets, out);
  CheckConnectivityContent(assets, out);
  CheckLuckyWheelContent(assets, out);
  CheckDailyContent(assets, out);
  CheckSoundContent(assets, out, renderSounds);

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

namespace {
// A folder without the configuration is named once, with the places searched,
// rather than as a missing file of every kind.
bool reportNoContent(const fs::path& dir, std::FILE* to) {
  if (engine::holdsContent(dir.string())) return false;
  std::fprintf(to, "petloom: no game content in %s (config/GameConfigsSO.json is missing)\n", dir.string().c_str());
  if (dir != assetsDir()) return true;
  switch (engine::assetsDirSource()) {
    case engine::AssetsDirSource::Option:
      std::fprintf(to, "petloom: the folder given with --assets is not the game's content; give the folder that "
                       "holds config/GameConfigsSO.json\n");
      break;
    case engine::AssetsDirSource::Environment:
      std::fprintf(to, "petloom: the folder in PETLOOM_ASSETS_DIR is not the game's content; set it to the folder "
                       "that holds config/GameConfigsSO.json\n");
      break;
    case engine::AssetsDirSource::Search:
      std::fprintf(to, "petloom: looked in:\n");
      for (const auto& p : engine::assetsSearchPlaces()) std::fprintf(to, "  %s\n", p.c_str());
      std::fprintf(to, "petloom: name the content folder with --assets DIR\n");
      break;
  }
  return true;
}
}  // namespace

int runContentCheck(const std::string& dir) {
  const fs::path assets = dir.empty() ? assetsDir() : fs::path(dir);
  if (reportNoContent(assets, stdout)) {
    std::printf("content check: 1 error\n");
    return 1;
  }
  std::vector<std::string> lines;
  const int errors = checkContentIn(assets, lines);
  for (const auto& l : lines) std::printf("%s\n", l.c_str());
  std::printf("content check: %d error%s\n", errors, errors == 1 ? "" : "s");
  return errors == 0 ? 0 : 1;
}

bool contentReadyToStart() {
  const fs::path assets = assetsDir();
  if (reportNoContent(assets, stderr)) return false;
  std::vector<std::string> lines;
  const int errors = checkContentIn(assets, RunnerLevelSettings{}, lines, /*renderSounds=*/false);
  if (errors == 0) return true;
  std::fprintf(stderr, "petloom: the content in %s has %d error%s; the game does not start:\n",
               assets.string().c_str(), errors, errors == 1 ? "" : "s");
  for (const auto& l : lines)
    if (l.rfind("warning: ", 0) != 0) std::fprintf(stderr, "%s\n", l.c_str());
  return false;
}

}  // namespace petloom
