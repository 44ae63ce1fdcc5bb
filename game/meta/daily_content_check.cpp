/*
 * Checks the login week and the daily missions, appending a line per problem and returning how
 * many were added. Missions are parsed one at a time beside their array positions, then tested
 * against the kinds the game advances, the payable rewards and the caption files.
 */
#include "game/meta/daily_content_check.h"

#include <algorithm>
#include <set>

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "game/data/json_fields.h"
#include "game/data/mission_daily_so.h"
#include "game/meta/daily_progress.h"
#include "game/meta/daily_reward_days.h"

namespace petloom {

int CheckDailyContent(const std::filesystem::path& assets, std::vector<std::string>& out,
                      std::span<const std::string_view> advanced) {
  const std::size_t before = out.size();
  CheckDailyRewardsContent(assets, out);

  const std::string rel = "config/MissionDailySO.json";
  std::optional<engine::Json> root, inner;
  {
    engine::LogCapture quiet;  // the list's shape is reported by the content checker
    root = engine::readJsonFile(assets / rel);
    if (root && root->is_object() && root->contains("jsonData") && (*root)["jsonData"].is_string())
      inner = engine::parseJson((*root)["jsonData"].get<std::string>(), rel);
  }
  // `jsonData` may be the array itself or a string holding it as JSON. A string that fails to
  // parse is picked here as it stands and stopped by the array test below.
  const engine::Json* list = inner ? &*inner
                             : (root && root->is_object() && root->contains("jsonData")) ? &(*root)["jsonData"]
                                                                                         : nullptr;
  if (!list || !list->is_array()) return static_cast<int>(out.size() - before);

  JsonReport quietReport(rel, true);  // field types are the content checker's too
  std::vector<MissionDailyData> missions;
  std::vector<std::size_t> at;  // each mission's index in the array (null entries are skipped)
  for (std::size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].is_null() || !(*list)[i].is_object()) continue;
    // Parsed alone so its position survives skipped entries: with a null at index 1 of three, `at`
    // is 0, 2 and the second mission is reported as /jsonData/2.
    auto one = ParseMissionList(engine::Json::array({(*list)[i]}), quietReport);
    if (one.empty()) continue;
    missions.push_back(std::move(one.front()));
    at.push_back(i);
  }
  std::set<int> seen;
  for (std::size_t k = 0; k < missions.size(); ++k) {
    const MissionDailyData& m = missions[k];
    const std::string where = rel + " " + JsonChild("/jsonData", at[k]) + ": ";
    // The first holder of an Id passes and later ones are reported; their other fields are still
    // checked.
    if (!seen.insert(m.Id).second)
      out.push_back(where + "Id " + std::to_string(m.Id) + " is listed before; each mission needs its own Id");
    if (!IsMissionKind(m.Type))
      out.push_back(where + "unknown kind \"" + m.Type + "\"");
    else if (std::find(advanced.begin(), advanced.end(), std::string_view(m.Type)) == advanced.end())
      out.push_back(where + "nothing in the game advances kind \"" + m.Type + "\"");
    if (m.Request < 1) out.push_back(where + "Request " + std::to_string(m.Request) + " is below 1");
    // The amount is tested only for a payable type, so a bad reward gives one line rather than
    // two.
    if (!IsPayableReward(m.RewardType))
      out.push_back(where + "RewardType \"" + m.RewardType + "\" cannot be paid (coin or key)");
    else if (m.RewardAmount < 1)
      out.push_back(where + "RewardAmount " + std::to_string(m.RewardAmount) + " is below 1");
    const std::string caption = "captions/daily_mission_" + std::to_string(m.Id) + ".json";
    if (!engine::files::exists(assets / caption)) out.push_back(caption + " : the description caption is missing");
  }
  return static_cast<int>(out.size() - before);
}

}  // namespace petloom
