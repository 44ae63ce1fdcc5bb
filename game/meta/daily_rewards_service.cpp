/*
 * Keeps the daily missions, the login reward and the notice dot up to date while the game runs.
 * start and the timed check in update both go through Refresh, while play time and won levels are
 * added to the mission counters as they happen. Connect comes first, as it supplies the clock, the
 * week and the dot.
 */
#include "game/meta/daily_rewards_service.h"

#include "engine/device/clock.h"
#include "engine/time/time.h"
#include "game/core/event_register.h"
#include "game/core/shown.h"
#include "game/data/game_configs_so.h"
#include "game/data/mission_daily_so.h"
#include "game/meta/daily_progress.h"
#include "game/meta/daily_reward_days.h"

namespace petloom {

void DailyRewardsService::Connect(const Parts& parts) {
  notifyDaily_.reset(parts.notifyDaily);
  clock_ = parts.clock;
  days_ = parts.days;
}

int DailyRewardsService::Today() const { return LocalDayNumber(clock_ ? *clock_ : engine::deviceClock()); }

const DailyRewardDays& DailyRewardsService::Days() const { return days_ ? *days_ : ShippedDailyRewardDays(); }

void DailyRewardsService::Refresh() {
  MissionDailySO& missions = MissionDailySO::Instance();
  const int today = Today();
  // The reset clears the pet counters, so it comes before SetPetMissions; the dot is then set from
  // the result of both.
  EnsureMissionDay(missions, today);
  SetPetMissions(missions, CountOwnedPets(GameConfigsSO::Instance()));
  setShown(notifyDaily_, AnythingToClaim(missions, today));
}

void DailyRewardsService::start() {
  Refresh();
  if (onLaunch) onLaunch();
}

void DailyRewardsService::update() {
  const float dt = engine::Time::unscaledDeltaTime();
  playSeconds_ += dt;
  // A loop, because one long frame can hold several minutes: 130 seconds count two and leave 10.
  while (playSeconds_ >= kSecondsPerPlayMinute) {
    playSeconds_ -= kSecondsPerPlayMinute;
    MissionDailySO::Instance().UpdateMission(MissionDailySO::PLAY_TIME, 1);
  }
  checkWait_ -= dt;
  if (checkWait_ > 0.0f) return;
  checkWait_ = kCheckInterval;
  Refresh();
}

void DailyRewardsService::onEnable() { EventRegister::EventStartListening<IngameEvent>(this); }
void DailyRewardsService::onDisable() { EventRegister::EventStopListening<IngameEvent>(this); }

void DailyRewardsService::OnEvent(IngameEvent event) {
  if (event.gameEventType == IngameEventType::StartEndgame)
    MissionDailySO::Instance().UpdateMission(MissionDailySO::WIN_LEVEL, 1);
}

}  // namespace petloom
