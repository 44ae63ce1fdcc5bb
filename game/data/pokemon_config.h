#pragma once
// One entry of a battle line-up: a pet's catalogue index and its level in the
// battle sense (follower pets: level 0 is the first form; nest pets: level 1).
namespace petloom {

struct PokemonConfig {
  int id = 0;
  int level = 0;
  bool operator==(const PokemonConfig&) const = default;
};

}  // namespace petloom
