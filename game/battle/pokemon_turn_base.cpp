/*
 * Keeps the line-ups of both sides and hands out the next monster to send. OnInit fills the enemy
 * queue from the opponent and sends its first monster at once, except in pvp, where LoadEnemyData
 * does so after the opponent is drawn. FillEnemies writes enemyIds and enemyIds2 together, but
 * only the second is consumed, so the shown line-up stays whole. FormsToBuild, ExpectedLineUp and
 * PrepareFigures look ahead for the loading scene and change neither side's list. Init has to come
 * first, since the loading and sending methods work through parts_.
 */
#include "game/battle/pokemon_turn_base.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/battle/battle_screens.h"
#include "game/battle/pokemon_choose_panel.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/battle/pokemon_trainer.h"
#include "game/battle/pokemon_trainer_color.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/trainer_so.h"

namespace petloom {

// The strict comparison makes equal health count as not stronger, which keeps ties in order in
// LoadPlayerData's sort. That method filters with IsBattleConfig first, so the lookups here get
// forms that exist.
bool StrongerConfig(const GameConfigsSO& cfg, const PokemonConfig& a, const PokemonConfig& b) {
  return cfg.GetPokemonData(a.id, a.level).Health > cfg.GetPokemonData(b.id, b.level).Health;
}

bool IsBattleConfig(const GameConfigsSO& cfg, const PokemonConfig& c) {
  const PetSO* pet = cfg.Pet(c.id);
  if (!pet) return false;
  // With three entries in pokemonData, form indices 0 to 2 pass, while -1 and 3 are refused.
  const int form = pet->FormIndexOfLevel(c.level);
  return form >= 0 && form < static_cast<int>(pet->pokemonData.size());
}

void PokemonTurnBase::Init(const Parts& parts) {
  parts_.emplace(parts);
  const std::size_t pets = parts.cfg.petDatas.size();
  playerIds.reserve(pets);
  // A trainer's line-up is as long as its content says; pvp draws at most five.
  std::size_t enemies = 5;
  // A trainer with seven configs gets room for seven; one with three still gets room for five.
  if (const TrainerSO* t = parts.opponent.Trainer()) enemies = std::max(enemies, t->pokemonConfigs.size());
  enemyIds.reserve(enemies);
  enemyIds2.reserve(enemies);
}

void PokemonTurnBase::FormsToBuild(std::vector<PokemonConfig>& out) const {
  out.clear();
  if (!parts_) return;
  const GameConfigsSO& cfg = parts_->cfg;
  // Entries without a battle form are dropped but duplicates are kept, so a trainer who lists the
  // same form twice has it built twice.
  auto add = [&](const PokemonConfig& c) {
    if (IsBattleConfig(cfg, c)) out.push_back(c);
  };
  // The player's line-up is chosen during the battle; another choice is made when
  // Fight is pressed.
  std::vector<int> expected;
  ExpectedLineUp(expected);
  for (int id : expected) {
    const PetSO* pet = cfg.Pet(id);
    if (pet && pet->CanUseBattle()) add({id, pet->CurrentLevelPet()});
  }
  const BattleOpponent& o = parts_->opponent;
  if (randomData) {
    for (const PokemonConfig& c : enemyIds) add(c);
  } else if (o.pvp) {
    // The opponent is drawn from the player's line-up among the first three forms of
    // every pet: a hundred monsters made for five would cost more memory than the rest
    // of the battle, so its monsters are made when it is drawn (PokemonGameplay).
  } else if (o.IsTrainer()) {
    if (const TrainerSO* t = o.Trainer())
      for (const PokemonConfig& c : t->pokemonConfigs) add(c);
  } else if (const PetSO* pet = o.pet.get()) {
    // This is the same floor LoadData applies, so the form built ahead is the one queued later: a
    // pet at level 0 without isPetFollow gives max(0, 1) = 1.
    const int firstLevel = pet->isPetFollow ? 0 : 1;
    add({pet->petID, std::max(pet->CurrentLevelPet(), firstLevel)});
  }
}

void PokemonTurnBase::ExpectedLineUp(std::vector<int>& ids) const {
  ids.clear();
  if (!parts_) return;
  const GameConfigsSO& cfg = parts_->cfg;
  auto choosable = [&](int id) {
    const PetSO* pet = cfg.Pet(id);
    return pet && PokemonChoosePanel::CanBattle(*pet);
  };
  // Negative ids, repeated ids and pets that cannot battle are skipped, so fewer than kPlaces may
  // come back. One usable slot is enough to keep the catalogue fallback below from running.
  for (int i = 0; i < PokemonChoosePanel::kPlaces; ++i) {
    const int id = PreferencesManager::GetCachedSlot(i);
    if (id >= 0 && choosable(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  if (!ids.empty()) return;
  for (const auto& pet : cfg.petDatas)
    if (pet && PokemonChoosePanel::CanBattle(*pet)) ids.push_back(pet->petID);
  // The sort has to precede the cut to kPlaces, so that the weakest are the ones dropped. Pets of
  // equal power stay in catalogue order.
  std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return cfg.PowerOf(a) > cfg.PowerOf(b); });
  if (ids.size() > static_cast<std::size_t>(PokemonChoosePanel::kPlaces)) ids.resize(PokemonChoosePanel::kPlaces);
}

void PokemonTurnBase::PrepareFigures() {
  if (!parts_ || !parts_->opponent.pvp) return;
  const auto& trainers = parts_->cfg.trainerDatas;
  // The last trainer of the catalogue is the one LoadEnemyData would spawn too. Leaving here keeps
  // pvpTrainerSpawned_ false, so LoadEnemyData still makes its own attempt.
  if (trainers.empty() || !trainers.back()) return;
  SpawnEnemyTrainer(*trainers.back());
  pvpTrainerSpawned_ = true;
}

void PokemonTurnBase::OnInit() {
  if (!parts_) {
    engine::Log::warn("PokemonTurnBase: not initialised by the battle scene; no line-ups");
    return;
  }
  // A preset queue bypasses LoadData, so playerIds and hasEnemyTrainer keep whatever was set
  // before.
  if (randomData)
    enemyIds2 = enemyIds;
  else
    LoadData();
  if (parts_->opponent.pvp) return;
  // The object is switched before the first send because TryNextEnemyPokemon looks at its active
  // state to choose between a throw and a direct spawn.
  parts_->enemyTrainer.gameObject().setActive(hasEnemyTrainer);
  if (hasEnemyTrainer)
    if (const TrainerSO* t = parts_->opponent.Trainer()) SpawnEnemyTrainer(*t);
  TryNextEnemyPokemon();
}

void PokemonTurnBase::SpawnEnemyTrainer(const TrainerSO& trainer) {
  PokemonTrainer& figure = parts_->enemyTrainer;
  figure.SpawnTrainer(trainer);
  // Painting follows the spawn because the spawn replaces the figure. A figure without a colour
  // component keeps the look of its template.
  if (PokemonTrainerColor* color = figure.Color()) color->LoadOutfitTrainer(trainer);
}

void PokemonTurnBase::LoadData() {
  const GameConfigsSO& cfg = parts_->cfg;
  playerIds.clear();
  // This takes in each pet that can be used, unsorted; LoadPlayerData later replaces the list with
  // the chosen ones.
  for (const auto& pet : cfg.petDatas)
    if (pet && pet->CanUseBattle()) playerIds.push_back({pet->petID, pet->CurrentLevelPet()});
  if (parts_->opponent.pvp) return;
  enemyIds.clear();
  enemyIds2.clear();
  if (parts_->opponent.IsTrainer()) {
    const TrainerSO* t = parts_->opponent.Trainer();
    if (!t) {
      engine::Log::warnf("PokemonTurnBase: nest \"{}\" has no trainer; the enemy has no monster",
                         parts_->opponent.nest->id);
      hasEnemyTrainer = false;
      return;
    }
    hasEnemyTrainer = t->showTrainer;
    FillEnemies(t->pokemonConfigs, t->trainerName.c_str());
    return;
  }
  hasEnemyTrainer = false;
  if (const PetSO* pet = parts_->opponent.pet.get()) {
    // A wild pet not yet raised (an egg) is met in its first battle form.
    const int firstLevel = pet->isPetFollow ? 0 : 1;
    FillEnemies({{pet->petID, std::max(pet->CurrentLevelPet(), firstLevel)}}, pet->petName.c_str());
  }
}

// The argument must not be enemyIds or enemyIds2 itself, since both are cleared before it is read.
void PokemonTurnBase::FillEnemies(const std::vector<PokemonConfig>& from, const char* source) {
  enemyIds.clear();
  enemyIds2.clear();
  for (const PokemonConfig& c : from) {
    if (!IsBattleConfig(parts_->cfg, c)) {
      engine::Log::warnf("PokemonTurnBase: line-up of \"{}\" names pet {} at level {}, which has no battle form; "
                         "the entry is skipped",
                         source, c.id, c.level);
      continue;
    }
    enemyIds.push_back(c);
    enemyIds2.push_back(c);
  }
}

// The loop walks the catalogue and not the ids, so a repeated id adds nothing extra and an unknown
// one is ignored. The insertion sort at the end moves an entry forward only past weaker ones:
// healths 50, 80, 80 end as the second pet, the third, then the first.
void PokemonTurnBase::LoadPlayerData(const std::vector<int>& ids) {
  playerIds.clear();
  if (!parts_) return;
  const GameConfigsSO& cfg = parts_->cfg;
  for (const auto& pet : cfg.petDatas) {
    if (!pet || !pet->CanUseBattle()) continue;
    if (std::find(ids.begin(), ids.end(), pet->petID) == ids.end()) continue;
    const PokemonConfig c{pet->petID, pet->CurrentLevelPet()};
    if (!IsBattleConfig(cfg, c)) {
      engine::Log::warnf("PokemonTurnBase: pet {} has no battle form at level {}; left out", c.id, c.level);
      continue;
    }
    playerIds.push_back(c);
  }
  // Strongest first, equals in catalogue order; sorted in place (a stable sort would
  // borrow a buffer from the heap).
  for (std::size_t i = 1; i < playerIds.size(); ++i)
    for (std::size_t j = i; j > 0 && StrongerConfig(cfg, playerIds[j], playerIds[j - 1]); --j)
      std::swap(playerIds[j], playerIds[j - 1]);
}

void PokemonTurnBase::LoadEnemyData(const std::vector<PokemonConfig>& enemies) {
  if (!parts_) return;
  FillEnemies(enemies, "pvp opponent");
  hasEnemyTrainer = true;
  parts_->enemyTrainer.gameObject().setActive(true);
  const auto& trainers = parts_->cfg.trainerDatas;
  if (pvpTrainerSpawned_)
    ;  // made with the scene
  else if (!trainers.empty() && trainers.back())
    SpawnEnemyTrainer(*trainers.back());
  else
    engine::Log::warn("PokemonTurnBase: the catalogue has no trainer to stand for the pvp opponent");
  // This comes last because it needs the filled queue, the flag and the active trainer object from
  // the steps above.
  TryNextEnemyPokemon();
}

// An empty line-up yields a default PokemonConfig and no error, so a caller that must tell the
// difference checks PlayerHasPokemon first.
PokemonConfig PokemonTurnBase::GetFirstIdPlayer() {
  if (playerIds.empty()) return {};
  PokemonConfig c = playerIds.front();
  playerIds.erase(playerIds.begin());
  return c;
}

PokemonConfig PokemonTurnBase::GetFirstIdEnemy() {
  if (enemyIds2.empty()) return {};
  PokemonConfig c = enemyIds2.front();
  enemyIds2.erase(enemyIds2.begin());
  return c;
}

bool PokemonTurnBase::TryNextEnemyPokemon() {
  if (!parts_ || enemyIds2.empty()) return false;
  const PokemonConfig c = GetFirstIdEnemy();
  parts_->gameplay.NoteEnemySent();
  if (hasEnemyTrainer && parts_->enemyTrainer.gameObject().activeInHierarchy())
    parts_->enemyTrainer.Throw(false, c.id, c.level);
  else
    parts_->gameplay.SpawnPokemon(false, c.id, c.level);
  // This runs after a throw as well as after a direct spawn, without waiting for the ball to be
  // released.
  parts_->gameplay.Screens().DequeueEnemy();
  return true;
}

bool PokemonTurnBase::TryNextPlayerPokemon(int id) {
  if (!parts_ || playerIds.empty()) return false;
  auto it = std::find_if(playerIds.begin(), playerIds.end(), [id](const PokemonConfig& c) { return c.id == id; });
  if (it == playerIds.end()) {
    engine::Log::warnf("PokemonTurnBase: pet {} is not in the player's line-up; nothing is sent", id);
    return false;
  }
  // The entry is copied out first because erase invalidates the iterator.
  const PokemonConfig c = *it;
  playerIds.erase(it);
  parts_->playerTrainer.Throw(true, c.id, c.level);
  return true;
}

void PokemonTurnBase::RevivePokemon(int id) {
  if (!parts_) return;
  const PetSO* pet = parts_->cfg.Pet(id);
  if (!pet) {
    engine::Log::warnf("PokemonTurnBase: revive of pet {}, which is not in the catalogue, is ignored", id);
    return;
  }
  // The revived pet joins at the back, out of strength order. TryNextPlayerPokemon searches by id
  // and finds it anyway, while GetFirstIdPlayer would reach it last.
  playerIds.push_back({id, pet->CurrentLevelPet()});
  parts_->playerTrainer.OnRebind();
  if (hasEnemyTrainer) parts_->enemyTrainer.OnRebind();
}

void PokemonTurnBase::Endgame(bool isWin) {
  if (!parts_) return;
  parts_->playerTrainer.SetEndgame(isWin);
  // The result is given from the player's side, so the enemy trainer gets the opposite: with isWin
  // true the player cheers and the enemy slumps.
  if (hasEnemyTrainer && parts_->enemyTrainer.gameObject().activeInHierarchy()) parts_->enemyTrainer.SetEndgame(!isWin);
}

}  // namespace petloom
