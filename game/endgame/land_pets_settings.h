#pragma once
// Where the follower nest stands and which pets roam which land, on which waypoints
// (assets/scenes/LandPets.json). Read once; a missing or bad value keeps the default
// below, with one named warning.
//   "followNest": {"island": 1, "position": [x, y, z], "facing": deg, "returnToNestTime": s}
//   "roamingPets": [{"petID": int, "island": 1..5 (ignored on the safari), "safari": bool,
//                    "trainer": trainer id for a legendary pet (-1: none), "loop": bool,
//                    "speed": units/s, "waitingTime": s, "waypoints": [[x, y, z], ...]}, ...]
// Positions are local to their island (or the safari land).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/storage/json.h"

namespace petloom {

class JsonReport;

struct FollowNestSettings {
  int island = 1;
  engine::vec3 position{4.4f, 0.0f, -8.6f};
  float facing = 0.0f;
  float returnToNestTime = 1.2f;
};

struct RoamingPetSettings {
  int petID = -1;
  int island = 1;
  bool safari = false;
  int trainer = -1;  // >= 0: a legendary pet, fought through this trainer
  bool loop = true;
  float speed = 2.0f;
  float waitingTime = 2.0f;
  std::vector<engine::vec3> waypoints;
};

struct LandPetsSettings {
  FollowNestSettings followNest;
  std::vector<RoamingPetSettings> roamingPets;
};

inline constexpr const char* kLandPetsFile = "scenes/LandPets.json";

LandPetsSettings LoadLandPetsSettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                      bool quiet = false);
LandPetsSettings ReadLandPetsSettings(const engine::Json& json, JsonReport& report);
// The shipped settings, read once per process.
const LandPetsSettings& ShippedLandPetsSettings();

}  // namespace petloom
