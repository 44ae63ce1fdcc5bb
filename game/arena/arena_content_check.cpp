/*
 * Checks the loaded configuration against the arena's rules and appends one message per problem to
 * the caller's list. It does not stop at the first problem or clear the list, so one run can
 * report several faults alongside those of other checks.
 */
#include "game/arena/arena_content_check.h"

#include <set>

#include "game/arena/arena_board_setup.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/slot_so.h"

namespace petloom {

void CheckArenaContent(const GameConfigsSO& cfg, std::vector<std::string>& out) {
  for (std::size_t i = 0; i < cfg.petDatas.size(); ++i)
    if (cfg.petDatas[i] && !cfg.petDatas[i]->arenaFighter)
      out.push_back("config/pets.json /pets/" + std::to_string(i) +
                    "/arenaFighter: every pet needs an arena fighter (a raised pet gets an arena card)");
  if (cfg.arenaLevels.empty()) out.push_back("config/arena_levels.json /arenaLevels: at least one arena level");
  for (std::size_t i = 0; i < cfg.arenaLevels.size(); ++i) {
    const std::size_t n = cfg.arenaLevels[i].autoPetFights.size();
    const std::string where = "config/arena_levels.json /arenaLevels/" + std::to_string(i) + "/autoPetFights: ";
    if (n == 0) out.push_back(where + "an arena level sends at least one fighter");
    if (n > static_cast<std::size_t>(kArenaEnemySlots))
      out.push_back(where + std::to_string(n) + " fighters, more than the board's " + std::to_string(kArenaEnemySlots) +
                    " enemy slots");
  }
  // insert reports false in second when the id is already in the set, so the later record is the
  // one named. Ids 1, 2, 1 give one message, for /slots/2.
  std::set<int> ids;
  for (std::size_t i = 0; i < cfg.slotDatas.size(); ++i)
    if (cfg.slotDatas[i] && !ids.insert(cfg.slotDatas[i]->slotID).second)
      out.push_back("config/arena_slots.json /slots/" + std::to_string(i) +
                    "/slotID: slot ids are distinct (each stores its own unlock)");
}

}  // namespace petloom
