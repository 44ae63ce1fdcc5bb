#pragma once
// The content rules of the land's settings: an island with the finish area (else a
// level never ends), a popup for every shop placed, a wheel with entries whose bands
// run from the swing's start to its end without gaps, positive durations and steps,
// and a camera for the stick. Each problem as "<file> <json-pointer>: <rule>";
// returns the number of errors.
#include <filesystem>
#include <string>
#include <vector>

#include "game/endgame/land_settings.h"

namespace petloom {

int CheckLandSettings(const LandSettings& settings, std::vector<std::string>& out);
// Loads assets/scenes/EndgameLand.json under `assets` and checks it.
int CheckLandContent(const std::filesystem::path& assets, std::vector<std::string>& out);

}  // namespace petloom
