#pragma once
// The seven days of the login reward (assets/config/daily_rewards.json):
//   { "days": [ { "RewardType": "coin" | "key", "RewardAmount": int >= 1 } x 7 ] }
// Read once. A "days" list that is missing, not an array or not seven long keeps the
// built-in week below; a day whose type cannot be paid or whose amount is below 1
// keeps that day's built-in reward. Each replacement is one named warning.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json.h"

namespace petloom {

class JsonReport;

struct DailyRewardDay {
  std::string RewardType;
  int RewardAmount = 0;
};

struct DailyRewardDays {
  static constexpr int kDays = 7;
  std::array<DailyRewardDay, kDays> days = {{{"coin", 100},
                                             {"coin", 150},
                                             {"key", 1},
                                             {"coin", 250},
                                             {"coin", 300},
                                             {"key", 2},
                                             {"coin", 600}}};
  // Day 1..7; anything else reads as day 1.
  const DailyRewardDay& Day(int day) const { return days[static_cast<std::size_t>(day >= 1 && day <= kDays ? day - 1 : 0)]; }
};

inline constexpr const char* kDailyRewardsFile = "config/daily_rewards.json";

DailyRewardDays ReadDailyRewardDays(const engine::Json& json, JsonReport& report);
// The file under `assets`; problems as "<file> <pointer>: <rule>" (logged unless quiet).
DailyRewardDays LoadDailyRewardDays(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                    bool quiet = false);
const DailyRewardDays& ShippedDailyRewardDays();
int CheckDailyRewardsContent(const std::filesystem::path& assets, std::vector<std::string>& out);

}  // namespace petloom
