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
  // Also makes room in the line-ups for the whole catalogue, so filling them later
  // allocates nothing.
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

  // Every (pet, form level) this battle is expected to send in, on either side, once per
  // monster that may be wanted at the same time: the player's stored line-up (or, with
  // none stored, the strongest pets) at their levels, and the enemy's line-up (none for
  // pvp, whose opponent is drawn at Fight). Known before the fight, so the scene can
  // build them all while it loads.
  void FormsToBuild(std::vector<PokemonConfig>& out) const;
  // The pets the choice panel will most likely send, in the order it lists them: the
  // stored line-up (the last battle's), else the strongest pets that can battle.
  void ExpectedLineUp(std::vector<int>& ids) const;
  // Makes the figure the enemy trainer will show ahead of the fight (the pvp opponent's,
  // spawned only once the line-ups are drawn).
  void PrepareFigures();

  const BattleOpponent& Opponent() const { return parts_->opponent; }
  PokemonTrainer* EnemyTrainer() const { return parts_ ? &parts_->enemyTrainer : nullptr; }
  PokemonTrainer* PlayerTrainer() const { return parts_ ? &parts_->playerTrainer : nullptr; }

 private:
  // Copies the valid entries of `from`, warning once per skipped one.
  void FillEnemies(const std::vector<PokemonConfig>& from, const char* source);
  void SpawnEnemyTrainer(const TrainerSO& trainer);
  std::optional<Parts> parts_;
  bool pvpTrainerSpawned_ = false;  // PrepareFigures made the pvp opponent's figure
};

}  // namespace petloom
