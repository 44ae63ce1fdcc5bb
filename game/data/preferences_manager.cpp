/*
 * Maps each named player value to a key of the preference store, with a default for a key not yet
 * written. The macros generate getter and setter pairs that differ in how they treat the value:
 * clamped at 0, stored unchanged, or kept as a 1/0 flag. They all end in the small helpers at the
 * top, which are the route to the store for numbers and flags; texts go to it directly. The class
 * holds no state, so two callers see each other's writes at once.
 */
#include "game/data/preferences_manager.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/storage/prefs.h"

namespace petloom {
namespace {

using PM = PreferencesManager;

}  // namespace

// The floor applies to the default as well, so a default below it would be replaced and reported.
// With floor 0 a stored -5 reads as 0, but the store keeps -5 until the key is next written.
int PM::ReadAtLeast(std::string_view key, int def, int floor) {
  const int stored = GetInt(key, def);
  if (stored >= floor) return stored;
  // reportOnce keeps a value that is read every frame from filling the log with the same warning.
  if (engine::prefs().reportOnce(key, static_cast<std::uint64_t>(stored)))
    engine::Log::warnf("prefs: key '{}' holds {}, below {}; using {}", key, stored, floor, floor);
  return floor;
}

PrefKey PM::KeyWithId(std::string_view prefix, int id) { return PrefKey(prefix, id); }

// The default matters only for a key without a value: a stored 2 reads as false even when def is
// true.
bool PM::GetBool(std::string_view key, bool def) { return engine::prefs().getInt(key, def ? 1 : 0) == 1; }
void PM::SetBool(std::string_view key, bool value) { engine::prefs().setInt(key, value ? 1 : 0); }
int PM::GetInt(std::string_view key, int def) { return engine::prefs().getInt(key, def); }
void PM::SetInt(std::string_view key, int value) { engine::prefs().setInt(key, value); }
bool PM::SetIntDurable(std::string_view key, int value) { return engine::prefs().setIntDurable(key, value); }

// Writes that depend on each other belong in one call here; separate SetIntDurable calls could
// leave only the first one stored.
bool PM::SetIntsDurable(std::span<const engine::Prefs::IntWrite> writes) {
  return engine::prefs().setIntsDurable(writes);
}

// Deliberately clamped on read as well as on write: a damaged store never hands out a negative count.
#define PETLOOM_CLAMPED_INT(Name, KEY, DEF)                          \
  int PM::Name() { return ReadAtLeast(KEY, DEF, 0); }                \
  void PM::Set##Name(int value) { SetInt(KEY, std::max(value, 0)); }
// For values where a negative number may carry meaning: FirstMonsterId is -1 until a pet is
// chosen, and a clamped read would turn that into pet 0.
#define PETLOOM_PLAIN_INT(Name, KEY, DEF)             \
  int PM::Name() { return GetInt(KEY, DEF); }         \
  void PM::Set##Name(int value) { SetInt(KEY, value); }
#define PETLOOM_BOOL(Name, KEY, DEF)                  \
  bool PM::Name() { return GetBool(KEY, DEF); }       \
  void PM::Set##Name(bool value) { SetBool(KEY, value); }
// What a player paid or watched an advert for survives a power cut.
#define PETLOOM_BOOL_GRANT(Name, KEY, DEF)            \
  bool PM::Name() { return GetBool(KEY, DEF); }       \
  void PM::Set##Name(bool value) { SetIntDurable(KEY, value ? 1 : 0); }

// For these, SetCoin(-20) stores 0, so a caller that subtracts too much ends at zero and not in
// debt. Check the balance before paying, as the setter does not refuse.
PETLOOM_CLAMPED_INT(Level, LEVEL_KEY_PREF, 0)
PETLOOM_CLAMPED_INT(Coin, COIN_KEY_PREF, 0)
PETLOOM_CLAMPED_INT(AutoFightLevel, AUTO_FIGHT_LEVEL_KEY_PREF, 0)
PETLOOM_CLAMPED_INT(CurrentSkin, CURRENT_SKIN_PREF, 0)
PETLOOM_CLAMPED_INT(FreeSpinCount, FREE_SPIN_BATTLE, 0)

int PM::CurrentAttachSkin() { return ReadAtLeast(CURRENT_ATTACK_ITEM, -1, -1); }
// The floor is 0 here but -1 in the getter, so passing -1 stores item 0 and does not bring back
// "none".
void PM::SetCurrentAttachSkin(int value) { SetInt(CURRENT_ATTACK_ITEM, std::max(value, 0)); }

// Callers must check the range themselves before using one of these as an index.
PETLOOM_PLAIN_INT(PlayerKey, KEY_KEY_PREF, 0)
PETLOOM_PLAIN_INT(CurrentPetFollow, CURRENT_PET_FOLLOW, 0)
PETLOOM_PLAIN_INT(PlayerRanking, PVP_RANKING, DEFAULT_PVP_RANKING)
PETLOOM_PLAIN_INT(FirstMonsterId, FIRST_MONSTER, -1)
PETLOOM_PLAIN_INT(InterCount, INTER_COUNT, 0)
PETLOOM_PLAIN_INT(RewardCount, REWARD_COUNT, 0)

PETLOOM_BOOL(HasRateGame, HAS_RATE_GAME_PREF, false)
PETLOOM_BOOL(Sound, SOUND_KEY_PREF, true)
PETLOOM_BOOL(Vibration, VIBRATION_KEY_PREF, true)
PETLOOM_BOOL(IsCompleteTut1, TUTS_1_KEY_PREF, false)
PETLOOM_BOOL(IsCompleteTut2, TUTS_2_KEY_PREF, false)
PETLOOM_BOOL(IsCompleteTut3, TUTS_3_KEY_PREF, false)
PETLOOM_BOOL(IsCompleteTut4, TUTS_4_KEY_PREF, false)
PETLOOM_BOOL(IsCompleteTut5, TUTS_5_KEY_PREF, false)
PETLOOM_BOOL(IsCompleteTut6, TUTS_6_KEY_PREF, false)
PETLOOM_BOOL(Land2Unlock, LAND_2_UNLOCK, false)
PETLOOM_BOOL(Land3Unlock, LAND_3_UNLOCK, false)
PETLOOM_BOOL(Land4Unlock, LAND_4_UNLOCK, false)
PETLOOM_BOOL(Land5Unlock, LAND_5_UNLOCK, false)
PETLOOM_BOOL(NotifyPet, NOTIFY_PET, false)
PETLOOM_BOOL(NotifyDex, NOTIFY_DEX, false)
PETLOOM_BOOL(NotifyBadge, NOTIFY_BADGE, false)
PETLOOM_BOOL(HasShowPokeButton, HAS_SHOW_POKE_BUTTON, false)
PETLOOM_BOOL(HasShowBadgeButton, HAS_SHOW_BADGE_BUTTON, false)
PETLOOM_BOOL(HasTutX3Damage, TUT_X3_DAMAGE_BATTLE, true)
PETLOOM_BOOL_GRANT(IsAdsRemoved, ADS_REMOVE, false)
PETLOOM_BOOL(ChooseMonsterTut, CHOSSE_MONSTER_TUT, false)
PETLOOM_BOOL(HasIAP, HAS_IAP, true)

#undef PETLOOM_CLAMPED_INT
#undef PETLOOM_PLAIN_INT
#undef PETLOOM_BOOL

bool PM::IsSkinLocking(int skin_id) { return GetBool(KeyWithId(ITEM_SKIN, skin_id), true); }
// Written durably because an unlock may have been paid for. The result of the write is not passed
// on; a caller that has to know it calls SetIntDurable itself.
void PM::SetSkinUnlock(int skin_id, bool rs) { SetIntDurable(KeyWithId(ITEM_SKIN, skin_id), rs ? 1 : 0); }
// This prefix begins with the ITEM_SKIN one, yet the keys cannot collide: there a number follows
// directly, as in ITEM_SKIN_3 against ITEM_SKIN_COLLECTED_3.
bool PM::IsSkinCollected(int skin_id) { return GetBool(KeyWithId(ITEM_SKIN_COLLECTED, skin_id), false); }
void PM::SetSkinCollected(int skin_id, bool rs) { SetBool(KeyWithId(ITEM_SKIN_COLLECTED, skin_id), rs); }
// The default is -1 and not 0, because 0 is a valid pet index and would fill an unused place.
int PM::GetCachedSlot(int id) { return GetInt(KeyWithId(CACHED_SLOT, id), -1); }
// Stored without a clamp, so that writing -1 empties the place again.
void PM::SetCachedSlot(int id, int val) { SetInt(KeyWithId(CACHED_SLOT, id), val); }

// The text is returned as stored, with no check that it is a time; the reader must handle an empty
// or unreadable one.
std::string PM::IapTime() { return engine::prefs().getString(IAP_TIME, ""); }
void PM::SetIapTime(std::string_view text) { engine::prefs().setString(IAP_TIME, text); }
std::string PM::PlayerLanguage() { return engine::prefs().getString(LANGUAGE, ""); }
void PM::SetPlayerLanguage(std::string_view code) { engine::prefs().setString(LANGUAGE, code); }
bool PM::ReducedMotion() { return GetBool(REDUCED_MOTION, false); }
void PM::SetReducedMotion(bool value) { SetBool(REDUCED_MOTION, value); }

}  // namespace petloom
