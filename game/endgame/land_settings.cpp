/*
 * Turns the land's JSON into a LandSettings and answers lookups on it. LoadLandSettings parses the
 * file and passes the root to ReadLandSettings, which starts from the struct's defaults and
 * overwrites them field by field, so a partial file still yields a full set of values. Problems
 * gather in one JsonReport and are appended to the caller's list at the end. ShippedLandSettings
 * takes that path once and keeps the result.
 */
#include "game/endgame/land_settings.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/storage/json.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"

namespace petloom {

// The first entry with this island number decides, so shops listed in a later entry for the same
// island are not looked at. An island without an entry has no shops.
bool LandSettings::HasShop(int island, std::string_view shop) const {
  for (const auto& l : lands)
    if (l.island == island) return std::find(l.shops.begin(), l.shops.end(), shop) != l.shops.end();
  return false;
}

bool LandSettings::HasPopup(std::string_view shop) const {
  return std::find(popups.begin(), popups.end(), shop) != popups.end();
}

bool LandSettings::AnyFinishArea() const {
  return std::any_of(lands.begin(), lands.end(), [](const LandIslandSettings& l) { return l.finishArea; });
}

LandSettings LoadLandSettings(const std::filesystem::path& assets, std::vector<std::string>& problems, bool quiet) {
  const std::filesystem::path file = assets / kLandSettingsFile;
  JsonReport r(kLandSettingsFile, quiet);
  auto root = engine::readJsonFile(file);
  LandSettings s;
  if (!root) r.problem("", "missing or not valid JSON; using the built-in land");
  else s = ReadLandSettings(*root, r);
  problems.insert(problems.end(), r.messages().begin(), r.messages().end());
  return s;
}

LandSettings ReadLandSettings(const engine::Json& j, JsonReport& r) {
  LandSettings s;
  if (!j.is_object()) {
    r.problem("", "not a JSON object; using the built-in land");
    return s;
  }
  ReadFloat(j, "movementStep", s.movementStep, r, "");
  ReadFloat(j, "buffMovementStep", s.buffMovementStep, r, "");
  ReadFloat(j, "rotationStep", s.rotationStep, r, "");
  ReadFloat(j, "transactionTime", s.transactionTime, r, "");
  ReadFloat(j, "areaTime", s.areaTime, r, "");
  ReadFloat(j, "finishTime", s.finishTime, r, "");
  ReadString(j, "stickCamera", s.stickCamera, r, "");
  ReadStringList(j, "popups", s.popups, r, "");
  if (auto it = j.find("wheel"); it != j.end() && it->is_object()) {
    const std::string at = "/wheel";
    ReadFloat(*it, "swingFromAngle", s.swingFromAngle, r, at);
    ReadFloat(*it, "swingToAngle", s.swingToAngle, r, at);
    ReadFloat(*it, "swingTime", s.swingTime, r, at);
    // Once the array is found the built-in bands are dropped as a whole, not merged: three
    // authored bands give three, and an empty array gives none.
    if (const engine::Json* bands = FindArray(*it, "wheelInfos", r, at)) {
      s.wheelInfos.clear();
      for (std::size_t i = 0; i < bands->size(); ++i) {
        const engine::Json& b = (*bands)[i];
        const std::string bat = JsonChild(JsonChild(at, "wheelInfos"), i);
        if (!b.is_object()) {
          r.problem(bat, "not an object; band skipped");
          continue;
        }
        // A field absent from a band falls back to WheelInfo's own default, not to the built-in
        // band at the same index.
        WheelInfo w;
        ReadInt(b, "wheelValue", w.wheelValue, r, bat);
        ReadFloat(b, "lowerAngle", w.lowerAngle, r, bat);
        ReadFloat(b, "upperAngle", w.upperAngle, r, bat);
        s.wheelInfos.push_back(w);
      }
    }
  }
  if (const engine::Json* lands = FindArray(j, "lands", r, "")) {
    s.lands.clear();
    for (std::size_t i = 0; i < lands->size(); ++i) {
      const engine::Json& l = (*lands)[i];
      const std::string at = JsonChild("/lands", i);
      if (!l.is_object()) {
        r.problem(at, "not an object; island skipped");
        continue;
      }
      // An entry without an island number counts as island 1, with no finish area and no shops.
      LandIslandSettings island;
      ReadInt(l, "island", island.island, r, at);
      ReadBool(l, "finishArea", island.finishArea, r, at);
      ReadStringList(l, "shops", island.shops, r, at);
      s.lands.push_back(std::move(island));
    }
  }
  return s;
}

const LandSettings& ShippedLandSettings() {
  static const LandSettings s = [] {
    std::vector<std::string> problems;
    return LoadLandSettings(assetsDir(), problems);
  }();
  return s;
}

}  // namespace petloom
