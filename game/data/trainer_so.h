#pragma once
// A trainer of the battle mode: name, portrait, badge, arena floor, figure colours
// and battle line-up.
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "game/data/pokemon_config.h"

namespace petloom {

// assets/config/trainers.json: {"trainers": [entry, ...]}; each entry an object:
//   "id"                int, equal to its index    default 0 (a different id is reported)
//   "trainerName", "icon", "trainerTemplate"  text  default ""
//   "badgeID"           int                        default -1 (no badge)
//   "arenaID"           int                        default -1
//   "showTrainer", "loadTrainerColor"  bool        default true
//   "hairColor", "clothColor1", "clothColor2"  [r, g, b, a], 0..1 (not checked)  defaults below
//   "pokemonConfigs"    array of {"id": pet id, "level": int}, each default 0
// A bad value is reported and keeps its default.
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
