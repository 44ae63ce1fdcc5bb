#pragma once
// The two line-ups of a battle: the player's monsters not yet sent out and the
// enemy's queue. Entries that name no pet of the catalogue or a form the pet does not
// have are skipped with a warning, so a bad line-up shortens a side instead of
// stopping the battle; a side left with nothing to send loses.
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "game/battle/battle_opponent.h"
#include "game/data/pokemon_config.h"

namespace petloom {

class GameConfigsSO;
class PokemonGameplay;
class PokemonTrainer;
struct TrainerSO;

// Strongest first: a config comes before another when its health at that form is greater.
bool StrongerConfig(const GameConfigsSO& cfg, const PokemonConfig& a, const PokemonConfig& b);
// Whether the catalogue has pet `c.id` with a battle form at `c.level`.
bool IsBattleConfig(const GameConfigsSO& cfg, const PokemonConfig& c);

class PokemonTurnBase : public engine::Component {
 public:
  struct Parts {
    PokemonGameplay& gameplay;
    PokemonTrainer& playerTrainer;
    PokemonTrainer& enemyTrainer;
    const GameConfigsSO& cfg;
    BattleOpponent opponent;
  };
  void Init(const Parts& parts);

  bool randomData = false;  // take the enemy queue from the set enemyIds instead of the opponent
  bool hasEnemyTrainer = true;
  std::vector<PokemonConfig> playerIds;  // the player's monsters not yet sent out
  std::vector<PokemonConfig> enemyIds;   // the enemy line-up as shown (never consumed)
  std::vector<PokemonConfig> enemyIds2;  // the enemy queue, consumed from the front

  void OnInit();
  void LoadData();
  void LoadPlayerData(const std::vector<int>& ids);
  void LoadEnemyData(const std::vector<PokemonConfig>& enemies);
  bool PlayerHasPokemon() const { return !playerIds.empty(); }
  bool EnemyHasPokemon() const { return !enemyIds2.empty(); }
  PokemonConfig GetFirstIdPlayer();
  PokemonConfig GetFirstIdEnemy();
  bool TryNextPlayerPokemon(int id);
  bool TryNextEnemyPokemon();
  void RevivePokemon(int id);
  void Endgame(bool isWin);

  const BattleOpponent& Opponent() const { return parts_->opponent; }
  PokemonTrainer* EnemyTrainer() const { return parts_ ? &parts_->enemyTrainer : nullptr; }
  PokemonTrainer* PlayerTrainer() const { return parts_ ? &parts_->playerTrainer : nullptr; }

 private:
  // Copies the valid entries of `from`, warning once per skipped one.
  void FillEnemies(const std::vector<PokemonConfig>& from, const char* source);
  void SpawnEnemyTrainer(const TrainerSO& trainer);
  std::optional<Parts> parts_;
};

}  // namespace petloom
