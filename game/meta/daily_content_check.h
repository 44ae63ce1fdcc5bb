#pragma once
// What the daily screen needs of the mission list and the login week, checked by
// `--check-content`. Each problem is one line "<file> <json-pointer>: <rule>":
//   config/MissionDailySO.json /jsonData/N   an unknown kind, an Id listed before, a
//       Request below 1, a reward that cannot be paid (not coin or key, or an amount
//       below 1), a kind that nothing in the game advances
//   captions/daily_mission_<Id>.json          a mission without its description caption
//   config/daily_rewards.json ...             the week (daily_reward_days.h)
// The list's own shape (not JSON, not an array, empty) is the content checker's.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace petloom {

// The kinds the game advances, and where:
//   WIN_LEVEL       the run reaches its end (StartEndgame)       daily_rewards_service
//   WIN_TRAINER     the win screen of a battle against a trainer  pokemon_endgame_screen
//   PLAY_TIME       every whole minute played                     daily_rewards_service
//   X3_ATTACK       a triple-damage attack in a battle            pokemon_ingame_screen
//   BUY_MEAT/FISH   a land buy shop gives that food               endgame_shops
//   CHANGE_FISH/PIG an exchange into that food                    endgame_shops
//   UPGRADE_INSTANT an instant nest upgrade is granted            pet_nest_controller
//   WATCH_ADS       a rewarded advert's reward                    ads_controller
//   HAS_PET/PET3    set from the owned pets                       daily_rewards_service
inline constexpr std::string_view kAdvancedMissionKinds[] = {
    "WIN_LEVEL", "WIN_TRAINER", "PLAY_TIME",  "X3_ATTACK",       "BUY_MEAT",  "BUY_FISH",
    "CHANGE_FISH", "CHANGE_PIG", "UPGRADE_INSTANT", "WATCH_ADS", "HAS_PET",   "HAS_PET3"};

// Returns the number of problems added.
int CheckDailyContent(const std::filesystem::path& assets, std::vector<std::string>& out,
                      std::span<const std::string_view> advanced = kAdvancedMissionKinds);

}  // namespace petloom
