#pragma once
// What the next health or attack step adds to a pet's battle bonus: the difference of
// the bonus tables between the level it reaches and the one it leaves. Levels outside
// the tables (a step past the last entry) add nothing.
#include "game/data/constants.h"

namespace petloom {

inline int HealthGainOfStep(int level) {
  if (level < 0 || level + 1 >= static_cast<int>(Constants::HEALTH_STATS.size())) return 0;
  return Constants::HEALTH_STATS[static_cast<std::size_t>(level) + 1] - Constants::HEALTH_STATS[static_cast<std::size_t>(level)];
}

inline int AttackGainOfStep(int level) {
  if (level < 0 || level + 1 >= static_cast<int>(Constants::ATTACK_STATS.size())) return 0;
  return Constants::ATTACK_STATS[static_cast<std::size_t>(level) + 1] - Constants::ATTACK_STATS[static_cast<std::size_t>(level)];
}

}  // namespace petloom
