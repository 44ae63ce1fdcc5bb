/*
 * Builds the daily-mission list from configuration and advances a stored counter for each mission.
 * Load keeps the raw JSON and LoadDataJson rebuilds missionDailies from it; UpdateMission and
 * ResetDailyMission walk that list, so they change nothing while it is empty. Progress lives in
 * PreferencesManager under the mission's Id, not in the list, so loading again leaves the counters
 * alone.
 */
#include "game/data/mission_daily_so.h"

#include <algorithm>

#include "engine/log/log.h"
#include "game/core/saturating.h"
#include "game/data/json_fields.h"
#include "game/data/preferences_manager.h"

namespace petloom {

using engine::Json;

bool IsMissionKind(std::string_view type) {
  return std::find(std::begin(kMissionTypes), std::end(kMissionTypes), type) != std::end(kMissionTypes);
}

std::vector<MissionDailyData> ParseMissionList(const Json& array, JsonReport& r) {
  std::vector<MissionDailyData> out;
  if (!array.is_array()) {
    r.problem("", "expected an array of missions");
    return out;
  }
  for (size_t i = 0; i < array.size(); ++i) {
    const Json& e = array[i];
    if (e.is_null()) continue;
    // Uses the position in the source array, so reported places stay right after null entries are
    // skipped.
    const std::string at = JsonChild("", i);
    if (!e.is_object()) {
      r.problem(at, "expected a mission object; skipped");
      continue;
    }
    // Starts from the defaults for each entry; a field of the wrong type is reported, but the
    // mission is still added.
    MissionDailyData m;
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

// The report is local, so field problems reach the log but not the caller. Repeated Ids stay in
// the result; LoadDataJson is what drops them.
std::vector<MissionDailyData> ParseMissionList(std::string_view text, std::string_view source) {
  auto json = engine::parseJson(text, source);
  if (!json) return {};
  JsonReport r{std::string(source)};
  return ParseMissionList(*json, r);
}

bool MissionDailySO::Load(const Json& root, const std::filesystem::path& file) {
  source_ = file.string();
  auto it = root.find("jsonData");
  if (it == root.end()) {
    engine::Log::warnf("{} /jsonData: missing mission list; there are no daily missions", source_);
    // A null value makes LoadDataJson leave the list empty, also when an earlier load had filled
    // it.
    jsonData = Json();
  } else {
    jsonData = *it;
  }
  LoadDataJson();
  return true;
}

void MissionDailySO::LoadDataJson() {
  missionDailies.clear();
  if (jsonData.is_null()) return;
  // Declared outside the branch because `list` may point into it until parsing is done.
  std::optional<Json> parsed;
  const Json* list = &jsonData;
  if (jsonData.is_string()) {
    parsed = engine::parseJson(jsonData.get<std::string>(), source_ + " /jsonData");
    if (!parsed) {
      engine::Log::warnf("{} /jsonData: the mission list text is not valid JSON; there are no daily missions",
                         source_);
      return;
    }
    list = &*parsed;
  }
  JsonReport r(source_ + " /jsonData");
  std::vector<MissionDailyData> all = ParseMissionList(*list, r);
  missionDailies.reserve(all.size());
  for (auto& m : all) {
    // The first mission with an Id wins. Entries without a readable Id all hold -1, so just one of
    // them is kept.
    if (std::any_of(missionDailies.begin(), missionDailies.end(), [&](const auto& k) { return k.Id == m.Id; })) {
      engine::Log::warnf("{} /jsonData: a second mission with Id {} is dropped (one counter per Id)", source_, m.Id);
      continue;
    }
    if (!IsMissionKind(m.Type))
      engine::Log::warnf("{} /jsonData: mission {} has the unknown kind \"{}\"; it is kept and never counted",
                         source_, m.Id, m.Type);
    missionDailies.push_back(std::move(m));
  }
}

// Resets the listed missions only; the counter of an Id no longer in the list keeps its value.
void MissionDailySO::ResetDailyMission() {
  for (const auto& m : missionDailies) SetMission(m.Id, 0);
}

// Two missions of the same kind both advance, each under its own Id. The count is not compared
// with Request, so it can run past the goal.
void MissionDailySO::UpdateMission(std::string_view type, int count) {
  if (!IsMissionKind(type)) return;
  for (const auto& m : missionDailies)
    if (m.Type == type) SetMission(m.Id, saturating::Add(GetMission(m.Id), count));
}

// Must build its key exactly as SetMission does, or progress would be written in one place and
// read from another.
int MissionDailySO::GetMission(int id) { return PreferencesManager::GetInt(PreferencesManager::KeyWithId(DAILY_MISSION, id), 0); }
void MissionDailySO::SetMission(int id, int val) {
  PreferencesManager::SetInt(PreferencesManager::KeyWithId(DAILY_MISSION, id), val);
}

void MissionDailySO::CountFoodBought(CartItemType kind) {
  if (kind == CartItemType::Meat) UpdateMission(BUY_MEAT, 1);
  else if (kind == CartItemType::Fish) UpdateMission(BUY_FISH, 1);
}

void MissionDailySO::CountFoodExchanged(CartItemType kind) {
  if (kind == CartItemType::Fish) UpdateMission(CHANGE_FISH, 1);
  else if (kind == CartItemType::Pig) UpdateMission(CHANGE_PIG, 1);
}

}  // namespace petloom
