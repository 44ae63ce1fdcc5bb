/*
 * Answers questions about the loaded catalogue: which record belongs to an id or level, how strong
 * a pet is, what is still locked, and which opponents to draw. Pets and trainers are looked up by
 * their position in the lists, with null, -1 or a default value for a miss. Strength and lock
 * queries combine catalogue records with the player's progress, which is read through the pets and
 * PreferencesManager. Random picks share the gameplay stream of engine::Rng, so adding, dropping
 * or reordering a draw changes the results that follow.
 */
#include "game/data/game_configs_so.h"

#include <algorithm>

#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "game/data/constants.h"
#include "game/data/preferences_manager.h"

namespace petloom {
namespace {

// Bounds-checked access: null for a negative or too large index. The pointer goes into the vector
// and is valid until that vector changes.
template <class T>
const T* at(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[static_cast<size_t>(i)] : nullptr;
}

// Steps beyond the table use its nearest end: 14 reads entry 10, the last of 11, and -1 reads
// entry 0.
int bonus(const std::array<int, 11>& table, int steps) {
  return table[static_cast<size_t>(std::clamp(steps, 0, static_cast<int>(table.size()) - 1))];
}

}  // namespace

// Takes the longer list, so the count can exceed the number of level assets; GetLevel checks for
// that separately.
int GameConfigsSO::LevelCount() const {
  return static_cast<int>(std::max(levelDatas.size(), levelIds.size()));
}

// Returns -1 when there are no levels. A level outside the range is replaced by a random one,
// which advances the gameplay stream, so asking twice can give two answers.
int GameConfigsSO::GetLevelIndex(int level) const {
  const int count = LevelCount();
  if (count <= 0) return -1;
  if (level >= 0 && level < count) return level;
  return engine::Rng::gameplay().range(0, count - 1);
}

std::shared_ptr<LevelSO> GameConfigsSO::GetLevel(int level) const {
  const int i = GetLevelIndex(level);
  // With ten level ids but four assets, index 6 is valid for GetLevelIndex and still has no asset
  // here.
  if (i < 0 || static_cast<size_t>(i) >= levelDatas.size()) {
    engine::Log::errorf("config: GameConfigsSO has no level asset for level {}", level);
    return nullptr;
  }
  return levelDatas[static_cast<size_t>(i)];
}

const PetSO* GameConfigsSO::Pet(int id) const {
  auto p = at(petDatas, id);
  return p ? p->get() : nullptr;
}

PetSO* GameConfigsSO::Pet(int id) {
  auto p = at(petDatas, id);
  return p ? p->get() : nullptr;
}

std::string GameConfigsSO::GetPokemon(int id, int level) const {
  const PetSO* pet = Pet(id);
  if (!pet) return {};
  auto s = at(pet->pokemons, pet->FormIndexOfLevel(level));
  return s ? *s : std::string();
}

PokemonData GameConfigsSO::GetPokemonData(int id, int level) const {
  const PetSO* pet = Pet(id);
  if (!pet) {
    engine::Log::warnf("config: no pet {} in the catalogue", id);
    return {};
  }
  // Stats are stored per form, not per level, so the level is mapped to a form first. An unknown
  // pet or form gives default stats and a warning.
  const int form = pet->FormIndexOfLevel(level);
  if (auto d = at(pet->pokemonData, form)) return *d;
  engine::Log::warnf("config: pet {} has no battle form {} (level {})", id, form, level);
  return {};
}

std::string GameConfigsSO::GetPokemonIcon(int id, int level) const {
  const PetSO* pet = Pet(id);
  if (!pet) return {};
  auto s = at(pet->petData.petSprites, pet->FormIndexOfLevel(level));
  return s ? *s : std::string();
}

std::string GameConfigsSO::GetMonsterIconFull(int id, int level) const {
  const PetSO* pet = Pet(id);
  if (!pet) return {};
  auto s = at(pet->petData.petSpriteFulls, level);
  return s ? *s : std::string();
}

int GameConfigsSO::GetAttackBonus(int id) const {
  const PetSO* pet = Pet(id);
  return pet ? bonus(Constants::ATTACK_STATS, pet->CurrentLevelAttackDragon()) : 0;
}

int GameConfigsSO::GetHealthBonus(int id) const {
  const PetSO* pet = Pet(id);
  return pet ? bonus(Constants::HEALTH_STATS, pet->CurrentLevelHealthDragon()) : 0;
}

// Power here is the health of the current form plus the health bonus; attack is not counted. An
// unknown id has power 0.
int GameConfigsSO::PowerOf(int id) const {
  const PetSO* pet = Pet(id);
  if (!pet) return 0;
  return GetPokemonData(id, pet->CurrentLevelPet()).Health + GetHealthBonus(id);
}

std::vector<int> GameConfigsSO::GetAllPetFollowIndex() const {
  std::vector<int> out;
  for (size_t i = 0; i < petDatas.size(); ++i)
    if (petDatas[i]->isPetFollow) out.push_back(static_cast<int>(i));
  return out;
}

// Returns the egg ids of locked pets, whereas GetEggIndex returns a position in petDatas.
std::vector<int> GameConfigsSO::GetLockedEggs() const {
  std::vector<int> out;
  for (const auto& p : petDatas)
    if (!p->IsPetUnlock()) out.push_back(p->eggData.id);
  return out;
}

int GameConfigsSO::GetEggIndex() const {
  std::vector<int> locked;
  for (size_t i = 0; i < petDatas.size(); ++i)
    if (!petDatas[i]->IsPetUnlock()) locked.push_back(static_cast<int>(i));
  if (locked.empty()) return -1;
  return locked[static_cast<size_t>(engine::Rng::gameplay().range(0, static_cast<int>(locked.size())))];
}

// The order of petsRewardIndex is the order of reward: the first locked pet wins, and ids outside
// the catalogue are passed over.
int GameConfigsSO::GetLockedRewardPetIndex() const {
  for (int id : petsRewardIndex) {
    const PetSO* pet = Pet(id);
    if (pet && !pet->IsPetUnlock()) return id;
  }
  return -1;
}

int GameConfigsSO::GetRamdomLockedSkinsIndex() const {
  std::vector<int> locked;
  for (int i = 0; i < static_cast<int>(iconItems.size()); ++i)
    if (PreferencesManager::IsSkinLocking(i)) locked.push_back(i);
  if (locked.empty()) return -1;
  // Positions 0 .. k - 2: the last candidate only comes up when it is the only one.
  const int k = static_cast<int>(locked.size());
  return locked[static_cast<size_t>(engine::Rng::gameplay().range(0, k - 1))];
}

std::vector<int> GameConfigsSO::GetLockedSkins() const {
  std::vector<int> out;
  for (const auto& s : skinDatas)
    if (!s->skinData.IsUnlocked()) out.push_back(s->skinData.id);
  return out;
}

int GameConfigsSO::GetAttachItem() const {
  for (int i = 0; i < static_cast<int>(iconItems.size()); ++i) {
    if (std::find(SPECIAL_ATTACH_ITEMS.begin(), SPECIAL_ATTACH_ITEMS.end(), i) != SPECIAL_ATTACH_ITEMS.end())
      continue;
    if (!PreferencesManager::IsSkinCollected(i)) return i;
  }
  return -1;
}

int GameConfigsSO::GetStrongestPokemon(const std::vector<int>& lineUp) const {
  int best = 0;
  int bestPower = 0;
  bool found = false;
  for (const auto& p : petDatas) {
    if (!p->IsPetUnlock() || !(p->isPetFollow || p->CurrentLevelPet() > 0)) continue;
    if (std::find(lineUp.begin(), lineUp.end(), p->petID) == lineUp.end()) continue;
    const int power = PowerOf(p->petID);
    // `found` lets the first match win even with power 0. On equal power the earlier pet stays,
    // and 0 is returned if no pet qualifies.
    if (!found || power > bestPower) {
      found = true;
      best = p->petID;
      bestPower = power;
    }
  }
  return best;
}

int GameConfigsSO::GetStrongestPokemon() const {
  std::vector<int> lineUp;
  for (int place = 0; place < 5; ++place) {
    // A negative id marks a slot without a pet.
    const int id = PreferencesManager::GetCachedSlot(place);
    if (id >= 0) lineUp.push_back(id);
  }
  return GetStrongestPokemon(lineUp);
}

namespace {
// The pet forms GetPet may draw from: every pet not in `checker`, each of its first three
// forms whose health is on the asked side of `power`. Calls `visit` with each in order
// and returns how many there are; nothing is collected, so a draw allocates nothing.
template <class Visit>
int ForEachPetCandidate(const std::vector<std::shared_ptr<PetSO>>& pets, bool lessPower, int power,
                        const std::vector<PokemonConfig>& checker, Visit&& visit) {
  int n = 0;
  for (const auto& p : pets) {
    const bool chosen = std::any_of(checker.begin(), checker.end(),
                                    [&](const PokemonConfig& c) { return c.id == p->petID; });
    if (chosen) continue;
    for (int f = 0; f < 3 && f < static_cast<int>(p->pokemonData.size()); ++f) {
      const int health = p->pokemonData[static_cast<size_t>(f)].Health;
      // Health equal to `power` fits both sides. For power 100 and forms of 80, 100 and 150, the
      // lower side offers 80 and 100, the upper side 100 and 150.
      if ((lessPower && health <= power) || (!lessPower && health >= power))
        if (visit(n++, PokemonConfig{p->petID, p->isPetFollow ? f : f + 1})) return n;
    }
  }
  return n;
}
}  // namespace

// Counts the candidates first, then walks them again to the drawn position. Both walks need the
// same arguments, otherwise `pick` could miss its candidate.
PokemonConfig GameConfigsSO::GetPet(bool lessPower, int power, const std::vector<PokemonConfig>& checker) const {
  auto& rng = engine::Rng::gameplay();
  const int count = ForEachPetCandidate(petDatas, lessPower, power, checker, [](int, const PokemonConfig&) { return false; });
  // With no candidate left, the power limit and `checker` are dropped and a pet is drawn from the
  // whole catalogue, so a repeat is possible.
  if (count == 0) {
    if (petDatas.empty()) return {};
    const auto& p = petDatas[static_cast<size_t>(rng.range(0, static_cast<int>(petDatas.size())))];
    const int f = rng.range(0, 3);
    // The draw among the one candidate is still made, so the stream moves as it always has.
    (void)rng.range(0, 1);
    return {p->petID, p->isPetFollow ? f : f + 1};
  }
  const int pick = rng.range(0, count);
  PokemonConfig chosen;
  ForEachPetCandidate(petDatas, lessPower, power, checker, [&](int i, const PokemonConfig& c) {
    if (i != pick) return false;
    chosen = c;
    return true;
  });
  return chosen;
}

std::vector<PokemonConfig> GameConfigsSO::GetRandomMonsters(const std::vector<int>& playerIds, int p_Value) const {
  std::vector<PokemonConfig> lineUp;
  GetRandomMonsters(playerIds, p_Value, lineUp);
  return lineUp;
}

void GameConfigsSO::GetRandomMonsters(const std::vector<int>& playerIds, int p_Value,
                                      std::vector<PokemonConfig>& lineUp) const {
  auto& rng = engine::Rng::gameplay();
  int total = 0;
  int maxPower = -1;
  for (int id : playerIds) {
    const int power = PowerOf(id);
    total += power;
    maxPower = std::max(maxPower, power);
  }
  const int count = static_cast<int>(playerIds.size());
  // The upper bound of range is exclusive: three player pets give 2 to 4 opponents, and five give
  // 4 to 6, which the clamp cuts to 5.
  const int n = std::clamp(rng.range(count - 1, count + 2), 1, 5);

  lineUp.clear();
  lineUp.reserve(static_cast<size_t>(n));
  int sum = 0;
  for (int k = 0; k < n; ++k) {
    PokemonConfig chosen;
    // While the opponents' health is below the player's total power, opponent k is matched to
    // player pet k. After that, or past the player's last pet, the strongest player pet sets the
    // limit.
    if (sum < total && k < count) {
      const int r = rng.range(0, 100);
      const PetSO* mine = Pet(playerIds[static_cast<size_t>(k)]);
      const int reference = mine ? GetPokemonData(mine->petID, mine->CurrentLevelPet()).Health : 0;
      // `r` runs from 0 to 99, so p_Value is the percent chance of an opponent at least as strong:
      // 30 gives 30% for that side and 70% for the weaker one. Passing `lineUp` excludes pets
      // already chosen.
      chosen = GetPet(r >= p_Value, reference, lineUp);
    } else {
      chosen = GetPet(true, maxPower, lineUp);
    }
    lineUp.push_back(chosen);
    sum += GetPokemonData(chosen.id, chosen.level).Health;
  }
}

void GameConfigsSO::LoadAllDragonDatas() {
  for (auto& p : petDatas) p->LoadData();
}

void GameConfigsSO::UnlockAllPets() {
  for (auto& p : petDatas) p->UnlockPet();
}
void GameConfigsSO::MaxLevelAllPets() {
  for (auto& p : petDatas) p->MaxLevelDragon();
}
void GameConfigsSO::MaxLevelAttackAllPets() {
  for (auto& p : petDatas) p->MaxLevelAttackDragon();
}
void GameConfigsSO::MaxLevelHealthAllPets() {
  for (auto& p : petDatas) p->MaxLevelHealthDragon();
}

const TrainerSO* GameConfigsSO::Trainer(int id) const {
  auto t = at(trainerDatas, id);
  return t ? t->get() : nullptr;
}

}  // namespace petloom
