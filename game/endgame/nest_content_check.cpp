#include "game/endgame/nest_content_check.h"

#include <fmt/format.h>

#include <map>

namespace petloom {

namespace {
constexpr const char* kNestsFile = "config/nests.json";
}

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
  std::map<long long, int> perIsland;
  const engine::Json& list = nests["nests"];
  for (std::size_t k = 0; k < list.size(); ++k) {
    const engine::Json& nest = list[k];
    if (!nest.is_object()) continue;
    const long long pet = nest.value("petOnNest", -1LL);
    if (pet < 0) {
      error(k, "petOnNest", "a nest must have a pet (a negative petOnNest leaves its trainer's win without an egg)");
    } else if (!petList || !petList->is_array() || pet >= static_cast<long long>(petList->size())) {
      error(k, "petOnNest", fmt::format("pet {} does not exist", pet));
    } else if ((*petList)[static_cast<std::size_t>(pet)].value("isPetFollow", false)) {
      error(k, "petOnNest", fmt::format("pet {} is a follower pet, not a nest pet", pet));
    } else if (auto [it, fresh] = homes.emplace(pet, k); !fresh) {
      error(k, "petOnNest", fmt::format("pet {} already lives in nest {} (they would share one record)", pet,
                                        it->second));
    }
    const long long island = nest.value("land", 1LL);
    if (island < 1 || island > 5) {
      error(k, "land", fmt::format("island {} does not exist (1..5)", island));
    } else if (++perIsland[island] > NestPlacesOnIsland(static_cast<int>(island))) {
      error(k, "land", fmt::format("island {} has places for {} nests", island,
                                   NestPlacesOnIsland(static_cast<int>(island))));
    }
  }
  return errors;
}

int CheckNestContent(const std::filesystem::path& assets, std::vector<std::string>& out) {
  const auto nests = engine::readJsonFile(assets / "config" / "nests.json");
  const auto pets = engine::readJsonFile(assets / "config" / "pets.json");
  if (!nests || !pets) return 0;
  return CheckNestRules(*nests, *pets, out);
}

}  // namespace petloom
