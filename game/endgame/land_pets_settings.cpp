/*
 * Turns the land pets JSON file into LandPetsSettings, starting from the struct's defaults and
 * overwriting what it can read. LoadLandPetsSettings opens the file and collects the messages,
 * ReadLandPetsSettings walks the parsed document, and ShippedLandPetsSettings keeps one load for
 * the whole process. Ranges and pet ids are not judged here: an entry with island 9 comes out as
 * written.
 */
#include "game/endgame/land_pets_settings.h"

#include <cmath>

#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"

namespace petloom {

LandPetsSettings LoadLandPetsSettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                      bool quiet) {
  JsonReport r(kLandPetsFile, quiet);
  auto root = engine::readJsonFile(assets / kLandPetsFile);
  LandPetsSettings s;
  if (!root) r.problem("", "missing or not valid JSON; no follower nest place or roaming pets from it");
  else s = ReadLandPetsSettings(*root, r);
  // Appended, so messages already in the caller's list stay. After a failed read `s` still holds
  // the defaults: the built-in nest place and no roaming pets.
  problems.insert(problems.end(), r.messages().begin(), r.messages().end());
  return s;
}

LandPetsSettings ReadLandPetsSettings(const engine::Json& j, JsonReport& r) {
  LandPetsSettings s;
  if (!j.is_object()) {
    r.problem("", "not a JSON object; using the built-in places");
    return s;
  }
  // A followNest that is absent or not an object is passed over without a message, and the nest
  // keeps its built-in place.
  if (auto it = j.find("followNest"); it != j.end() && it->is_object()) {
    const std::string at = "/followNest";
    ReadInt(*it, "island", s.followNest.island, r, at);
    ReadVec3(*it, "position", s.followNest.position, r, at);
    ReadFloat(*it, "facing", s.followNest.facing, r, at);
    ReadFloat(*it, "returnToNestTime", s.followNest.returnToNestTime, r, at);
  }
  if (const engine::Json* list = FindArray(j, "roamingPets", r, "")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const engine::Json& p = (*list)[i];
      const std::string at = JsonChild("/roamingPets", i);
      if (!p.is_object()) {
        r.problem(at, "not an object; pet skipped");
        continue;
      }
      RoamingPetSettings pet;
      ReadInt(p, "petID", pet.petID, r, at);
      ReadInt(p, "island", pet.island, r, at);
      ReadBool(p, "safari", pet.safari, r, at);
      ReadInt(p, "trainer", pet.trainer, r, at);
      ReadBool(p, "loop", pet.loop, r, at);
      ReadFloat(p, "speed", pet.speed, r, at);
      ReadFloat(p, "waitingTime", pet.waitingTime, r, at);
      if (const engine::Json* points = FindArray(p, "waypoints", r, at)) {
        for (std::size_t k = 0; k < points->size(); ++k) {
          const engine::Json& v = (*points)[k];
          const std::string pat = JsonChild(JsonChild(at, "waypoints"), k);
          if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            r.problem(pat, "not a point [x, y, z]; waypoint skipped");
            continue;
          }
          const engine::vec3 point(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
          // A JSON number beyond the range of a float, such as 1e300, may turn infinite in the
          // conversion above. Dropping a point keeps the others in order, but a pet can end up
          // with no waypoints.
          if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
            r.problem(pat, "not a finite point; waypoint skipped");
            continue;
          }
          pet.waypoints.push_back(point);
        }
      }
      s.roamingPets.push_back(std::move(pet));
    }
  }
  return s;
}

const LandPetsSettings& ShippedLandPetsSettings() {
  // Built on the first call and kept until the process ends, so the returned reference stays valid
  // and later edits to the file are not seen.
  static const LandPetsSettings s = [] {
    std::vector<std::string> problems;
    return LoadLandPetsSettings(assetsDir(), problems);
  }();
  return s;
}

}  // namespace petloom
