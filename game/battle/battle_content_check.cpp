/*
 * Walks the loaded trainers and pets and appends one message for each broken rule to the caller's
 * list, so one run reports every problem it meets instead of stopping at the first. The full check
 * runs these rules, then passes the same list to the name loader.
 */
#include "game/battle/battle_content_check.h"

#include "game/battle/battle_arena.h"
#include "game/battle/pokemon_enemy_panel.h"
#include "game/battle/pokemon_turn_base.h"
#include "game/battle/pvp_names.h"
#include "game/data/game_configs_so.h"

namespace petloom {

void CheckBattleRules(const GameConfigsSO& cfg, std::vector<std::string>& out) {
  const int floors = static_cast<int>(ArenaFloors().size());
  auto arenaRule = [&](const std::string& where, int arena) {
    // With 3 floors, -1 to 2 pass and 3 is reported.
    if (arena < -1 || arena >= floors)
      out.push_back(where + "/arenaID: " + std::to_string(arena) + " is not -1 or one of the " + std::to_string(floors) +
                    " arena floors");
  };
  for (std::size_t i = 0; i < cfg.trainerDatas.size(); ++i) {
    const TrainerSO* t = cfg.trainerDatas[i].get();
    // An empty slot is skipped but still counted, so the index in the message stays the position
    // in trainerDatas.
    if (!t) continue;
    const std::string where = "config/trainers.json /trainers/" + std::to_string(i);
    if (t->pokemonConfigs.empty()) out.push_back(where + "/pokemonConfigs: a trainer needs at least one monster");
    if (t->pokemonConfigs.size() > static_cast<std::size_t>(PokemonEnemyPanel::kRows))
      out.push_back(where + "/pokemonConfigs: " + std::to_string(t->pokemonConfigs.size()) +
                    " monsters, more than the enemy panel's " + std::to_string(PokemonEnemyPanel::kRows) + " rows");
    for (std::size_t k = 0; k < t->pokemonConfigs.size(); ++k) {
      const PokemonConfig& c = t->pokemonConfigs[k];
      const std::string at = where + "/pokemonConfigs/" + std::to_string(k);
      // The catalogue comes first: an unknown pet gets one message about its id and none about its
      // level.
      if (!cfg.Pet(c.id))
        out.push_back(at + "/id: pet " + std::to_string(c.id) + " is not in the catalogue");
      else if (!IsBattleConfig(cfg, c))
        out.push_back(at + "/level: pet " + std::to_string(c.id) + " has no battle form at level " +
                      std::to_string(c.level));
    }
    arenaRule(where, t->arenaID);
  }
  for (std::size_t i = 0; i < cfg.petDatas.size(); ++i)
    if (const PetSO* p = cfg.petDatas[i].get()) arenaRule("config/pets.json /pets/" + std::to_string(i), p->arenaID);
}

void CheckBattleContent(const GameConfigsSO& cfg, const std::filesystem::path& assets, std::vector<std::string>& out) {
  CheckBattleRules(cfg, out);
  LoadPvpNames(assets / "config" / "pvp_names.json", out);
}

}  // namespace petloom
