#pragma once
// The arithmetic and the draws of a trainer battle, kept apart from the actors so
// every rule reads (and is tested) on its own.
#include <cstdint>

namespace engine {
class Rng;
}

namespace petloom {

// A hit of `bonus` x `attack`, made an integer by taking the nearest one with halves
// going to the even neighbour (7.5 -> 8, 4.5 -> 4, 10.5 -> 10). Never negative.
int HitDamage(float bonus, int attack);

// What the timing bar's element `idx` makes of the next hit: 1 for the outer ones
// (0, 4), 1.5 for their neighbours (1, 3), 2 for the middle one and any other index.
float TimingBonus(int idx);

// The enemy's choice between a plain attack and a 2x ranged one. Attacks come in
// cycles of two with one index drawn per cycle: the first of a cycle is plain when the
// index is 0, the second when it is 1, neither when it is 2.
class EnemyAttackChooser {
 public:
  // counter is 2 at the start, so the first call draws.
  int counter = 2;
  int x2Index = 0;
  // True: a plain attack this time.
  bool hasSpecialDamage(engine::Rng& rng);
};

// The bonus of the enemy's plain attack: 1.5 when a draw from 0..99 is 60 or more, else 1.
float EnemyPlainBonus(engine::Rng& rng);

// The arena floor: `arenaIndex` when it names one of `textureCount` floors; -1 (pvp)
// draws one uniformly. Any other index (beyond the floors) falls back to the first.
// `valid` (optional) tells whether the index named a floor or was drawn.
int FloorIndex(int arenaIndex, int textureCount, engine::Rng& rng, bool* valid = nullptr);

// How many places a pvp result moves the board: a win 20..44 up, a loss 10..44 down.
int RankingMove(bool win, engine::Rng& rng);

}  // namespace petloom
