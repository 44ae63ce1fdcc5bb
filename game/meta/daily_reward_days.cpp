/*
 * Turns the login reward's JSON into a week of seven rewards, starting from the built-in week and
 * replacing only the days that pass the checks. ReadDailyRewardDays does the checking and
 * LoadDailyRewardDays adds the file handling; the shared week of the game and the content check
 * are both built on the latter.
 */
#include "game/meta/daily_reward_days.h"

#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"
#include "game/meta/daily_progress.h"

namespace petloom {

DailyRewardDays ReadDailyRewardDays(const engine::Json& json, JsonReport& r) {
  DailyRewardDays out;
  const engine::Json* days = json.is_object() ? FindArray(json, "days", r, "") : nullptr;
  if (!days) {
    r.problem("/days", "missing; using the built-in week");
    return out;
  }
  if (days->size() != DailyRewardDays::kDays) {
    r.problem("/days", "must list exactly 7 days; using the built-in week");
    return out;
  }
  for (std::size_t i = 0; i < days->size(); ++i) {
    const std::string at = JsonChild("/days", i);
    const engine::Json& e = (*days)[i];
    if (!e.is_object()) {
      r.problem(at, "expected a day object; using the built-in day");
      continue;
    }
    // Read into a fresh day, so a bad entry leaves the built-in one in `out` whole. A field that
    // stays unread keeps its empty type or amount 0, which the checks below turn down.
    DailyRewardDay d;
    ReadString(e, "RewardType", d.RewardType, r, at);
    ReadInt(e, "RewardAmount", d.RewardAmount, r, at);
    if (!IsPayableReward(d.RewardType)) {
      r.problem(JsonChild(at, "RewardType"), "\"" + d.RewardType + "\" cannot be paid (coin or key); using the built-in day");
      continue;
    }
    if (d.RewardAmount < 1) {
      r.problem(JsonChild(at, "RewardAmount"), "must be at least 1; using the built-in day");
      continue;
    }
    out.days[i] = std::move(d);
  }
  return out;
}

DailyRewardDays LoadDailyRewardDays(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                    bool quiet) {
  JsonReport r(kDailyRewardsFile, quiet);
  auto root = engine::readJsonFile(assets / kDailyRewardsFile);
  DailyRewardDays out;
  if (!root) r.problem("", "missing or not valid JSON; using the built-in week");
  else out = ReadDailyRewardDays(*root, r);
  problems.insert(problems.end(), r.messages().begin(), r.messages().end());
  return out;
}

const DailyRewardDays& ShippedDailyRewardDays() {
  // A function-local static: the file is read on the first call, and the reference returned stays
  // valid afterwards.
  static const DailyRewardDays d = [] {
    std::vector<std::string> problems;
    return LoadDailyRewardDays(assetsDir(), problems);
  }();
  return d;
}

int CheckDailyRewardsContent(const std::filesystem::path& assets, std::vector<std::string>& out) {
  // A list of its own, so the count returned covers this file alone even when `out` already holds
  // entries.
  std::vector<std::string> problems;
  LoadDailyRewardDays(assets, problems, true);
  out.insert(out.end(), problems.begin(), problems.end());
  return static_cast<int>(problems.size());
}

}  // namespace petloom
