/*
 * Pure rules of a battle: the caller passes in the random source, and only EnemyAttackChooser
 * keeps state between calls.
 */
#include "game/battle/battle_rules.h"

#include <cmath>

#include "engine/device/rng.h"

namespace petloom {

int HitDamage(float bonus, int attack) {
  const double v = static_cast<double>(bonus) * static_cast<double>(attack);
  // Written as a negation so that a NaN product also gives 0.
  if (!(v > 0.0)) return 0;
  // Casting a double beyond the int range is undefined, so the result is capped first.
  if (v >= 2147483647.0) return 2147483647;
  // nearbyint rounds to even under the default rounding mode.
  return static_cast<int>(std::nearbyint(v));
}

float TimingBonus(int idx) {
  switch (idx) {
    case 0:
    case 4:
      return 1.0f;
    case 1:
    case 3:
      return 1.5f;
    default:
      return 2.0f;
  }
}

bool EnemyAttackChooser::hasSpecialDamage(engine::Rng& rng) {
  // Both attacks of the cycle are used up. If 1 is drawn, the first call compares it with 0 and
  // returns false, the second with 1 and returns true.
  if (counter == 2) {
    counter = 0;
    x2Index = rng.range(0, 3);
  }
  const bool plain = x2Index == counter;
  ++counter;
  return plain;
}

float EnemyPlainBonus(engine::Rng& rng) { return rng.range(0, 100) >= 60 ? 1.5f : 1.0f; }

int FloorIndex(int arenaIndex, int textureCount, engine::Rng& rng, bool* valid) {
  if (valid) *valid = true;
  if (textureCount <= 0) return 0;
  if (arenaIndex == -1) return rng.range(0, textureCount);
  if (arenaIndex >= 0 && arenaIndex < textureCount) return arenaIndex;
  if (valid) *valid = false;
  return 0;
}

int RankingMove(bool win, engine::Rng& rng) { return win ? rng.range(20, 45) : rng.range(10, 45); }

}  // namespace petloom
