#pragma once
// The main HUD's authored numbers (assets/config/main_hud.json): how the money counter
// counts and its coins fly, how the key panel slides and how many key slots it has,
// how the level strip fills and how many nodes it has, and the privacy-policy address.
// Read once; a field that is missing or bad keeps the value below, with one named
// warning. Values that would break the layout are replaced by safe ones:
//   levelNodes < 2 (the strip divides by nodes - 1)  -> 2 nodes
//   keySlots < 1 (nothing to light)                    -> 1 slot
//   a duration or interval not above 0                 -> its default
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json.h"

namespace petloom {

class JsonReport;

struct MainHudSettings {
  // Money counter.
  float timeMove = 0.55f;            // a coin's flight to the counter, seconds
  float timeJump = 0.45f;            // a coin's burst jump, seconds
  float jumpPowerMin = 120.0f;       // bounds of a burst jump's height, canvas units
  float jumpPowerMax = 260.0f;
  float targetUpdateSecond = 1.0f;   // a slow count covers any gap in this time
  float timeUpdateSecond = 0.05f;    // between two steps of a slow count
  // Key panel.
  float appearAndHideDuration = 0.35f;
  float showDuration = 2.0f;
  int keySlots = 3;
  // Level strip.
  float delayProgressUpdateTime = 0.6f;
  float updateProgressDuration = 0.5f;
  int levelNodes = 5;
  // Opened in the system browser by the privacy button.
  std::string privacyUrl = "https://petloom.game/privacy";

  static constexpr int kMaxKeySlots = 9;
  static constexpr int kMaxLevelNodes = 9;
};

inline constexpr const char* kMainHudSettingsFile = "config/main_hud.json";

// Reads parsed settings; every problem goes to the report.
MainHudSettings ReadMainHudSettings(const engine::Json& json, JsonReport& report);
// Reads the file under `assets`; problems as "<file> <pointer>: <rule>" (logged unless
// quiet). A missing or unreadable file gives the defaults, reported too.
MainHudSettings LoadMainHudSettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                    bool quiet = false);
// The shipped settings, read once per process.
const MainHudSettings& ShippedMainHudSettings();
// Loads the shipped file under `assets` for the content check; returns the number of
// problems added to `out`.
int CheckMainHudContent(const std::filesystem::path& assets, std::vector<std::string>& out);

}  // namespace petloom
