#pragma once
// What the daily screen stores and pays: the daily missions' reset and claims, the
// counts set from the owned pets, and the seven-day login reward. Plain functions over
// the preference store; the day is a number given by the caller (LocalDayNumber).
//
// Days: the local calendar day, counted from 0001-01-01. Every rule compares days as
// numbers and acts only on a later day, so a clock moved back changes nothing: the
// progress, the claimed flags and today's login claim all stay as they are until the
// calendar passes the last stored day again.
//
// Missions:
//   EnsureMissionDay: on a day later than "DAILY_MISSION_DAY" (or the first time) every
//     counter and claimed flag goes to 0, then the day is written (a kill in between
//     resets again at the next launch, which loses nothing).
//   A mission is offered when its kind is one of the twelve, its Request is at least
//     1 and its reward can be paid ("coin" or "key", amount at least 1); others are
//     never finished and never paid.
//   ClaimMission pays once: only a finished, unclaimed mission; the new total and the
//     claimed flag "DAILY_MISSION_CLAIMED_" + Id are one durable write, so a kill
//     leaves either both or neither. A second call (a fast double tap) finds the flag
//     and pays nothing. When that write fails, neither reaches the disk: the claim
//     returns false (nothing is shown as paid) and the next start offers it again; for
//     the rest of the session the store keeps what it kept of the failed write
//     (prefs.h), so the claim cannot be paid twice meanwhile.
//   HAS_PET holds the number of owned pets; HAS_PET3 the owned pets whose level
//     (currentLevelPet, evolution steps) is 3 or more. Both are set, never added.
// Login reward:
//   One claim per calendar day, days 1..7 in turn; the claim after day 7 is day 1
//   again. A day missed does not start the week over: the next claim is the next day.
//   Stored as one number, "DAILY_REWARD_DAY" = calendar day of the last claim * 8 +
//   its day of the seven (0 before any), so the day and its date can never disagree;
//   written with the reward's new total as one durable write, false when that write fails
//   (as ClaimMission). Claiming days 1, 3 and 7 sends their analytics event.
#include <optional>
#include <string_view>

#include "engine/storage/prefs.h"

namespace engine {
class Clock;
}

namespace petloom {

class GameConfigsSO;
class MissionDailySO;
struct DailyRewardDays;
struct MissionDailyData;

// Days since 0001-01-01 of the clock's local date.
int LocalDayNumber(const engine::Clock& clock);

// "coin" (money) or "key".
bool IsPayableReward(std::string_view type);
// The stored total after paying `amount` (at least 1) of `type`, as a write to make
// together with the mark that it was paid; none when it cannot be paid.
std::optional<engine::Prefs::IntWrite> RewardWrite(std::string_view type, int amount);

// ---- missions ----
// True when it reset the list.
bool EnsureMissionDay(MissionDailySO& missions, int today);
bool MissionOffered(const MissionDailyData& m);
// The counter shown, 0 .. Request.
int MissionProgress(const MissionDailyData& m);
bool MissionClaimed(int id);
bool MissionClaimable(const MissionDailyData& m);
// Pays a claimable mission once; false when there was nothing to pay or the payment
// could not be saved. Runs
// EnsureMissionDay first, so a claim after midnight meets the new day's list.
bool ClaimMission(MissionDailySO& missions, const MissionDailyData& m, int today);

struct OwnedPetCounts {
  int owned = 0;
  int atLevel3 = 0;
};
OwnedPetCounts CountOwnedPets(const GameConfigsSO& cfg);
// Sets HAS_PET and HAS_PET3 from the counts; writes only counters that change.
void SetPetMissions(MissionDailySO& missions, OwnedPetCounts counts);

// Any finished, unclaimed mission or an unclaimed login reward today.
bool AnythingToClaim(const MissionDailySO& missions, int today);

// ---- login reward ----
struct LoginRewardState {
  int lastDay = 0;         // the day of the seven claimed last, 0 before any
  int lastDate = -1;       // the calendar day of that claim, -1 before any
  bool claimable = false;  // today is later than lastDate
  int todayDay = 1;        // the day of the seven that today shows (claimable or claimed)
};
LoginRewardState LoginReward(int today);
// Pays today's reward once; false when today was claimed already (or is earlier) or
// the payment could not be saved.
bool ClaimLoginReward(const DailyRewardDays& days, int today);

}  // namespace petloom
