#include "game/data/mission_daily_so.h"

#include "game/data/json_fields.h"
#include "game/data/preferences_manager.h"

namespace petloom {

using engine::Json;

std::vector<MissionData> ParseMissionList(const Json& array, JsonReport& r) {
  std::vector<MissionData> out;
  if (!array.is_array()) {
    r.problem("", "expected an array of missions");
    return out;
  }
  for (size_t i = 0; i < array.size(); ++i) {
    const Json& e = array[i];
    if (e.is_null()) continue;
    const std::string at = JsonChild("", i);
    if (!e.is_object()) {
      r.problem(at, "expected a mission object; skipped");
      continue;
    }
    MissionData m;
    ReadInt(e, "Id", m.Id, r, at);
    ReadString(e, "Type", m.Type, r, at);
    ReadInt(e, "Request", m.Request, r, at);
    ReadString(e, "Des", m.Des, r, at);
    ReadString(e, "RewardType", m.RewardType, r, at);
    ReadInt(e, "RewardAmount", m.RewardAmount, r, at);
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<MissionData> ParseMissionList(std::string_view text, std::string_view source) {
  auto json = engine::parseJson(text, source);
  if (!json) return {};
  JsonReport r{std::string(source)};
  return ParseMissionList(*json, r);
}

bool MissionDailySO::Load(const Json& root, const std::filesystem::path& file) {
  JsonReport r(file.string());
  auto it = root.find("jsonData");
  if (it == root.end()) {
    r.problem("/jsonData", "missing mission list");
    return true;
  }
  if (it->is_string()) missions = ParseMissionList(it->get<std::string>(), file.string() + " /jsonData");
  else missions = ParseMissionList(*it, r);
  return true;
}

int MissionDailySO::GetMission(int id) { return PreferencesManager::GetInt(PreferencesManager::KeyWithId(DAILY_MISSION, id), 0); }
void MissionDailySO::SetMission(int id, int val) {
  PreferencesManager::SetInt(PreferencesManager::KeyWithId(DAILY_MISSION, id), val);
}

}  // namespace petloom
