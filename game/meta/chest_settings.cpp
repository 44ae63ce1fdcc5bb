/*
 * Loads the chest popup's counts from JSON, replacing unusable values with defaults, and checks
 * that content. ShippedChestSettings caches one load for the process, while CheckChestContent runs
 * the same loader quietly to collect its problems.
 */
#include "game/meta/chest_settings.h"

#include "engine/storage/json.h"
#include "game/data/game_configs_so.h"
#include "game/data/json_fields.h"
#include "game/runner/runner_templates.h"
#include "engine/storage/assets_dir.h"

namespace petloom {

ChestSettings LoadChestSettings(const std::filesystem::path& assets, std::vector<std::string>& problems, bool quiet) {
  JsonReport r(kChestSettingsFile, quiet);
  ChestSettings s;
  const auto root = engine::readJsonFile(assets / kChestSettingsFile);
  if (!root || !root->is_object()) {
    r.problem("", "missing, not valid JSON or not an object; using 9 chests and 3 key slots");
  } else {
    ChestSettings read;
    ReadInt(*root, "chests", read.chests, r, "");
    ReadInt(*root, "keySlots", read.keySlots, r, "");
    if (read.chests < 1 || read.chests > ChestSettings::kMaxChests) {
      r.problem("/chests", "must be 1.." + std::to_string(ChestSettings::kMaxChests) + "; using " +
                               std::to_string(s.chests));
      read.chests = s.chests;
    }
    // Tested after `chests` has been corrected, since that is the upper bound. With 2 chests and 5
    // slots the result is min(3, 2) = 2; with 20 chests and 10 slots, chests becomes 9 and slots
    // 3.
    if (read.keySlots < 1 || read.keySlots > read.chests) {
      r.problem("/keySlots", "must be 1..chests (with none the chests are never offered); using " +
                                 std::to_string(std::min(s.keySlots, read.chests)));
      read.keySlots = std::min(s.keySlots, read.chests);
    }
    s = read;
  }
  problems.insert(problems.end(), r.messages().begin(), r.messages().end());
  return s;
}

const ChestSettings& ShippedChestSettings() {
  static const ChestSettings s = [] {
    std::vector<std::string> problems;
    return LoadChestSettings(assetsDir(), problems);
  }();
  return s;
}

int CheckChestContent(const std::filesystem::path& assets, const GameConfigsSO& cfg, std::vector<std::string>& out) {
  const std::size_t before = out.size();
  LoadChestSettings(assets, out, true);
  // Starts at the first index without a look: were there 8 looks and 10 icons, entries 8 and 9
  // would be reported.
  for (std::size_t i = static_cast<std::size_t>(kAttachLookCount); i < cfg.iconItems.size(); ++i)
    out.push_back("config/GameConfigsSO.json /iconItems/" + std::to_string(i) +
                  ": a chest's best reward names an attach item with no look to draw");
  return static_cast<int>(out.size() - before);
}

}  // namespace petloom
