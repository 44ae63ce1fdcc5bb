#pragma once
// Every small persisted value of the player (money, keys, level, tutorial and notice
// flags, settings, unlocks) under its fixed key in the preference store.
// Nothing is cached here: each getter reads the store and each setter writes it at once
// (the store itself keeps every value in memory, so a read costs a lookup).
// Booleans are stored as 1/0 and read true only for exactly 1.
#include <span>
#include <string>
#include <string_view>

#include "engine/storage/prefs.h"
#include "game/data/pref_key.h"

namespace petloom {

class PreferencesManager {
 public:
  static constexpr std::string_view LEVEL_KEY_PREF = "level";
  static constexpr std::string_view COIN_KEY_PREF = "coin";
  static constexpr std::string_view KEY_KEY_PREF = "player_key";
  static constexpr std::string_view CURRENT_PET_FOLLOW = "current_pet_follow";
  static constexpr std::string_view AUTO_FIGHT_LEVEL_KEY_PREF = "auto_level_fight";
  static constexpr std::string_view HAS_RATE_GAME_PREF = "has_rate_game";
  static constexpr std::string_view SOUND_KEY_PREF = "sound";
  static constexpr std::string_view VIBRATION_KEY_PREF = "vibration";
  static constexpr std::string_view TUTS_1_KEY_PREF = "tut_1";
  static constexpr std::string_view TUTS_2_KEY_PREF = "tut_2";
  static constexpr std::string_view TUTS_3_KEY_PREF = "tut_3";
  static constexpr std::string_view TUTS_4_KEY_PREF = "tut_4";
  static constexpr std::string_view TUTS_5_KEY_PREF = "tut_5";
  static constexpr std::string_view TUTS_6_KEY_PREF = "tut_6";
  static constexpr std::string_view LAND_2_UNLOCK = "land_2_unlock";
  static constexpr std::string_view LAND_3_UNLOCK = "land_3_unlock";
  static constexpr std::string_view LAND_4_UNLOCK = "land_4_unlock";
  static constexpr std::string_view LAND_5_UNLOCK = "land_5_unlock";
  static constexpr std::string_view NOTIFY_PET = "notify_pet";
  static constexpr std::string_view NOTIFY_DEX = "notify_monster_dex";
  static constexpr std::string_view NOTIFY_BADGE = "notify_badge";
  static constexpr std::string_view HAS_SHOW_POKE_BUTTON = "has_show_poke_button";
  static constexpr std::string_view HAS_SHOW_BADGE_BUTTON = "has_show_badge_button";
  static constexpr std::string_view CURRENT_SKIN_PREF = "current_skin";
  static constexpr std::string_view TUT_X3_DAMAGE_BATTLE = "tut_x3_damage";
  static constexpr std::string_view FREE_SPIN_BATTLE = "free_spin_battle";
  // Keys the class uses without a named constant.
  static constexpr std::string_view ADS_REMOVE = "ADS_REMOVE";
  static constexpr std::string_view CURRENT_ATTACK_ITEM = "CURRENT_ATTACK_ITEM";
  static constexpr std::string_view PVP_RANKING = "PVP_RANKING";
  static constexpr std::string_view FIRST_MONSTER = "FIRST_MONSTER";
  static constexpr std::string_view CHOSSE_MONSTER_TUT = "CHOSSE_MONSTER_TUT";
  static constexpr std::string_view HAS_IAP = "HAS_IAP";
  static constexpr std::string_view INTER_COUNT = "INTER_COUNT";
  static constexpr std::string_view REWARD_COUNT = "REWARD_COUNT";
  static constexpr std::string_view ITEM_SKIN = "ITEM_SKIN_";
  static constexpr std::string_view ITEM_SKIN_COLLECTED = "ITEM_SKIN_COLLECTED_";
  static constexpr std::string_view CACHED_SLOT = "CACHED_SLOT_";
  // Text key of the sale-offer deadline (round-trip local date-time text).
  static constexpr std::string_view IAP_TIME = "IAP_TIME";
  // The daily screen's own keys (game/meta/daily_progress.h): the local calendar day
  // (days since 0001-01-01) of the last mission reset, each mission's claimed flag
  // (+ Id), and the login reward's last claim: its calendar day * 8 + its day of the
  // seven (0 before any), one number so the two never disagree.
  static constexpr std::string_view DAILY_MISSION_DAY = "DAILY_MISSION_DAY";
  static constexpr std::string_view DAILY_MISSION_CLAIMED = "DAILY_MISSION_CLAIMED_";
  static constexpr std::string_view DAILY_REWARD_DAY = "DAILY_REWARD_DAY";
  // Text key of the language the player picked ("fr"; "en" for English); empty: the system's.
  static constexpr std::string_view LANGUAGE = "LANGUAGE";
  // Camera shakes and confetti calmed (1) or as authored (0, the default).
  static constexpr std::string_view REDUCED_MOTION = "REDUCED_MOTION";
  // The window's anti-aliasing: samples per pixel of the 3D scene (0 off, 2 or 4; -1,
  // the default, lets the renderer choose). See game/core/graphics_settings.h.
  static constexpr std::string_view ANTI_ALIASING = "ANTI_ALIASING";
  // Round shapes built from fewer (0) or more (1) segments; -1 (default): the renderer's choice.
  static constexpr std::string_view MESH_DETAIL = "MESH_DETAIL";

  static constexpr int DEFAULT_PVP_RANKING = 9399;

  // Counters written as max(value, 0). Reads clamp a stored negative to 0 as well,
  // so a corrupted store never hands out negative money or an index below 0; each
  // such replacement is logged once with the key, what was stored and what is used.
  static int Level();
  static void SetLevel(int value);
  static int Coin();
  static void SetCoin(int value);
  static int AutoFightLevel();
  static void SetAutoFightLevel(int value);
  static int CurrentSkin();
  static void SetCurrentSkin(int value);
  static int FreeSpinCount();
  static void SetFreeSpinCount(int value);
  // -1 (none) until first written; written as max(value, 0). A stored value below -1
  // reads as -1.
  static int CurrentAttachSkin();
  static void SetCurrentAttachSkin(int value);

  // Stored unchanged.
  static int PlayerKey();
  static void SetPlayerKey(int value);
  static int CurrentPetFollow();
  static void SetCurrentPetFollow(int value);
  static int PlayerRanking();
  static void SetPlayerRanking(int value);
  static int FirstMonsterId();
  static void SetFirstMonsterId(int value);
  static int InterCount();
  static void SetInterCount(int value);
  static int RewardCount();
  static void SetRewardCount(int value);

  static bool HasRateGame();
  static void SetHasRateGame(bool value);
  static bool Sound();
  static void SetSound(bool value);
  static bool Vibration();
  static void SetVibration(bool value);
  static bool IsCompleteTut1();
  static void SetIsCompleteTut1(bool value);
  static bool IsCompleteTut2();
  static void SetIsCompleteTut2(bool value);
  static bool IsCompleteTut3();
  static void SetIsCompleteTut3(bool value);
  static bool IsCompleteTut4();
  static void SetIsCompleteTut4(bool value);
  static bool IsCompleteTut5();
  static void SetIsCompleteTut5(bool value);
  static bool IsCompleteTut6();
  static void SetIsCompleteTut6(bool value);
  static bool Land2Unlock();
  static void SetLand2Unlock(bool value);
  static bool Land3Unlock();
  static void SetLand3Unlock(bool value);
  static bool Land4Unlock();
  static void SetLand4Unlock(bool value);
  static bool Land5Unlock();
  static void SetLand5Unlock(bool value);
  static bool NotifyPet();
  static void SetNotifyPet(bool value);
  static bool NotifyDex();
  static void SetNotifyDex(bool value);
  static bool NotifyBadge();
  static void SetNotifyBadge(bool value);
  static bool HasShowPokeButton();
  static void SetHasShowPokeButton(bool value);
  static bool HasShowBadgeButton();
  static void SetHasShowBadgeButton(bool value);
  static bool HasTutX3Damage();
  static void SetHasTutX3Damage(bool value);
  static bool IsAdsRemoved();
  static void SetIsAdsRemoved(bool value);
  static bool ChooseMonsterTut();
  static void SetChooseMonsterTut(bool value);
  static bool HasIAP();
  static void SetHasIAP(bool value);

  // Attach item `skin_id` still locked (1, the default) or owned (0).
  static bool IsSkinLocking(int skin_id);
  // Stores rs as the locked flag unchanged: SetSkinUnlock(id, false) makes the item owned.
  static void SetSkinUnlock(int skin_id, bool rs);
  static bool IsSkinCollected(int skin_id);
  static void SetSkinCollected(int skin_id, bool rs);
  // Pet chosen for line-up place `id`; -1 (or any negative) = empty.
  static int GetCachedSlot(int id);
  static void SetCachedSlot(int id, int val);

  // The sale-offer deadline text; empty when never written.
  static std::string IapTime();
  static void SetIapTime(std::string_view text);
  // The picked language's code; empty when the player never picked one.
  static std::string PlayerLanguage();
  static void SetPlayerLanguage(std::string_view code);
  static bool ReducedMotion();
  static void SetReducedMotion(bool value);

  // Shared helpers for the records that wrap keys of their own.
  // prefix + id in plain decimal; held without allocating (see pref_key.h).
  static PrefKey KeyWithId(std::string_view prefix, int id);
  static bool GetBool(std::string_view key, bool def);
  static void SetBool(std::string_view key, bool value);
  static int GetInt(std::string_view key, int def);
  static void SetInt(std::string_view key, int value);
  // For what grants something paid or watched for (purchases, advert rewards, unlocks):
  // on disk against a power cut when it returns true; show the grant after it.
  // Keys that must be stored together (a reward and its claimed mark): all or none.
  static bool SetIntsDurable(std::span<const engine::Prefs::IntWrite> writes);
  static bool SetIntDurable(std::string_view key, int value);
  // The stored value, or `floor` when it is lower (warned once per key until written).
  static int ReadAtLeast(std::string_view key, int def, int floor);
};

}  // namespace petloom
