/*
 * Measures both sides of a trainer fight and decides whether to accept it. The player's side is
 * the sum of the strongest pets able to battle, the trainer's side the sum of its team's health,
 * and StandsAChance compares the two with the strength that lost last time.
 */
#include "game/endgame/trainer_odds.h"

#include <algorithm>
#include <array>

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
  // The strongest powers, most first, in a fixed array: the bot asks this every frame,
  // so the team is not built for it. The sum is that of StrongestBattleTeam's pets.
  std::array<int, PokemonChoosePanel::kPlaces> best{};
  std::size_t held = 0;
  for (const auto& pet : cfg.petDatas) {
    if (!pet || !PokemonChoosePanel::CanBattle(*pet)) continue;
    const int power = cfg.PowerOf(pet->petID);
    // Finds the place from the weak end, equal powers staying behind earlier ones. If there were
    // three places holding 50, 40 and 20, a 45 would stop at index 1, the 40 would move to index 2
    // and the 20 would drop out.
    std::size_t at = held;
    while (at > 0 && best[at - 1] < power) --at;
    if (at >= best.size()) continue;
    for (std::size_t i = std::min(held, best.size() - 1); i > at; --i) best[i] = best[i - 1];
    best[at] = power;
    held = std::min(held + 1, best.size());
  }
  int sum = 0;
  for (std::size_t i = 0; i < held; ++i) sum += best[i];
  return sum;
}

int TrainerTeamPower(const GameConfigsSO& cfg, const TrainerSO& trainer) {
  int sum = 0;
  for (const auto& p : trainer.pokemonConfigs) sum += cfg.GetPokemonData(p.id, p.level).Health;
  return sum;
}

// A loss at 500 blocks a new try at 500, even against 450; 501 is accepted.
bool StandsAChance(int ours, int theirs, int lostWith) { return ours > 0 && ours >= theirs && ours > lostWith; }

}  // namespace petloom
