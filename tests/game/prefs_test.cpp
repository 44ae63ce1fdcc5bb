/*
 * Checks how saved values are read and written through the preference accessors, the wallet and
 * the records that build their own keys. An in-memory store is installed as the global
 * preferences, filled either through the setters or by seeding values directly, and then read back
 * through the accessors or raw. Reads fall back to a default or a lower bound when the stored
 * value cannot be used, and coin and key sums stay between 0 and INT_MAX. The last test uses a
 * recording store to tell durable writes from ordinary ones.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/data/mission_daily_so.h"
#include "game/data/nest_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/skin_so.h"
#include "game/data/slot_so.h"
#include "game/data/wallet.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/durable_recording_prefs.h"

using namespace petloom;
using PM = PreferencesManager;

namespace {

// Each test starts with an empty store of its own. The global pointer is cleared in TearDown,
// before the store member is destroyed, so it does not dangle between tests.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::setPrefs(&store_); }
  void TearDown() override { engine::setPrefs(nullptr); }
  // Reads past the accessors, which may clamp or replace what is stored. INT_MIN stands for an
  // absent key, since none of the expected values equals it.
  int raw(std::string_view key) { return engine::prefs().getInt(key, INT_MIN); }
  engine::MemoryPrefs store_;
};

// Nothing has been stored yet, so each getter shows its default. Booleans are turned into 0 or 1
// to fit the same table.
TEST_F(PrefsTest, FreshInstallReadsTheDocumentedDefaults) {
  struct Case {
    const char* name;
    std::function<int()> read;
    int expected;
  };
  const std::vector<Case> cases = {
      {"Level", PM::Level, 0},
      {"Coin", PM::Coin, 0},
      {"PlayerKey", PM::PlayerKey, 0},
      {"CurrentPetFollow", PM::CurrentPetFollow, 0},
      {"AutoFightLevel", PM::AutoFightLevel, 0},
      {"CurrentSkin", PM::CurrentSkin, 0},
      {"FreeSpinCount", PM::FreeSpinCount, 0},
      {"CurrentAttachSkin", PM::CurrentAttachSkin, -1},
      {"PlayerRanking", PM::PlayerRanking, 9399},
      {"FirstMonsterId", PM::FirstMonsterId, -1},
      {"InterCount", PM::InterCount, 0},
      {"RewardCount", PM::RewardCount, 0},
      {"Sound", [] { return int(PM::Sound()); }, 1},
      {"Vibration", [] { return int(PM::Vibration()); }, 1},
      {"HasIAP", [] { return int(PM::HasIAP()); }, 1},
      {"HasTutX3Damage", [] { return int(PM::HasTutX3Damage()); }, 1},
      {"HasRateGame", [] { return int(PM::HasRateGame()); }, 0},
      {"IsAdsRemoved", [] { return int(PM::IsAdsRemoved()); }, 0},
      {"ChooseMonsterTut", [] { return int(PM::ChooseMonsterTut()); }, 0},
      {"IsCompleteTut1", [] { return int(PM::IsCompleteTut1()); }, 0},
      {"IsCompleteTut6", [] { return int(PM::IsCompleteTut6()); }, 0},
      {"Land2Unlock", [] { return int(PM::Land2Unlock()); }, 0},
      {"Land3Unlock", [] { return int(PM::Land3Unlock()); }, 0},
      {"Land4Unlock", [] { return int(PM::Land4Unlock()); }, 0},
      {"Land5Unlock", [] { return int(PM::Land5Unlock()); }, 0},
      {"NotifyPet", [] { return int(PM::NotifyPet()); }, 0},
      {"HasShowBadgeButton", [] { return int(PM::HasShowBadgeButton()); }, 0},
      {"GetCachedSlot(0)", [] { return PM::GetCachedSlot(0); }, -1},
      {"GetCachedSlot(4)", [] { return PM::GetCachedSlot(4); }, -1},
      {"IsSkinLocking(3)", [] { return int(PM::IsSkinLocking(3)); }, 1},
      {"IsSkinCollected(3)", [] { return int(PM::IsSkinCollected(3)); }, 0},
      {"GetMission(5)", [] { return MissionDailySO::GetMission(5); }, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(), c.expected) << c.name;
  EXPECT_EQ(PM::IapTime(), "");
  // A default that was saved on reading would count as a stored value from then on.
  EXPECT_EQ(store_.size(), 0u) << "reading must not write anything";
}

// Level, coin, auto fight level, current skin, free spins and the attached skin are raised to 0 on
// writing. Keys, ranking and first monster keep negative numbers. The attached skin stores 0 for
// -1, although an unset key reads as -1.
TEST_F(PrefsTest, WritesClampOnlyWhereTheTableSaysSo) {
  struct Case {
    std::string_view key;
    std::function<void(int)> write;
    int value;
    int stored;
  };
  const std::vector<Case> cases = {
      {PM::COIN_KEY_PREF, PM::SetCoin, -5, 0},
      {PM::LEVEL_KEY_PREF, PM::SetLevel, -1, 0},
      {PM::AUTO_FIGHT_LEVEL_KEY_PREF, PM::SetAutoFightLevel, -3, 0},
      {PM::CURRENT_SKIN_PREF, PM::SetCurrentSkin, -2, 0},
      {PM::FREE_SPIN_BATTLE, PM::SetFreeSpinCount, -9, 0},
      {PM::CURRENT_ATTACK_ITEM, PM::SetCurrentAttachSkin, -1, 0},
      {PM::COIN_KEY_PREF, PM::SetCoin, 1234, 1234},
      {PM::KEY_KEY_PREF, PM::SetPlayerKey, -5, -5},
      {PM::PVP_RANKING, PM::SetPlayerRanking, -20, -20},
      {PM::FIRST_MONSTER, PM::SetFirstMonsterId, -1, -1},
      {PM::CURRENT_PET_FOLLOW, PM::SetCurrentPetFollow, 17, 17},
  };
  for (const auto& c : cases) {
    c.write(c.value);
    // Compared with the raw value, because the coin getter also lifts negatives to 0 and would
    // hide a setter that failed to clamp.
    EXPECT_EQ(raw(c.key), c.stored) << c.key << " <- " << c.value;
  }
}

// Only a stored 1 means true. A 2, as well as -1 or INT_MAX, reads as false, so a plain test for
// nonzero would fail here, and a default of true does not come back once something is stored.
TEST_F(PrefsTest, BooleansReadTrueOnlyForExactlyOne) {
  struct Case {
    int stored;
    bool expected;
  };
  const std::vector<Case> cases = {{1, true}, {0, false}, {2, false}, {-1, false}, {INT_MAX, false}};
  for (const auto& c : cases) {
    // Keys with default true and default false behave alike once written.
    store_.seed(PM::SOUND_KEY_PREF, c.stored);
    store_.seed(PM::LAND_2_UNLOCK, c.stored);
    store_.seed("ITEM_SKIN_4", c.stored);
    EXPECT_EQ(PM::Sound(), c.expected) << c.stored;
    EXPECT_EQ(PM::Land2Unlock(), c.expected) << c.stored;
    EXPECT_EQ(PM::IsSkinLocking(4), c.expected) << c.stored;
  }
  PM::SetHasIAP(false);
  // Setters write 0 or 1, the two values that the getters turn back into the same boolean.
  EXPECT_EQ(raw(PM::HAS_IAP), 0);
  PM::SetNotifyDex(true);
  EXPECT_EQ(raw(PM::NOTIFY_DEX), 1);
}

// Key texts are part of the save format: if one changes, the value saved under the old text is no
// longer found. The expected strings are therefore spelled out here instead of being built with
// the code under test.
TEST_F(PrefsTest, PerIdKeysUsePlainDecimalIncludingNegativeIds) {
  PM::SetSkinUnlock(-3, false);
  PM::SetSkinCollected(12, true);
  PM::SetCachedSlot(-1, 7);
  PM::SetCachedSlot(2, 30);
  MissionDailySO::SetMission(-4, 9);
  SlotSO slot;
  slot.slotID = -2;
  slot.SetIsSlotUnlock(true);
  slot.SetCurrentAdsHave(3);
  SkinData skin;
  skin.id = 10;
  skin.SetIsUnlocked(true);
  NestSO nest;
  nest.id = "land1_b";
  nest.SetHasUnlockNest(true);

  const std::vector<std::pair<std::string, int>> expected = {
      {"ITEM_SKIN_-3", 0},         {"ITEM_SKIN_COLLECTED_12", 1},   {"CACHED_SLOT_-1", 7},
      {"CACHED_SLOT_2", 30},       {"DAILY_MISSION_-4", 9},         {"slot_unlock_-2", 1},
      {"current_ads_have_slot_-2", 3}, {"skin_unlocked_10", 1},     {"nest_unlock_land1_b", 1},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(raw(key), value) << key;
  // Nine writes must leave nine entries, so none went to a second key or overwrote another.
  EXPECT_EQ(store_.size(), expected.size());
  EXPECT_FALSE(PM::IsSkinLocking(-3));
  EXPECT_EQ(PM::GetCachedSlot(-1), 7);
}

TEST_F(PrefsTest, PerIdKeysKeepTheirTextAtAnyLengthAndReadWithoutAllocating) {
  struct Case {
    std::string_view prefix;
    int id;
    const char* key;
  };
  // INT_MIN has the longest decimal form, eleven characters with its sign, and cannot be negated
  // as an int. The last prefix is longer than a small buffer sized for the game's own keys might
  // expect.
  const Case cases[] = {
      {PM::ITEM_SKIN, 0, "ITEM_SKIN_0"},
      {PM::ITEM_SKIN, INT_MIN, "ITEM_SKIN_-2147483648"},
      {PM::CACHED_SLOT, INT_MAX, "CACHED_SLOT_2147483647"},
      {"a_prefix_far_longer_than_any_key_the_game_uses_", 12, "a_prefix_far_longer_than_any_key_the_game_uses_12"},
  };
  for (const auto& c : cases) EXPECT_EQ(PM::KeyWithId(c.prefix, c.id).view(), c.key);
  NestSO nest;
  // Twelve characters of prefix and 60 of id make a key of 72, which must come out uncut.
  nest.id = std::string(60, 'n');
  nest.SetHasUnlockNest(true);
  EXPECT_EQ(raw("nest_unlock_" + nest.id), 1);

  nest.id = "land1_b";
  nest.SetHasUnlockNest(false);
  PM::SetSkinUnlock(3, false);
  PM::SetCachedSlot(2, 30);
  // Counting starts after the writes, since those may allocate. The results are kept in locals and
  // checked after the count has been compared, so the reads are measured alone.
  const std::uint64_t before = alloc_counter::heapCount();
  const bool locked = PM::IsSkinLocking(3);
  const int slot = PM::GetCachedSlot(2);
  const bool open = nest.HasUnlockNest();
  // Mission 7 was not stored, so the path that falls back to the default is measured too.
  const int mission = MissionDailySO::GetMission(7);
  EXPECT_EQ(alloc_counter::heapCount() - before, 0u);
  EXPECT_FALSE(locked);
  EXPECT_EQ(slot, 30);
  EXPECT_FALSE(open);
  EXPECT_EQ(mission, 0);
}

// The default depends on the record: a nest without a trainer starts open and one with a trainer
// starts locked, until a stored value decides.
TEST_F(PrefsTest, RecordsWithKeysOfTheirOwnUseTheirAuthoredDefaults) {
  NestSO open;
  open.id = "a";
  NestSO guarded;
  guarded.id = "b";
  guarded.trainerSO = std::make_shared<TrainerSO>();
  EXPECT_TRUE(open.HasUnlockNest());
  EXPECT_FALSE(guarded.HasUnlockNest());
  guarded.SetHasUnlockNest(true);
  EXPECT_TRUE(guarded.HasUnlockNest());

  SkinData defaultSkin;
  defaultSkin.id = 0;
  defaultSkin.isDefaultUnlock = true;
  // A stored 0 would lock an ordinary skin. The default flag is looked at first, so here it has no
  // effect.
  store_.seed("skin_unlocked_0", 0);
  EXPECT_TRUE(defaultSkin.IsUnlocked()) << "an owned-from-start skin stays owned whatever its key holds";
  SkinData bought;
  bought.id = 1;
  EXPECT_FALSE(bought.IsUnlocked());
  bought.SetIsUnlocked(true);
  EXPECT_TRUE(bought.IsUnlocked());

  SlotSO slot;
  slot.slotID = 3;
  slot.isUnlockDefault = true;
  slot.defaultAdsHave = 2;
  EXPECT_TRUE(slot.IsSlotUnlock());
  EXPECT_EQ(slot.CurrentAdsHave(), 2);
  // Changes the authored default after it has been read once, with still nothing stored under the
  // slot's key.
  slot.isUnlockDefault = false;
  EXPECT_FALSE(slot.IsSlotUnlock()) << "nothing is cached: the default is read again";
}

TEST_F(PrefsTest, AbsurdStoredValuesReadAsSafeValues) {
  struct Case {
    std::string_view key;
    int stored;
    std::function<int()> read;
    int expected;
  };
  // Lower bounds differ: the attached skin stops at -1, its value for nothing set, and the others
  // at 0. Keys are read through the wallet because the setter stores negative values as they are.
  // The INT_MAX row shows that a large valid number is left alone.
  const std::vector<Case> cases = {
      {PM::COIN_KEY_PREF, -500, PM::Coin, 0},
      {PM::LEVEL_KEY_PREF, INT_MIN, PM::Level, 0},
      {PM::CURRENT_SKIN_PREF, -8, PM::CurrentSkin, 0},
      {PM::CURRENT_ATTACK_ITEM, -7, PM::CurrentAttachSkin, -1},
      {PM::KEY_KEY_PREF, -3, Wallet::Keys, 0},
      {PM::COIN_KEY_PREF, INT_MAX, PM::Coin, INT_MAX},
  };
  for (const auto& c : cases) {
    store_.seed(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected) << c.key << " holding " << c.stored;
  }
  // Text where a number belongs: a warning naming the key, and the default.
  engine::LogCapture log;
  store_.seed(PM::COIN_KEY_PREF, std::string("lots"));
  // The fallback is the getter's default, 0, and the text itself is not parsed.
  EXPECT_EQ(PM::Coin(), 0);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "coin"));
}

TEST_F(PrefsTest, EachReplacedStoredValueIsLoggedOnceWithWhatWasStoredAndWhatIsUsed) {
  struct Case {
    std::string_view key;
    engine::Prefs::Value stored;
    std::function<int()> read;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {PM::COIN_KEY_PREF, -500, PM::Coin, "prefs: key 'coin' holds -500, below 0; using 0"},
      {PM::LEVEL_KEY_PREF, -2, PM::Level, "prefs: key 'level' holds -2, below 0; using 0"},
      {PM::CURRENT_SKIN_PREF, -8, PM::CurrentSkin, "prefs: key 'current_skin' holds -8, below 0; using 0"},
      {PM::CURRENT_ATTACK_ITEM, -7, PM::CurrentAttachSkin,
       "prefs: key 'CURRENT_ATTACK_ITEM' holds -7, below -1; using -1"},
      {PM::KEY_KEY_PREF, -3, Wallet::Keys, "prefs: key 'player_key' holds -3, below 0; using 0"},
      {PM::VIBRATION_KEY_PREF, std::string("on"), [] { return int(PM::Vibration()); },
       "prefs: key 'vibration' holds text, not an integer; using the default 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    store_.seed(c.key, c.stored);
    engine::LogCapture log;
    // The accessors may run every frame, so one bad value must not flood the log. Five reads have
    // to leave exactly one warning.
    for (int frame = 0; frame < 5; ++frame) c.read();
    EXPECT_EQ(log.warnings(), std::vector<std::string>{c.warning});
  }
  // A value written since is reported again when it goes bad again.
  PM::SetCoin(10);
  store_.seed(PM::COIN_KEY_PREF, -1);
  engine::LogCapture log;
  EXPECT_EQ(PM::Coin(), 0);
  // The first row of the table already reported this key once, so a second report shows that the
  // good write in between has reset it.
  EXPECT_EQ(log.warnings().size(), 1u);
}

// The text comes back character for character, with its fraction digits and its offset, and is not
// converted to another time zone or format.
TEST_F(PrefsTest, IapTimeIsKeptAsText) {
  PM::SetIapTime("2024-03-01T10:00:00.0000000+01:00");
  EXPECT_EQ(PM::IapTime(), "2024-03-01T10:00:00.0000000+01:00");
}

TEST_F(PrefsTest, MoneyAndKeysSaturateInsteadOfWrapping) {
  struct Case {
    int start;
    long long delta;
    int expected;
  };
  // The last row needs care beyond 64-bit sums: 5 + LLONG_MAX overflows a long long, so the result
  // has to be limited without adding first. Likewise 10 - 25 = -15 ends at 0.
  const std::vector<Case> cases = {
      {10, 5, 15},
      {INT_MAX - 1, 5, INT_MAX},           // would wrap negative in 32 bits
      {2'000'000'000, 2'000'000'000, INT_MAX},
      {10, -25, 0},                        // price above balance
      {0, LLONG_MIN, 0},
      {5, LLONG_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    PM::SetCoin(c.start);
    EXPECT_EQ(Wallet::AddCoin(c.delta), c.expected) << c.start << " + " << c.delta;
    EXPECT_EQ(raw(PM::COIN_KEY_PREF), c.expected);
    PM::SetPlayerKey(c.start);
    EXPECT_EQ(Wallet::AddKeys(c.delta), c.expected) << "keys " << c.start << " + " << c.delta;
  }
}

// A refused purchase leaves the balance untouched: asking for 101 out of 100 fails and 100 remain,
// while a price equal to the balance is allowed and leaves 0.
TEST_F(PrefsTest, SpendingNeverGoesBelowZeroAndProductsSaturate) {
  PM::SetCoin(100);
  EXPECT_FALSE(Wallet::TrySpendCoin(101));
  EXPECT_EQ(PM::Coin(), 100);
  EXPECT_FALSE(Wallet::TrySpendCoin(-50)) << "a negative price is not a gift";
  EXPECT_TRUE(Wallet::TrySpendCoin(100));
  EXPECT_EQ(PM::Coin(), 0);
  PM::SetPlayerKey(2);
  EXPECT_FALSE(Wallet::TrySpendKeys(3));
  EXPECT_TRUE(Wallet::TrySpendKeys(2));
  EXPECT_EQ(PM::PlayerKey(), 0);

  struct Case {
    long long a, b;
    int expected;
  };
  // 70000 * 70000 is 4.9 billion, above INT_MAX. LLONG_MIN * -1 does not even fit in 64 bits, so
  // the overflow must be caught before multiplying. A negative product such as -3 * 5 becomes 0,
  // while two negative factors give 15.
  for (const Case& c : std::vector<Case>{{70'000, 70'000, INT_MAX}, {400, 5, 2000}, {-3, 5, 0}, {-3, -5, 15},
                                         {LLONG_MIN, -1, INT_MAX}, {0, LLONG_MAX, 0}})
    EXPECT_EQ(Wallet::SaturatingMultiply(c.a, c.b), c.expected) << c.a << " * " << c.b;
}

}  // namespace

namespace {

using test_support::DurableRecordingPrefs;

}  // namespace

// A durable write is recorded by key in the order it was made. Granted coins, the removal of ads
// and an unlocked skin must appear there; SetCoin and AddCoin must not.
TEST(PrefsGrants, WhatAPlayerPaidOrWatchedForIsWrittenDurablyAndOrdinaryMoneyIsNot) {
  DurableRecordingPrefs store;
  engine::setPrefs(&store);
  PM::SetCoin(10);
  Wallet::AddCoin(5);  // a coin on the road: the ordinary write
  EXPECT_TRUE(store.durableKeys.empty());
  // 10 set, 5 added and 40 granted make 55: the grant uses the same balance as the ordinary writes
  // and differs in how it is stored.
  EXPECT_EQ(Wallet::AddCoinGranted(40), 55);
  PM::SetIsAdsRemoved(true);
  PM::SetSkinUnlock(3, false);
  EXPECT_EQ(PM::Coin(), 55);
  EXPECT_TRUE(PM::IsAdsRemoved());
  EXPECT_EQ(store.durableKeys, (std::vector<std::string>{std::string(PM::COIN_KEY_PREF), std::string(PM::ADS_REMOVE),
                                                          std::string(PM::KeyWithId(PM::ITEM_SKIN, 3).view())}));
  // The store is a local variable, so the global pointer has to be cleared before it goes out of
  // scope.
  engine::setPrefs(nullptr);
}
