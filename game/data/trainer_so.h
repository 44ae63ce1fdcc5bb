#pragma once
// A trainer of the battle mode: name, portrait, badge, arena floor, figure colours
// and battle line-up.
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "game/data/pokemon_config.h"

namespace petloom {

struct TrainerSO {
  int id = 0;
  std::string trainerName;
  std::string icon;
  int badgeID = -1;  // negative: beating this trainer awards no badge
  int arenaID = -1;
  bool showTrainer = true;
  bool loadTrainerColor = true;
  engine::Color hairColor{0.2f, 0.15f, 0.1f, 1.0f};
  engine::Color clothColor1{0.3f, 0.4f, 0.8f, 1.0f};
  engine::Color clothColor2{0.9f, 0.9f, 0.9f, 1.0f};
  std::vector<PokemonConfig> pokemonConfigs;
  std::string trainerTemplate;

  bool AwardsBadge() const { return badgeID >= 0; }
};

}  // namespace petloom
