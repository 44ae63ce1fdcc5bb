#pragma once
// The daily screen behind the main HUD's daily button: the seven days of the login
// reward (today's highlighted, the days claimed ticked, today's claim button while it
// is unclaimed) and the daily missions (description, a bar and "n / Request", the
// reward, a claim button while finished and unclaimed, a tick once claimed).
//   Show()/Hide(): activate and deactivate the screen; every activation runs the
//     service's checks (a new day resets the list first) and refreshes every row.
//   OnClaimDay()/OnClaimMission(row): pay through game/meta/daily_progress.h, which
//     pays once however often they are pressed; the money counter and the key panel
//     are told after the write, and the screen refreshes.
// The rows are made once by the builder, one per offered mission of the list, in its
// order. Nothing runs per frame.
#include <array>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class DailyRewardsService;
struct MissionDailyData;

class DailyScreen : public engine::Component {
 public:
  struct DayCell {
    engine::GameObject* today = nullptr;    // the highlight of today's cell
    engine::GameObject* claimed = nullptr;  // the tick of a day claimed this week
    engine::Image* icon = nullptr;
    engine::Text* amount = nullptr;
  };
  struct MissionRow {
    int missionIndex = -1;  // in MissionDailySO::missionDailies
    engine::GameObject* root = nullptr;
    engine::Text* progress = nullptr;
    engine::Image* bar = nullptr;  // horizontal fill: progress / Request
    engine::Image* icon = nullptr;
    engine::Text* amount = nullptr;
    engine::Button* claim = nullptr;
    engine::GameObject* claimed = nullptr;
  };
  struct Parts {
    DailyRewardsService& service;
    std::array<DayCell, 7> days;
    engine::Button* claimDay = nullptr;
    engine::GameObject* dayClaimedNote = nullptr;  // shown once today is claimed
    std::vector<MissionRow> rows;
  };
  // Once, by the builder.
  void Connect(Parts parts);

  void Show();
  void Hide();
  void Refresh();
  bool OnClaimDay();
  bool OnClaimMission(int row);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const MissionRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  const DayCell& Day(int index) const { return days_[static_cast<std::size_t>(index)]; }
  engine::Button* ClaimDayButton() const { return claimDay_.get(); }
  bool ClaimDayShown() const;
  bool ClaimMissionShown(int row) const;

  void onEnable() override;

 private:
  void TellHud(bool money, bool keys);
  engine::Ref<DailyRewardsService> service_;
  std::array<DayCell, 7> days_;
  engine::Ref<engine::Button> claimDay_;
  engine::Ref<engine::GameObject> dayClaimedNote_;
  std::vector<MissionRow> rows_;
};

}  // namespace petloom
