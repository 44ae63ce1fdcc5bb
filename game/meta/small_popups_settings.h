#pragma once
// The rate popup's authored values (assets/config/small_popups.json): how many stars
// it shows and the store page rating opens without the in-app review (the switch
// between the two is the remote one, game/meta/review_switch.h). Read once; a
// field that is missing or bad keeps the value below, with one named warning.
//   rateStars < 1            -> 1 star
//   rateStars > kMaxRateStars -> the first six stars (the popup's first rating index
//                               of 5 must be at least the top star's index)
//   storePageUrl not http(s) -> the default address
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json.h"

namespace petloom {

class JsonReport;

struct SmallPopupsSettings {
  static constexpr int kMaxRateStars = 6;

  int rateStars = 5;
  std::string storePageUrl = "https://store.petloom.game/app/game.corvane.petloom";
};

inline constexpr const char* kSmallPopupsSettingsFile = "config/small_popups.json";

SmallPopupsSettings ReadSmallPopupsSettings(const engine::Json& json, JsonReport& report);
// Reads the file under `assets`; problems as "<file> <pointer>: <rule>" (logged unless quiet).
SmallPopupsSettings LoadSmallPopupsSettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                            bool quiet = false);
// The shipped settings, read once per process.
const SmallPopupsSettings& ShippedSmallPopupsSettings();
// For the content check: the number of problems added to `out`.
int CheckSmallPopupsContent(const std::filesystem::path& assets, std::vector<std::string>& out);

}  // namespace petloom
