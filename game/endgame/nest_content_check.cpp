/*
 * Checks the nest list against the pet list and describes each broken rule in one line.
 * CheckNestContent reads the two config files and passes them to CheckNestRules, which walks the
 * nests once, remembering which pet has a home and how many nests each island holds. Each nest is
 * tested for its pet and for its island separately, so one nest can add two errors.
 */
#include "game/endgame/nest_content_check.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace petloom {

namespace {
constexpr const char* kNestsFile = "config/nests.json";

// A whole number at `key` of `obj`: `fallback` when the key is absent, none when it
// holds anything else (text, a fraction, a number beyond the range of long long).
std::optional<long long> WholeField(const engine::Json& obj, const char* key, long long fallback) {
  const auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (it->is_number_integer()) return it->get<long long>();
  if (it->is_number_unsigned()) {
    const auto u = it->get<unsigned long long>();
    if (u <= static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return static_cast<long long>(u);
    return std::nullopt;
  }
  if (it->is_number_float()) {
    const double d = it->get<double>();
    // Accepts 3.0 as 3 and refuses 3.5. The 9.0e18 limit stays below the top of long long, about
    // 9.22e18, so the cast cannot overflow.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) return static_cast<long long>(d);
  }
  return std::nullopt;
}

// A pet entry's "isPetFollow", false unless it is true.
bool IsFollower(const engine::Json& pet) {
  if (!pet.is_object()) return false;
  const auto it = pet.find("isPetFollow");
  return it != pet.end() && it->is_boolean() && it->get<bool>();
}
}  // namespace

// The five islands offer 2 + 3 + 2 + 3 + 3 = 13 places in all; other numbers offer none.
int NestPlacesOnIsland(int island) {
  switch (island) {
    case 1: return 2;
    case 3: return 2;
    case 2:
    case 4:
    case 5: return 3;
    default: return 0;
  }
}

int CheckNestRules(const engine::Json& nests, const engine::Json& pets, std::vector<std::string>& out) {
  int errors = 0;
  auto error = [&](std::size_t k, const char* field, const std::string& rule) {
    out.push_back(fmt::format("{} /nests/{}/{}: {}", kNestsFile, k, field, rule));
    ++errors;
  };
  const engine::Json* petList = pets.is_object() && pets.contains("pets") ? &pets["pets"] : nullptr;
  if (!nests.is_object() || !nests.contains("nests") || !nests["nests"].is_array()) return 0;
  std::map<long long, std::size_t> homes;  // pet id -> its first nest
  // Counts every nest on a valid island, even one whose pet was refused. Island 1 has 2 places, so
  // its third nest raises the count to 3 and is reported, as is each one after it.
  std::map<long long, int> perIsland;
  const engine::Json& list = nests["nests"];
  // k is the place in the file's list, and skipped entries still use up a number, so the reported
  // pointer matches the file.
  for (std::size_t k = 0; k < list.size(); ++k) {
    const engine::Json& nest = list[k];
    if (!nest.is_object()) continue;
    // An absent petOnNest reads as -1 and gets the same error as a written negative.
    const std::optional<long long> petField = WholeField(nest, "petOnNest", -1);
    const long long pet = petField.value_or(-1);
    // The order matters: the list is indexed only after the range test, and a pet claims a home
    // only after passing all the other tests. If nests 0 and 4 both name pet 7, the emplace for
    // nest 4 fails and the message names nest 0.
    if (!petField) {
      error(k, "petOnNest", "must be a whole number (the pet's place in the pet list)");
    } else if (pet < 0) {
      error(k, "petOnNest", "a nest must have a pet (a negative petOnNest leaves its trainer's win without an egg)");
    } else if (!petList || !petList->is_array() || pet >= static_cast<long long>(petList->size())) {
      error(k, "petOnNest", fmt::format("pet {} does not exist", pet));
    } else if (!(*petList)[static_cast<std::size_t>(pet)].is_object()) {
      error(k, "petOnNest", fmt::format("pet {} is not a pet record", pet));
    } else if (IsFollower((*petList)[static_cast<std::size_t>(pet)])) {
      error(k, "petOnNest", fmt::format("pet {} is a follower pet, not a nest pet", pet));
    } else if (auto [it, fresh] = homes.emplace(pet, k); !fresh) {
      error(k, "petOnNest", fmt::format("pet {} already lives in nest {} (they would share one record)", pet,
                                        it->second));
    }
    // A nest without a land field counts towards island 1.
    const std::optional<long long> islandField = WholeField(nest, "land", 1);
    const long long island = islandField.value_or(0);
    if (!islandField) {
      error(k, "land", "must be a whole number (the island, 1..5)");
    } else if (island < 1 || island > 5) {
      error(k, "land", fmt::format("island {} does not exist (1..5)", island));
    } else if (++perIsland[island] > NestPlacesOnIsland(static_cast<int>(island))) {
      error(k, "land", fmt::format("island {} has places for {} nests", island,
                                   NestPlacesOnIsland(static_cast<int>(island))));
    }
  }
  return errors;
}

// Returns the number of errors added to out. When either file cannot be read it returns 0 and adds
// nothing.
int CheckNestContent(const std::filesystem::path& assets, std::vector<std::string>& out) {
  const auto nests = engine::readJsonFile(assets / "config" / "nests.json");
  const auto pets = engine::readJsonFile(assets / "config" / "pets.json");
  if (!nests || !pets) return 0;
  return CheckNestRules(*nests, *pets, out);
}

}  // namespace petloom
