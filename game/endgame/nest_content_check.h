#pragma once
// The content rules of the land's nests (config/nests.json against config/pets.json):
// every nest names a pet that exists and is a nest pet (not a follower), no pet lives
// in two nests (they would share one record), and each island holds no more nests
// than it has places for. Each problem as "<file> <json-pointer>: <rule>"; returns
// the number of errors.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json.h"

namespace petloom {

// Nest places per island, as the land is built (island 3 gives one to the portal).
int NestPlacesOnIsland(int island);

int CheckNestRules(const engine::Json& nests, const engine::Json& pets, std::vector<std::string>& out);
// Reads the two files under `assets` and checks them; a file that cannot be read is
// left to the catalogue checks.
int CheckNestContent(const std::filesystem::path& assets, std::vector<std::string>& out);

}  // namespace petloom
