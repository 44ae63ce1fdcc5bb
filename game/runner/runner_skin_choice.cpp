/*
 * Turns the stored skin and attach-item preferences into values fit for indexing the config lists.
 * Each check reads the preference, finds what is wrong with it, if anything, and then returns the
 * stored value or warns and returns a fallback. The stored preference itself is not rewritten, so
 * a bad value is checked again on the next call.
 */
#include "game/runner/runner_skin_choice.h"

#include "engine/log/log.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"

namespace petloom {

namespace {

// Null entries are skipped. With no default-unlocked skin, or an empty list, the result is 0.
int DefaultSkin(const GameConfigsSO& config) {
  for (int i = 0; i < static_cast<int>(config.skinDatas.size()); ++i)
    if (config.skinDatas[i] && config.skinDatas[i]->skinData.isDefaultUnlock) return i;
  return 0;
}

// One warning per distinct bad stored value, so a frame-by-frame reader stays quiet.
bool FirstTime(int& lastWarned, int value) {
  if (lastWarned == value) return false;
  lastWarned = value;
  return true;
}

}  // namespace

int ValidCurrentSkin(const GameConfigsSO& config) {
  // The starting value is far from plausible indexes, so a first bad value such as -1 still gets
  // its warning.
  static int lastWarned = -1000000;
  const int stored = PreferencesManager::CurrentSkin();
  const int count = static_cast<int>(config.skinDatas.size());
  const char* problem = nullptr;
  // The range tests must come before the subscript. With 5 skins, a stored 7 stops at the second
  // test.
  if (stored < 0 || stored >= count || !config.skinDatas[stored])
    problem = "is not in the skin list";
  else if (!config.skinDatas[stored]->skinData.IsUnlocked())
    problem = "is not owned";
  if (!problem) return stored;
  const int fallback = DefaultSkin(config);
  if (FirstTime(lastWarned, stored))
    engine::Log::warnf("preference '{}': skin {} {} ({} skins); using the default skin {}",
                       PreferencesManager::CURRENT_SKIN_PREF, stored, problem, count, fallback);
  return fallback;
}

int ValidCurrentSkin() { return ValidCurrentSkin(GameConfigsSO::Instance()); }

int ValidCurrentAttachSkin(const GameConfigsSO& config) {
  static int lastWarned = -1000000;
  const int stored = PreferencesManager::CurrentAttachSkin();
  // -1 is the valid choice of wearing nothing, so it leaves before the range test would warn about
  // it.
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

}  // namespace petloom
