#pragma once
// The chest popup's authored values (assets/scenes/ChestRewardPopup.json): how many
// chests it lays out and how many key slots K it has (K is also the number of stored
// keys that opens it). Read once; a missing or bad field keeps the value below with
// one named warning. Out of range: chests 1..kMaxChests, key slots 1..chests.
#include <filesystem>
#include <string>
#include <vector>

namespace petloom {

class GameConfigsSO;

struct ChestSettings {
  static constexpr int kMaxChests = 12;  // what the popup's grid has room for
  int chests = 9;
  int keySlots = 3;
};

inline constexpr const char* kChestSettingsFile = "scenes/ChestRewardPopup.json";

// Reads the file under `assets`; problems go to `problems` as "<file> <pointer>: <rule>"
// (and to the log unless quiet). Values out of range are reported and replaced by the
// defaults, so the result is always usable.
ChestSettings LoadChestSettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                bool quiet = false);
// The shipped settings, read once per process.
const ChestSettings& ShippedChestSettings();

// The content checker's rules for the chests: the settings file, and the attach items a
// chest can hold as its best reward (each needs a look to draw its icon; reward pets
// outside the catalogue are the catalogue rules' error). Appends the problems; returns
// how many there were.
int CheckChestContent(const std::filesystem::path& assets, const GameConfigsSO& cfg, std::vector<std::string>& out);

}  // namespace petloom
