// Stored preference values of any kind (absurd integers, text where a number
// belongs) read back through every accessor and the game code that uses them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/data/game_configs_so.h"
#include "game/data/mission_daily_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;
namespace fs = std::filesystem;
using PM = PreferencesManager;

namespace {

// Whole keys, used as they stand. Must not be empty, since the index below is drawn from 0 to
// size() - 1.
const std::vector<std::string_view> kKeys = {
    PM::LEVEL_KEY_PREF, PM::COIN_KEY_PREF, PM::KEY_KEY_PREF, PM::CURRENT_PET_FOLLOW, PM::AUTO_FIGHT_LEVEL_KEY_PREF,
    PM::HAS_RATE_GAME_PREF, PM::SOUND_KEY_PREF, PM::VIBRATION_KEY_PREF, PM::TUTS_2_KEY_PREF, PM::TUTS_6_KEY_PREF,
    PM::LAND_2_UNLOCK, PM::LAND_5_UNLOCK, PM::NOTIFY_PET, PM::CURRENT_SKIN_PREF, PM::TUT_X3_DAMAGE_BATTLE,
    PM::FREE_SPIN_BATTLE, PM::ADS_REMOVE, PM::CURRENT_ATTACK_ITEM, PM::PVP_RANKING, PM::FIRST_MONSTER,
    PM::HAS_IAP, PM::IAP_TIME};
// Beginnings of keys that take an id; KeyWithId joins the two. This list must not be empty either.
const std::vector<std::string_view> kPrefixes = {PM::ITEM_SKIN, PM::ITEM_SKIN_COLLECTED, PM::CACHED_SLOT,
                                                 MissionDailySO::DAILY_MISSION, "skin_unlocked_", "slot_unlock_",
                                                 "current_ads_have_slot_"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  GameConfigsSO::Instance();
  MissionDailySO::Instance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  engine::MemoryPrefs store;
  engine::setPrefs(&store);
  // Ends because each pass takes at least the byte of its first ConsumeBool. Once the bytes run
  // out, the provider gives false, the lowest value of a range or an empty string. The one-byte
  // input 0x01 thus picks kKeys[0] and stores empty text under LEVEL_KEY_PREF.
  while (in.remaining_bytes() > 0) {
    std::string key;
    if (in.ConsumeBool()) {
      key = std::string(kKeys[in.ConsumeIntegralInRange<size_t>(0, kKeys.size() - 1)]);
    } else {
      const auto prefix = kPrefixes[in.ConsumeIntegralInRange<size_t>(0, kPrefixes.size() - 1)];
      key = PM::KeyWithId(prefix, in.ConsumeIntegralInRange<int>(-2, 40));
    }
    // The kind of value is drawn without regard to the key, so a number key can hold text and a
    // text key a number.
    if (in.ConsumeBool()) store.seed(key, in.ConsumeIntegral<int>());
    else store.seed(key, in.ConsumeRandomLengthString(64));
  }

  fuzz::keep(PM::Level(), PM::Coin(), PM::PlayerKey(), PM::CurrentPetFollow(), PM::AutoFightLevel());
  fuzz::keep(PM::CurrentSkin(), PM::FreeSpinCount(), PM::CurrentAttachSkin(), PM::PlayerRanking());
  fuzz::keep(PM::FirstMonsterId(), PM::Sound(), PM::Vibration(), PM::HasIAP(), PM::HasTutX3Damage());
  fuzz::keep(static_cast<long>(PM::IapTime().size()));
  // Ids -1 to 7 lie within the -2 to 40 seeded above, so these reads can meet seeded values as
  // well as absent ones.
  for (int i = -1; i < 8; ++i) fuzz::keep(PM::GetCachedSlot(i), PM::IsSkinLocking(i), PM::IsSkinCollected(i));

  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  fuzz::keep(cfg.GetLevelIndex(PM::Level()));
  fuzz::keep(cfg.GetLevel(PM::Level()) != nullptr);
  fuzz::keep(static_cast<long>(cfg.GetLockedSkins().size()), cfg.GetAttachItem(), cfg.GetStrongestPokemon());
  // The followed pet's id comes from the store, so it need not match a pet in the catalogue.
  fuzz::keep(static_cast<long>(cfg.GetPokemon(PM::CurrentPetFollow(), 0).size()));
  for (const auto& s : cfg.skinDatas) fuzz::keep(s && s->skinData.IsUnlocked());
  for (const auto& s : cfg.slotDatas) if (s) fuzz::keep(s->IsSlotUnlock(), s->CurrentAdsHave());
  for (const auto& n : cfg.nestDatas) fuzz::keep(n && n->HasUnlockNest());
  for (const auto& m : MissionDailySO::Instance().missionDailies) fuzz::keep(MissionDailySO::GetMission(m.Id));

  // Money arithmetic on whatever was stored: never negative, never wrapped.
  const int coin = Wallet::AddCoin(in.remaining_bytes() == 0 ? 2000000000 : 1);
  // The loop has used up the input, so 2000000000 was added. In plain int arithmetic a stored
  // balance above 147483647 would then pass 2147483647.
  if (coin < 0 || Wallet::Coin() < 0 || Wallet::Keys() < 0) __builtin_trap();
  // Asks for one coin more than AddCoin returned. The widening comes before the + 1 because
  // 2147483647 + 1 does not fit in an int.
  Wallet::TrySpendCoin(static_cast<std::int64_t>(coin) + 1);
  if (Wallet::Coin() < 0) __builtin_trap();

  // The store is a local of this call, so the global pointer to it must be cleared before it goes
  // out of scope.
  engine::setPrefs(nullptr);
  return 0;
}
