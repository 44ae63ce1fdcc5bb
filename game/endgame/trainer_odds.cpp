#include "game/endgame/trainer_odds.h"

#include <algorithm>

#include "game/battle/pokemon_choose_panel.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/trainer_so.h"

namespace petloom {

std::vector<int> StrongestBattleTeam(const GameConfigsSO& cfg) {
  std::vector<int> team;
  for (const auto& pet : cfg.petDatas)
    if (pet && PokemonChoosePanel::CanBattle(*pet)) team.push_back(pet->petID);
  std::stable_sort(team.begin(), team.end(), [&](int a, int b) { return cfg.PowerOf(a) > cfg.PowerOf(b); });
  if (team.size() > PokemonChoosePanel::kPlaces) team.resize(PokemonChoosePanel::kPlaces);
  return team;
}

int PlayerTeamPower(const GameConfigsSO& cfg) {
  int sum = 0;
  for (int id : StrongestBattleTeam(cfg)) sum += cfg.PowerOf(id);
  return sum;
}

int TrainerTeamPower(const GameConfigsSO& cfg, const TrainerSO& trainer) {
  int sum = 0;
  for (const auto& p : trainer.pokemonConfigs) sum += cfg.GetPokemonData(p.id, p.level).Health;
  return sum;
}

bool StandsAChance(int ours, int theirs, int lostWith) { return ours > 0 && ours >= theirs && ours > lostWith; }

}  // namespace petloom
