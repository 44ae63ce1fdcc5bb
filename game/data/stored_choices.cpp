/*
 * Turns stored choices into ids that fit the given config. Each ValidCurrent function reads its
 * preference, tests it, and returns it if it passes; otherwise it returns a fallback and logs the
 * reason through FirstTime. The overloads without an argument run the same checks on
 * GameConfigsSO::Instance(). Between calls only the last value warned about is remembered,
 * separately for each kind of choice.
 */
#include "game/data/stored_choices.h"

#include "engine/log/log.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"

namespace petloom {

namespace {

// One warning per distinct bad stored value, so a frame-by-frame reader stays quiet.
bool FirstTime(int& lastWarned, int value) {
  if (lastWarned == value) return false;
  lastWarned = value;
  return true;
}

// Must differ from values worth reporting: -1 would not do, since a stored skin of -1 has to be
// warned about.
constexpr int kNeverWarned = -1000000;

}  // namespace

int ValidCurrentSkin(const GameConfigsSO& config) {
  static int lastWarned = kNeverWarned;
  const int stored = PreferencesManager::CurrentSkin();
  const int count = static_cast<int>(config.skinDatas.size());
  const char* problem = nullptr;
  // The range tests must come before the indexing, and the null test before the ownership check:
  // with 3 skins, a stored 3 stops at stored >= count and skinDatas[3] is never read.
  if (stored < 0 || stored >= count || !config.skinDatas[stored])
    problem = "is not in the skin list";
  else if (!config.skinDatas[stored]->skinData.IsUnlocked())
    problem = "is not owned";
  if (!problem) return stored;
  if (FirstTime(lastWarned, stored))
    engine::Log::warnf("preference '{}': skin {} {} ({} skins); wearing skin 0",
                       PreferencesManager::CURRENT_SKIN_PREF, stored, problem, count);
  return 0;
}

int ValidCurrentSkin() { return ValidCurrentSkin(GameConfigsSO::Instance()); }

int ValidCurrentAttachSkin(const GameConfigsSO& config) {
  static int lastWarned = kNeverWarned;
  const int stored = PreferencesManager::CurrentAttachSkin();
  // Wearing nothing is a valid choice; the range test below would report it as bad.
  if (stored == -1) return -1;
  const int count = static_cast<int>(config.iconItems.size());
  const char* problem = nullptr;
  if (stored < 0 || stored >= count)
    problem = "is not in the attach-item list";
  else if (PreferencesManager::IsSkinLocking(stored))
    problem = "is not owned";
  if (!problem) return stored;
  if (FirstTime(lastWarned, stored))
    engine::Log::warnf("preference '{}': attach item {} {} ({} items); wearing none",
                       PreferencesManager::CURRENT_ATTACK_ITEM, stored, problem, count);
  return -1;
}

int ValidCurrentAttachSkin() { return ValidCurrentAttachSkin(GameConfigsSO::Instance()); }

bool IsOwnedFollowerPet(const GameConfigsSO& config, int id) {
  const PetSO* pet = config.Pet(id);
  return pet && pet->isPetFollow && pet->IsPetUnlock();
}

int ValidCurrentPetFollow(const GameConfigsSO& config) {
  static int lastWarned = kNeverWarned;
  const int stored = PreferencesManager::CurrentPetFollow();
  if (IsOwnedFollowerPet(config, stored)) return stored;
  const PetSO* pet = config.Pet(stored);
  // Follows the order of the tests in IsOwnedFollowerPet, so ownership is what remains once the
  // pet exists and is a follower.
  const char* problem = !pet ? "is not a pet of the catalogue" : !pet->isPetFollow ? "is not a follower pet" : "is not owned";
  const int first = PreferencesManager::FirstMonsterId();
  // The first pet must pass the same test, so if it is itself the rejected choice the result is
  // -1.
  const int fallback = IsOwnedFollowerPet(config, first) ? first : -1;
  if (FirstTime(lastWarned, stored)) {
    if (fallback >= 0)
      engine::Log::warnf("preference '{}': pet {} {} ({} pets); the first pet {} follows instead",
                         PreferencesManager::CURRENT_PET_FOLLOW, stored, problem, config.petDatas.size(), fallback);
    else
      engine::Log::warnf("preference '{}': pet {} {} ({} pets); no pet follows the cart",
                         PreferencesManager::CURRENT_PET_FOLLOW, stored, problem, config.petDatas.size());
  }
  return fallback;
}

int ValidCurrentPetFollow() { return ValidCurrentPetFollow(GameConfigsSO::Instance()); }

}  // namespace petloom
