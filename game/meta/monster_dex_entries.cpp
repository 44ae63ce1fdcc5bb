/*
 * Flattens the pet catalogue into pairs of pet and form index. For one pair it answers whether the
 * player has reached it and whether a figure can be built. The content check walks the same list
 * and writes a line for each pair that fails the model test.
 */
#include "game/meta/monster_dex_entries.h"

#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/pets/pet_look.h"

namespace petloom {

int MonsterDexFormCount(const PetSO& pet) { return static_cast<int>(pet.pokemons.size()); }

bool MonsterDexUnlocked(const PetSO& pet, int form) {
  if (form < 0 || form >= MonsterDexFormCount(pet) || !pet.CanUseBattle()) return false;
  const int level = pet.CurrentLevelPet();
  // A nest pet at level 0 has reached nothing, since 0 < 0 is false, while a follower at level 0
  // already has form 0.
  return pet.isPetFollow ? form <= level : form < level;
}

std::vector<MonsterDexEntry> MonsterDexEntries(const GameConfigsSO& cfg) {
  std::vector<MonsterDexEntry> out;
  for (std::size_t p = 0; p < cfg.petDatas.size(); ++p) {
    const PetSO* pet = cfg.petDatas[p].get();
    // An empty slot adds no entries but p still counts it, so an entry's pet stays a valid index
    // into petDatas; the content check dereferences that slot without a null test.
    if (!pet) continue;
    for (int f = 0; f < MonsterDexFormCount(*pet); ++f) out.push_back({static_cast<int>(p), f});
  }
  return out;
}

namespace {
bool named(const PetSO& pet, int form) {
  return form >= 0 && form < MonsterDexFormCount(pet) && !pet.pokemons[static_cast<std::size_t>(form)].empty();
}
}  // namespace

bool MonsterDexHasModel(const PetLookLibrary& looks, const PetSO& pet, int form) {
  return named(pet, form) && !looks.BuildPetModel(pet, form).parts.empty();
}

bool MonsterDexHasModel(const PetLookLibrary& looks, const PetSO& pet, int form, const engine::MeshLibrary& meshes) {
  return named(pet, form) && !looks.BuildPetModel(pet, form, meshes).parts.empty();
}

int CheckMonsterDexContent(const GameConfigsSO& cfg, const PetLookLibrary& looks, std::vector<std::string>& out) {
  int added = 0;
  for (const MonsterDexEntry& e : MonsterDexEntries(cfg)) {
    const PetSO& pet = *cfg.petDatas[static_cast<std::size_t>(e.pet)];
    if (MonsterDexHasModel(looks, pet, e.form)) continue;
    const std::string at = "pets.json /pets/" + std::to_string(e.pet) + "/pokemons/" + std::to_string(e.form) + ": ";
    out.push_back(at + (named(pet, e.form) ? "the pet looks give this form no figure (no part reaches it)"
                                           : "the battle form names no model") +
                  "; the monster dex shows a stand-in");
    ++added;
  }
  return added;
}

}  // namespace petloom
