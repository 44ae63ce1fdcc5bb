/*
 * Tests land pet settings against the pet and trainer catalogues and appends one message per
 * broken rule to the caller's list. CheckLandPetsContent loads the file first and hands the result
 * to CheckLandPetsRules, which also accepts settings that came from elsewhere. Neither stops at
 * the first error, and both return how many messages they themselves added.
 */
#include "game/endgame/land_pets_check.h"

#include <fmt/format.h>

#include <map>

#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/endgame/land_pets_settings.h"

namespace petloom {

int CheckLandPetsRules(const LandPetsSettings& s, const GameConfigsSO& cfg, std::vector<std::string>& out) {
  const std::size_t before = out.size();
  auto error = [&](const std::string& pointer, const std::string& rule) {
    out.push_back(fmt::format("{} {}: {}", kLandPetsFile, pointer, rule));
  };
  if (s.followNest.island < 1 || s.followNest.island > 5) error("/followNest/island", "must be 1..5");
  // The negated form also catches NaN, which a plain "< 0" would let through; the speed and wait
  // tests below work the same way.
  if (!(s.followNest.returnToNestTime >= 0.0f)) error("/followNest/returnToNestTime", "must be at least 0");

  // emplace keeps the existing entry when the id is already there, so a pet listed at 0, 2 and 5
  // gives two errors, both naming entry 0. Unknown pets and nest pets are taken by the branches
  // before it and are not recorded.
  std::map<int, std::size_t> placed;  // pet id -> its first entry
  for (std::size_t i = 0; i < s.roamingPets.size(); ++i) {
    const RoamingPetSettings& p = s.roamingPets[i];
    const std::string at = fmt::format("/roamingPets/{}", i);
    const PetSO* pet = cfg.Pet(p.petID);
    if (!pet) {
      error(at + "/petID", fmt::format("pet {} does not exist", p.petID));
    } else if (!pet->isPetFollow) {
      error(at + "/petID", fmt::format("pet {} is a nest pet: it hatches from its nest, and roaming it would be fought "
                                       "at a form it does not have",
                                       p.petID));
    } else if (auto [it, fresh] = placed.emplace(p.petID, i); !fresh) {
      error(at + "/petID", fmt::format("pet {} already roams at /roamingPets/{} (one pet, two places)", p.petID,
                                       it->second));
    }
    if (p.waypoints.empty()) error(at + "/waypoints", "a roaming pet needs at least one waypoint to stand on");
    else if (!p.loop && p.waypoints.size() < 2)
      error(at + "/waypoints", "a path without loop needs at least two waypoints to walk between");
    if (!p.safari && (p.island < 1 || p.island > 5)) error(at + "/island", "must be 1..5 (or the pet on the safari)");
    if (p.trainer >= 0 && !cfg.Trainer(p.trainer))
      error(at + "/trainer", fmt::format("trainer {} does not exist", p.trainer));
    if (!(p.speed > 0.0f)) error(at + "/speed", "must be above 0");
    if (!(p.waitingTime >= 0.0f)) error(at + "/waitingTime", "must be at least 0");
  }

  // The follower nest builds one form per level of every follower pet.
  for (std::size_t k = 0; k < cfg.petDatas.size(); ++k) {
    const PetSO* pet = cfg.petDatas[k].get();
    if (!pet || !pet->isPetFollow) continue;
    // The maximum counts as a level itself: a MaxLevel() of 2 means levels 0, 1 and 2. A missing
    // form is tested first and hides missing follower data, so one level gives at most one error.
    const int levels = pet->MaxLevel() + 1;
    for (int level = 0; level < levels; ++level) {
      const std::size_t l = static_cast<std::size_t>(level);
      if (l >= pet->pokemonData.size())
        error(fmt::format("(pets.json /pets/{})", k), fmt::format("follower pet {} has no form for level {}", k, level));
      else if (l >= pet->petFollowSOs.size() || !pet->petFollowSOs[l])
        error(fmt::format("(pets.json /pets/{})", k),
              fmt::format("follower pet {} has no follower data for level {}", k, level));
    }
  }
  return static_cast<int>(out.size() - before);
}

int CheckLandPetsContent(const GameConfigsSO& cfg, const std::filesystem::path& assets, std::vector<std::string>& out) {
  std::vector<std::string> problems;
  const LandPetsSettings s = LoadLandPetsSettings(assets, problems, true);
  // Moving the strings out leaves the elements in place, so problems.size() below still counts
  // them.
  for (auto& p : problems) out.push_back(std::move(p));
  return static_cast<int>(problems.size()) + CheckLandPetsRules(s, cfg, out);
}

}  // namespace petloom
