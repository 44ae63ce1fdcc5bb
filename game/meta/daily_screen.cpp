/*
 * Draws the login week and the mission rows from the stored state and passes button presses on to
 * the claim functions. The screen keeps no copy of what was claimed: each Refresh asks the service
 * to bring the day and counters up to date, then reads them again. A claim pays first, tells the
 * HUD if it was paid, and ends in a Refresh. Connect has to come before this, since without a
 * service both Refresh and the claims return early.
 */
#include "game/meta/daily_screen.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/core/shown.h"
#include "game/data/mission_daily_so.h"
#include "game/meta/daily_progress.h"
#include "game/meta/daily_reward_days.h"
#include "game/meta/daily_rewards_service.h"
#include "game/meta/game_icons.h"

namespace petloom {

namespace {

void ShowReward(engine::Image* icon, engine::Text* amount, std::string_view type, int count) {
  if (icon)
    GameIcons::Show(*icon, IconKind::Currency,
                    static_cast<int>(type == "key" ? CurrencyIcon::Key : CurrencyIcon::Money));
  if (amount) {
    char buf[24];
    // format_to_n does not end the text with a zero and returns the full length even when it had
    // to cut, so the view is built with a length limited to the buffer. An int needs at most 11
    // characters.
    const auto end = fmt::format_to_n(buf, sizeof buf, "{}", count);
    amount->setText(std::string_view(buf, end.size < sizeof buf ? end.size : sizeof buf));
  }
}

}  // namespace

void DailyScreen::Connect(Parts parts) {
  service_.reset(&parts.service);
  days_ = parts.days;
  claimDay_.reset(parts.claimDay);
  dayClaimedNote_.reset(parts.dayClaimedNote);
  rows_ = std::move(parts.rows);
}

void DailyScreen::Show() { gameObject().setActive(true); }
void DailyScreen::Hide() { gameObject().setActive(false); }

void DailyScreen::onEnable() { Refresh(); }

void DailyScreen::Refresh() {
  DailyRewardsService* service = service_.get();
  if (!service) return;
  // Comes before the reads below, so that a day that has just turned is reset before its progress
  // and claims are shown.
  service->Refresh();
  const int today = service->Today();
  const DailyRewardDays& week = service->Days();
  const LoginRewardState login = LoginReward(today);
  for (int i = 0; i < DailyRewardDays::kDays; ++i) {
    const DayCell& cell = days_[static_cast<std::size_t>(i)];
    const int day = i + 1;
    setShown(cell.today, day == login.todayDay);
    // This week's days claimed: those up to the last claim, today's once it is claimed.
    setShown(cell.claimed, login.claimable ? day < login.todayDay : day <= login.todayDay);
    ShowReward(cell.icon, cell.amount, week.Day(day).RewardType, week.Day(day).RewardAmount);
  }
  if (engine::Button* b = claimDay_.get()) setShown(&b->gameObject(), login.claimable);
  setShown(dayClaimedNote_, !login.claimable);

  const MissionDailySO& missions = MissionDailySO::Instance();
  for (const MissionRow& row : rows_) {
    if (row.missionIndex < 0 || row.missionIndex >= static_cast<int>(missions.missionDailies.size())) {
      setShown(row.root, false);
      continue;
    }
    const MissionDailyData& m = missions.missionDailies[static_cast<std::size_t>(row.missionIndex)];
    const int done = MissionProgress(m);
    if (row.progress) {
      char buf[48];
      const auto end = fmt::format_to_n(buf, sizeof buf, "{} / {}", done, m.Request);
      row.progress->setText(std::string_view(buf, end.size < sizeof buf ? end.size : sizeof buf));
    }
    // A progress of 3 with a Request of 5 fills 0.6 of the bar; a Request of 0 or less gives an
    // empty bar instead of a division by zero.
    if (row.bar) row.bar->setFillAmount(m.Request > 0 ? static_cast<float>(done) / static_cast<float>(m.Request) : 0.0f);
    ShowReward(row.icon, row.amount, m.RewardType, m.RewardAmount);
    const bool claimed = MissionClaimed(m.Id);
    // A claimed mission is not claimable, so the button and the tick are not shown together; an
    // unfinished mission shows neither.
    if (row.claim) setShown(&row.claim->gameObject(), MissionClaimable(m));
    setShown(row.claimed, claimed);
  }
}

// Reads the flag of the button's own object, which Refresh sets, and not whether the screen itself
// is open.
bool DailyScreen::ClaimDayShown() const {
  const engine::Button* b = claimDay_.get();
  return b && b->gameObject().activeSelf();
}

bool DailyScreen::ClaimMissionShown(int row) const {
  if (row < 0 || row >= RowCount()) return false;
  const engine::Button* b = rows_[static_cast<std::size_t>(row)].claim;
  return b && b->gameObject().activeSelf();
}

void DailyScreen::TellHud(bool money, bool keys) {
  if (money) AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1));
  if (keys) AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateKey, engine::vec3(0.0f), -1));
}

bool DailyScreen::OnClaimDay() {
  DailyRewardsService* service = service_.get();
  if (!service) return false;
  const int today = service->Today();
  const LoginRewardState before = LoginReward(today);
  const bool paid = ClaimLoginReward(service->Days(), today);
  if (paid) {
    // A day's reward is either coin or key, so exactly one of the two HUD counters is told.
    const bool keys = service->Days().Day(before.todayDay).RewardType == "key";
    TellHud(!keys, keys);
  }
  // Runs after an unpaid press too, since the day may have turned since the buttons were last set.
  Refresh();
  return paid;
}

bool DailyScreen::OnClaimMission(int row) {
  DailyRewardsService* service = service_.get();
  if (!service || row < 0 || row >= RowCount()) return false;
  MissionDailySO& missions = MissionDailySO::Instance();
  // `row` counts the rows on screen, while missionIndex points into the full mission list; the two
  // differ once a mission that is not offered has been skipped.
  const int index = rows_[static_cast<std::size_t>(row)].missionIndex;
  if (index < 0 || index >= static_cast<int>(missions.missionDailies.size())) return false;
  const MissionDailyData& m = missions.missionDailies[static_cast<std::size_t>(index)];
  const bool paid = ClaimMission(missions, m, service->Today());
  if (paid) TellHud(m.RewardType == "coin", m.RewardType == "key");
  Refresh();
  return paid;
}

}  // namespace petloom
