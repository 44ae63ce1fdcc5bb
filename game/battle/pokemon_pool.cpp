/*
 * Hands out battle monsters and takes them back through an object store keyed by pet id and level.
 * Prewarm fills the store ahead of use, GetPokemonWithID takes from it or builds what is lacking,
 * and SetPokemon returns a monster. The return key is rebuilt from the monster's own ID and Level,
 * so these must not change while it is out.
 */
#include "game/battle/pokemon_pool.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/battle/battle_monster_template.h"
#include "game/battle/object_pool.h"
#include "game/battle/pokemon_controller.h"
#include "game/data/game_configs_so.h"

namespace petloom {

// The longest key is 31 characters (8 + 11 + 1 + 11 for two negative ten-digit ints), so 40 hold
// any pair. No terminator is written; the view carries the length and is valid only as long as
// buf.
std::string_view PokemonPoolKey(char (&buf)[40], int id, int level) {
  auto end = fmt::format_to_n(buf, sizeof buf, "POKEMON_{}_{}", id, level).out;
  return std::string_view(buf, static_cast<std::size_t>(end - buf));
}

void PokemonPool::Init(const Parts& parts) { parts_.emplace(parts); }

PokemonController* PokemonPool::GetPokemonWithID(int id, int level) {
  if (!parts_) return nullptr;
  char buf[40];
  const std::string_view key = PokemonPoolKey(buf, id, level);
  PokemonController* monster = parts_->objectPool.Get<PokemonController>(key);
  if (!monster) {
    const PetSO* pet = parts_->cfg.Pet(id);
    const int form = pet ? pet->FormIndexOfLevel(level) : -1;
    // A form can be found yet lie beyond the battle data, so the index is checked against
    // pokemonData as well.
    if (!pet || form < 0 || form >= static_cast<int>(pet->pokemonData.size())) {
      engine::Log::warnf("PokemonPool: pet {} has no battle form at level {}; no monster", id, level);
      return nullptr;
    }
    // The scene makes every monster its battle can use while it loads; one missing here
    // is made now, in the middle of the fight.
    engine::Log::warnf("PokemonPool: no idle {} was made with the scene; one is made now", key);
    monster = &MakeBattleMonster(gameObject().world(), gameObject(), parts_->gameplay, *pet, form);
  }
  // Set before activation, so code that runs on enable already sees the right pet and level.
  monster->ID = id;
  monster->Level = level;
  monster->gameObject().setActive(true);
  return monster;
}

void PokemonPool::SetPokemon(PokemonController& pokemon) {
  pokemon.gameObject().setActive(false);
  if (!parts_) return;
  char buf[40];
  parts_->objectPool.Set(PokemonPoolKey(buf, pokemon.ID, pokemon.Level), pokemon);
}

void PokemonPool::Prewarm(int id, int level, int count) {
  if (!parts_) return;
  char buf[40];
  const std::string_view key = PokemonPoolKey(buf, id, level);
  const PetSO* pet = parts_->cfg.Pet(id);
  if (!pet) return;
  const int form = pet->FormIndexOfLevel(level);
  if (form < 0 || form >= static_cast<int>(pet->pokemonData.size())) return;
  // Counts from what already waits: with one stored and count 3, two are made; with three or more,
  // none.
  for (int have = static_cast<int>(parts_->objectPool.CountOf(key)); have < count; ++have) {
    PokemonController& m = MakeBattleMonster(gameObject().world(), gameObject(), parts_->gameplay, *pet, form);
    m.ID = id;
    m.Level = level;
    // Shown once while nobody looks, so its first use sets nothing up.
    m.gameObject().setActive(true);
    m.gameObject().setActive(false);
    parts_->objectPool.Set(key, m);
  }
}

engine::GameObject* PokemonPool::Point(bool isPlayer) const {
  if (!parts_) return nullptr;
  return isPlayer ? &parts_->playerTransform : &parts_->enemyTransform;
}

engine::vec3 PokemonPool::GetPoint(bool isPlayer) const {
  engine::GameObject* p = Point(isPlayer);
  return p ? p->transform().position() : engine::vec3(0.0f);
}

}  // namespace petloom
