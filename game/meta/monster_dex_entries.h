#pragma once
// The entries of the monster dex: one per battle form of every pet, in catalogue
// order (pet 0 forms 0, 1, 2, then pet 1 ...), the form count being the length of the
// pet's `pokemons` list.
//
// An entry is reached when the pet can fight (CanUseBattle: owned, and a follower or
// hatched) and its form has been reached: a follower pet at level v has forms 0..v,
// a nest pet at level v has forms 0..v-1 (its level 1 is its first form).
//
// A form has a model when its `pokemons` entry names one and the pet looks give a
// figure with at least one part for it; a form without one shows the stand-in figure.
#include <string>
#include <vector>

namespace engine {
class MeshLibrary;
}

namespace petloom {

class GameConfigsSO;
class PetLookLibrary;
class PetSO;

struct MonsterDexEntry {
  int pet = 0;   // catalogue index
  int form = 0;  // battle form
};

int MonsterDexFormCount(const PetSO& pet);
bool MonsterDexUnlocked(const PetSO& pet, int form);
std::vector<MonsterDexEntry> MonsterDexEntries(const GameConfigsSO& cfg);
bool MonsterDexHasModel(const PetLookLibrary& looks, const PetSO& pet, int form);
bool MonsterDexHasModel(const PetLookLibrary& looks, const PetSO& pet, int form, const engine::MeshLibrary& meshes);

// For `--check-content`: every dex form without a model, one line each,
// "pets.json /pets/P/pokemons/F: <problem>". Returns the number added.
int CheckMonsterDexContent(const GameConfigsSO& cfg, const PetLookLibrary& looks, std::vector<std::string>& out);

}  // namespace petloom
