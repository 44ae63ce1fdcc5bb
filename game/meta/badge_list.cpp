/*
 * Turns the badge file into a list of looks and checks that list against the trainers.
 * LoadBadgeList collects messages in a report while it reads and falls back to defaults entry by
 * entry, then hands the messages to the caller. ShippedBadgeList keeps one loaded copy for the
 * game, and CheckBadgeContent loads afresh from the folder it is given.
 */
#include "game/meta/badge_list.h"

#include <algorithm>

#include "engine/storage/assets_dir.h"
#include "engine/storage/json.h"
#include "game/data/game_configs_so.h"
#include "game/data/json_fields.h"
#include "game/data/trainer_so.h"

namespace petloom {

std::vector<BadgeLook> LoadBadgeList(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                     bool quiet) {
  JsonReport r(kBadgeListFile, quiet);
  std::vector<BadgeLook> out;
  auto root = engine::readJsonFile(assets / kBadgeListFile);
  if (!root || !root->is_object()) {
    r.problem("", root ? "the top level must be an object; no badges" : "missing or not valid JSON; no badges");
  } else if (const engine::Json* list = FindArray(*root, "badges", r, "")) {
    std::size_t n = list->size();
    if (n > static_cast<std::size_t>(kMaxBadges)) {
      r.problem("/badges", std::to_string(n) + " badges, more than " + std::to_string(kMaxBadges) +
                               "; the rest is left out");
      n = kMaxBadges;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const std::string at = JsonChild("/badges", i);
      const engine::Json& e = (*list)[i];
      BadgeLook b;
      // The defaults are set before the fields are read, so a field that is not there leaves a
      // usable badge.
      b.name = "Badge " + std::to_string(i);
      if (!e.is_object()) {
        r.problem(at, "expected an object; drawn as a plain medal");
        // A broken entry still takes its place: a badge's id is its index, and skipping one would
        // shift the ids behind it.
        out.push_back(b);
        continue;
      }
      ReadString(e, "name", b.name, r, at);
      std::string shape = "medal";
      ReadString(e, "shape", shape, r, at);
      if (shape == "shield")
        b.shape = BadgeShape::Shield;
      else if (shape == "gem")
        b.shape = BadgeShape::Gem;
      else if (shape != "medal")
        r.problem(JsonChild(at, "shape"), "\"" + shape + "\" is not medal, shield or gem; drawn as a medal");
      ReadColor(e, "color", b.color, r, at);
      out.push_back(b);
    }
  } else if (root->find("badges") == root->end()) {
    // Reached when no array was found; it speaks only when the key itself is absent.
    r.problem("/badges", "missing; no badges");
  }
  problems.insert(problems.end(), r.messages().begin(), r.messages().end());
  return out;
}

const std::vector<BadgeLook>& ShippedBadgeList() {
  // A function-local static, so the first caller pays for the file read and later ones get the
  // same list. The messages vector is dropped here, as the loader is not quiet and logs them.
  static const std::vector<BadgeLook> list = [] {
    std::vector<std::string> problems;
    return LoadBadgeList(engine::assetsDir(), problems);
  }();
  return list;
}

int CheckBadgeContent(const std::filesystem::path& assets, const GameConfigsSO& cfg, std::vector<std::string>& out) {
  // The caller's vector may already hold messages, so the result is the growth: two from the
  // loader and one from a trainer give 3.
  const std::size_t before = out.size();
  const std::vector<BadgeLook> list = LoadBadgeList(assets, out, true);
  const int count = static_cast<int>(list.size());
  for (std::size_t t = 0; t < cfg.trainerDatas.size(); ++t) {
    const TrainerSO* trainer = cfg.trainerDatas[t].get();
    // Valid ids run from 0 to count - 1. With 8 badges, id 7 passes and id 8 is reported.
    if (!trainer || trainer->badgeID < count) continue;
    out.push_back(std::string(kBadgeListFile) + " /badges: " + std::to_string(count) + " badges, but trainer " +
                  std::to_string(t) + " (" + trainer->trainerName + ") awards badge " +
                  std::to_string(trainer->badgeID) + ", which is not listed");
  }
  return static_cast<int>(out.size() - before);
}

}  // namespace petloom
