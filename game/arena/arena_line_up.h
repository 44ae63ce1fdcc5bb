#pragma once
// The enemy line-up of an arena level. Levels inside the authored list use their own
// line-up. Past the last authored level the last line-up is fought again with its
// fighters' totalHealth and attackDamage raised by 15% for each level beyond it,
// compounding, each rounded half away from zero and never below 1:
//   stat(level) = max(1, round(stat_last × 1.15^(level − last))).
// An empty list gives no line-up (with a warning), so the arena offers no fight.
#include <memory>
#include <vector>

#include "game/data/auto_pet_fight_so.h"

namespace petloom {

inline constexpr float kArenaStatRaisePerLevel = 0.15f;

// `level` is the stored arena level, counted from 0.
LevelAutoPetFightsData ArenaLineUpForLevel(const std::vector<LevelAutoPetFightsData>& authored, int level);
int RaisedArenaStat(int stat, int levelsBeyond);

}  // namespace petloom
