#pragma once
// The content rules of the follower nest and the roaming pets (scenes/LandPets.json
// against the pet and trainer catalogues). Named errors, each as
// "<file> <json-pointer>: <rule>":
//   a roaming pet that is not in the catalogue, or is a nest pet (nest pets hatch
//   from their nest; roaming, it would be fought at a form it does not have);
//   a pet that roams in two places (one record, two pets to win);
//   a path without loop with fewer than two waypoints, a path with none;
//   a legendary pet whose trainer does not exist;
//   a speed that is not above 0 or a negative wait;
//   the follower nest off the islands 1..5;
//   a follower pet without a form (battle form or follower data) for one of its levels.
// Returns the number of errors.
#include <filesystem>
#include <string>
#include <vector>

namespace petloom {

class GameConfigsSO;
struct LandPetsSettings;

int CheckLandPetsRules(const LandPetsSettings& settings, const GameConfigsSO& config, std::vector<std::string>& out);
// Reads the file under `assets` (its read problems count as errors) and checks it.
int CheckLandPetsContent(const GameConfigsSO& config, const std::filesystem::path& assets,
                         std::vector<std::string>& out);

}  // namespace petloom
