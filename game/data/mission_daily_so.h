#pragma once
// The daily-mission list (configuration asset) and the stored progress of each
// mission under "DAILY_MISSION_" + Id.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/json.h"
#include "game/core/singleton_config_asset.h"

namespace petloom {

class JsonReport;

// One entry of assets/config/MissionDailySO.json's "jsonData" list; every key optional
// (missing or null keeps the default, another type is reported):
//   "Id" int, default -1      "Type" text (one of kMissionTypes), default ""
//   "Request" int, default -1 "Des" text, default ""
//   "RewardType" text, default ""   "RewardAmount" int, default -1
struct MissionData {
  int Id = -1;
  std::string Type;
  int Request = -1;
  std::string Des;
  std::string RewardType;
  int RewardAmount = -1;
};

inline constexpr std::string_view kMissionTypes[] = {"WIN_TRAINER", "HAS_PET",     "WIN_LEVEL",       "PLAY_TIME",
                                                     "X3_ATTACK",   "BUY_MEAT",    "CHANGE_FISH",     "UPGRADE_INSTANT",
                                                     "WATCH_ADS",   "BUY_FISH",    "CHANGE_PIG",      "HAS_PET3"};

// Reads a top-level array of mission objects. Null entries are skipped; a key that
// is missing or null keeps its default; other problems are reported.
std::vector<MissionData> ParseMissionList(const engine::Json& array, JsonReport& report);
std::vector<MissionData> ParseMissionList(std::string_view jsonText, std::string_view source);

class MissionDailySO : public SingletonConfigAsset<MissionDailySO> {
 public:
  static constexpr std::string_view kClassName = "MissionDailySO";
  static constexpr std::string_view DAILY_MISSION = "DAILY_MISSION_";

  std::vector<MissionData> missions;

  // The asset holds the list under "jsonData", either as an array or as JSON text.
  bool Load(const engine::Json& root, const std::filesystem::path& file);

  static int GetMission(int id);
  static void SetMission(int id, int val);
};

}  // namespace petloom
