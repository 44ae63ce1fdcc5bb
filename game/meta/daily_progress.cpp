/*
 * Decides whether a daily mission or a login reward can be claimed, and pays it, with the lasting
 * state in the preference store. EnsureMissionDay has to run before a day's mission counters are
 * read, and SetPetMissions after it, since the reset clears what that sets. Both claim functions
 * take the same path: check the stored state, let RewardWrite work out the new total, then save
 * that total and the mark of payment in one durable call.
 */
#include "game/meta/daily_progress.h"

#include <algorithm>

#include "engine/device/clock.h"
#include "engine/log/log.h"
#include "engine/storage/prefs.h"
#include "engine/storage/save_refusals.h"
#include "game/data/game_configs_so.h"
#include "game/data/mission_daily_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/meta/daily_reward_days.h"
#include "game/services/analytics_manager.h"

namespace petloom {

using PM = PreferencesManager;

// The division drops the time of day, so the number goes up by one at local midnight.
int LocalDayNumber(const engine::Clock& clock) {
  return static_cast<int>(clock.nowLocal().ticks() / engine::TimeSpan::kTicksPerDay);
}

bool IsPayableReward(std::string_view type) { return type == "coin" || type == "key"; }

// Only works out the write; nothing is stored here. The value is the whole new total, so with 40
// coins a reward of 100 gives a write of 140, and a wallet change made before it is saved would be
// overwritten.
std::optional<engine::Prefs::IntWrite> RewardWrite(std::string_view type, int amount) {
  if (amount < 1) return std::nullopt;
  if (type == "coin") return engine::Prefs::IntWrite{PM::COIN_KEY_PREF, Wallet::SaturatingAdd(Wallet::Coin(), amount)};
  if (type == "key") return engine::Prefs::IntWrite{PM::KEY_KEY_PREF, Wallet::SaturatingAdd(Wallet::Keys(), amount)};
  return std::nullopt;
}

// ---- missions ----

bool EnsureMissionDay(MissionDailySO& missions, int today) {
  // A missing day reads as -1, below a real day number, so the first run also resets.
  const int stored = PM::GetInt(PM::DAILY_MISSION_DAY, -1);
  if (today <= stored) return false;
  missions.ResetDailyMission();
  for (const auto& m : missions.missionDailies) PM::SetInt(PM::KeyWithId(PM::DAILY_MISSION_CLAIMED, m.Id), 0);
  PM::SetInt(PM::DAILY_MISSION_DAY, today);
  return true;
}

bool MissionOffered(const MissionDailyData& m) {
  return IsMissionKind(m.Type) && m.Request >= 1 && IsPayableReward(m.RewardType) && m.RewardAmount >= 1;
}

int MissionProgress(const MissionDailyData& m) {
  // std::clamp needs an upper bound no lower than its lower one, so a negative Request is raised
  // to 0 first.
  return std::clamp(MissionDailySO::GetMission(m.Id), 0, std::max(m.Request, 0));
}

bool MissionClaimed(int id) { return PM::GetBool(PM::KeyWithId(PM::DAILY_MISSION_CLAIMED, id), false); }

bool MissionClaimable(const MissionDailyData& m) {
  return MissionOffered(m) && MissionDailySO::GetMission(m.Id) >= m.Request && !MissionClaimed(m.Id);
}

bool ClaimMission(MissionDailySO& missions, const MissionDailyData& m, int today) {
  EnsureMissionDay(missions, today);
  if (!MissionClaimable(m)) return false;
  const auto reward = RewardWrite(m.RewardType, m.RewardAmount);
  // MissionClaimable has already required coin or key and an amount of at least 1; this test
  // guards the dereference below.
  if (!reward) return false;
  // The reward and its claimed mark are stored as one, so a kill between them can
  // neither lose the reward nor leave it to be paid again.
  const PrefKey claimed = PM::KeyWithId(PM::DAILY_MISSION_CLAIMED, m.Id);
  const engine::Prefs::IntWrite writes[] = {*reward, {claimed, 1}};
  if (!PM::SetIntsDurable(writes)) {
    // Neither is on disk, so the next start offers the claim again and pays it then;
    // this one is not shown as paid.
    engine::saving::noteUnsaved(fmt::format(
        "daily: the reward of mission {} could not be saved; it can be claimed again at the next start", m.Id));
    return false;
  }
  return true;
}

OwnedPetCounts CountOwnedPets(const GameConfigsSO& cfg) {
  OwnedPetCounts c;
  for (const auto& pet : cfg.petDatas) {
    if (!pet || !pet->IsPetUnlock()) continue;
    ++c.owned;
    if (pet->CurrentLevelPet() >= 3) ++c.atLevel3;
  }
  return c;
}

void SetPetMissions(MissionDailySO& missions, OwnedPetCounts counts) {
  for (const auto& m : missions.missionDailies) {
    const bool all = m.Type == MissionDailySO::HAS_PET;
    if (!all && m.Type != MissionDailySO::HAS_PET3) continue;
    const int value = all ? counts.owned : counts.atLevel3;
    // The service comes here every second, so an unchanged count is not stored again.
    if (MissionDailySO::GetMission(m.Id) != value) MissionDailySO::SetMission(m.Id, value);
  }
}

bool AnythingToClaim(const MissionDailySO& missions, int today) {
  if (LoginReward(today).claimable) return true;
  return std::any_of(missions.missionDailies.begin(), missions.missionDailies.end(), MissionClaimable);
}

// ---- login reward ----

LoginRewardState LoginReward(int today) {
  LoginRewardState s;
  const int stored = PM::GetInt(PM::DAILY_REWARD_DAY, 0);
  if (stored > 0) {
    // Undoes today * 8 + day from ClaimLoginReward: 5912003 is day 3 (the remainder) claimed on
    // calendar day 739000 (the quotient).
    s.lastDay = stored % 8;
    s.lastDate = stored / 8;
    // The remainder of a positive number is 0 to 7, so only 0 fails here. lastDate is kept and
    // still decides whether today can be claimed.
    if (s.lastDay < 1 || s.lastDay > DailyRewardDays::kDays) {
      if (engine::prefs().reportOnce(PM::DAILY_REWARD_DAY, static_cast<std::uint64_t>(stored)))
        engine::Log::warnf("daily: key '{}' holds {}, not a day of the seven; the week starts at day 1",
                           PM::DAILY_REWARD_DAY, stored);
      s.lastDay = 0;
    }
  } else if (stored < 0) {
    if (engine::prefs().reportOnce(PM::DAILY_REWARD_DAY, static_cast<std::uint64_t>(stored)))
      engine::Log::warnf("daily: key '{}' holds {}; read as no claim yet", PM::DAILY_REWARD_DAY, stored);
  }
  s.claimable = today > s.lastDate;
  // While claimable this is the day after the last one: 0 gives 1, 3 gives 4, and 7 wraps to 1.
  // Once claimed it stays on the day just paid, with 1 standing in for an unreadable day.
  s.todayDay = s.claimable ? s.lastDay % DailyRewardDays::kDays + 1 : std::max(s.lastDay, 1);
  return s;
}

bool ClaimLoginReward(const DailyRewardDays& days, int today) {
  const LoginRewardState s = LoginReward(today);
  if (!s.claimable) return false;
  const DailyRewardDay& reward = days.Day(s.todayDay);
  const auto pay = RewardWrite(reward.RewardType, reward.RewardAmount);
  if (!pay) return false;
  // Paid and marked as one write (see ClaimMission).
  const engine::Prefs::IntWrite writes[] = {*pay, {PM::DAILY_REWARD_DAY, today * 8 + s.todayDay}};
  if (!PM::SetIntsDurable(writes)) {
    // As with a mission: nothing on disk, claimed again at the next start, not shown now.
    engine::saving::noteUnsaved(fmt::format(
        "daily: the login reward of day {} could not be saved; it can be claimed again at the next start",
        s.todayDay));
    return false;
  }
  // Reached only after the save succeeded, so a failed claim sends no event.
  if (s.todayDay == 1) AnalyticsManager::PushEventClaimRewardDay1();
  else if (s.todayDay == 3) AnalyticsManager::PushEventClaimRewardDay3();
  else if (s.todayDay == 7) AnalyticsManager::PushEventClaimRewardDay7();
  return true;
}

}  // namespace petloom
