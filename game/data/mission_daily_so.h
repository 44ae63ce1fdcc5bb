#pragma once
// The daily-mission list (configuration asset) and the stored progress of each
// mission under "DAILY_MISSION_" + Id.
//
// Load keeps the list's JSON (`jsonData`, an array or the array as JSON text) and
// runs LoadDataJson, which parses it into missionDailies:
//   - text that is not valid JSON, or not an array: an empty list, one warning;
//   - a null entry is skipped; a key that is missing or null keeps its default;
//   - a kind outside kMissionTypes is kept with one warning and never counted;
//   - a second mission with an Id already listed is dropped with a warning (the two
//     would share one stored counter and one claimed flag).
// UpdateMission(type, count) adds count to the counter of every listed mission whose
// Type equals `type` exactly (case included) and whose kind is one of the twelve.
// Counters are plain writes; a claim (game/meta/daily_progress.h) writes durably.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/json.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/cart_item_type.h"

namespace petloom {

class JsonReport;

// One entry of assets/config/MissionDailySO.json's "jsonData" list; every key optional
// (missing or null keeps the default, another type is reported):
//   "Id" int, default -1      "Type" text (one of kMissionTypes), default ""
//   "Request" int, default -1 "Des" text, default ""
//   "RewardType" text, default ""   "RewardAmount" int, default -1
struct MissionDailyData {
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
// True for one of the twelve kinds, spelled exactly.
bool IsMissionKind(std::string_view type);

// Reads a top-level array of mission objects. Null entries are skipped; a key that
// is missing or null keeps its default; other problems are reported.
std::vector<MissionDailyData> ParseMissionList(const engine::Json& array, JsonReport& report);
std::vector<MissionDailyData> ParseMissionList(std::string_view jsonText, std::string_view source);

class MissionDailySO : public SingletonConfigAsset<MissionDailySO> {
 public:
  static constexpr std::string_view kClassName = "MissionDailySO";
  static constexpr std::string_view DAILY_MISSION = "DAILY_MISSION_";

  static constexpr std::string_view WIN_TRAINER = "WIN_TRAINER";
  static constexpr std::string_view HAS_PET = "HAS_PET";
  static constexpr std::string_view WIN_LEVEL = "WIN_LEVEL";
  static constexpr std::string_view PLAY_TIME = "PLAY_TIME";
  static constexpr std::string_view X3_ATTACK = "X3_ATTACK";
  static constexpr std::string_view BUY_MEAT = "BUY_MEAT";
  static constexpr std::string_view CHANGE_FISH = "CHANGE_FISH";
  static constexpr std::string_view UPGRADE_INSTANT = "UPGRADE_INSTANT";
  static constexpr std::string_view WATCH_ADS = "WATCH_ADS";
  static constexpr std::string_view BUY_FISH = "BUY_FISH";
  static constexpr std::string_view CHANGE_PIG = "CHANGE_PIG";
  static constexpr std::string_view HAS_PET3 = "HAS_PET3";

  // The list as JSON: an array, or the array written as JSON text.
  engine::Json jsonData;
  std::vector<MissionDailyData> missionDailies;

  // Keeps root's "jsonData" and runs LoadDataJson.
  bool Load(const engine::Json& root, const std::filesystem::path& file);

  void LoadDataJson();
  void ResetDailyMission();
  void UpdateMission(std::string_view type, int count);
  static int GetMission(int id);
  static void SetMission(int id, int val);

  // The moments the land's shops name: buying Meat or Fish, exchanging into Fish or Pig
  // (other foods advance nothing).
  void CountFoodBought(CartItemType kind);
  void CountFoodExchanged(CartItemType kind);

 private:
  std::string source_ = "config/MissionDailySO.json";
};

}  // namespace petloom
