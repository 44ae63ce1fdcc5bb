/*
 * Picks the enemy line-up for a stored level, and past the authored list builds stronger copies of
 * the last one.
 */
#include "game/arena/arena_line_up.h"

#include <cmath>
#include <limits>

#include "engine/log/log.h"

namespace petloom {

int RaisedArenaStat(int stat, int levelsBeyond) {
  if (levelsBeyond <= 0) return stat;
  // With stat 100 and two levels beyond, 100 * 1.15^2 = 132.25 rounds to 132.
  const double v = std::round(static_cast<double>(stat) * std::pow(1.0 + kArenaStatRaisePerLevel, levelsBeyond));
  // Written as a negated less-than so that infinity and NaN also end at the int maximum instead of
  // reaching the cast.
  if (!(v < static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  return v < 1.0 ? 1 : static_cast<int>(v);
}

LevelAutoPetFightsData ArenaLineUpForLevel(const std::vector<LevelAutoPetFightsData>& authored, int level) {
  if (authored.empty()) {
    engine::Log::warn("arena: no authored line-up; the arena has no enemies");
    return {};
  }
  if (level < 0) level = 0;
  const int last = static_cast<int>(authored.size()) - 1;
  if (level <= last) return authored[static_cast<std::size_t>(level)];
  LevelAutoPetFightsData out;
  for (const auto& entry : authored.back().autoPetFights) {
    if (!entry) continue;
    // Copied before raising, because the authored entry is shared and would otherwise grow with
    // each call.
    auto raised = std::make_shared<AutoPetFightSO>(*entry);
    raised->monsterData.totalHealth = RaisedArenaStat(entry->monsterData.totalHealth, level - last);
    raised->monsterData.attackDamage = RaisedArenaStat(entry->monsterData.attackDamage, level - last);
    out.autoPetFights.push_back(std::move(raised));
  }
  return out;
}

}  // namespace petloom
