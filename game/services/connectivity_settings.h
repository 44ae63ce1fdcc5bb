#pragma once
// The connectivity probe's authored address (assets/config/connectivity.json): a public
// web address that answers 200 to a HEAD request. Read once; a missing file or a field
// that is missing or not an http(s) address keeps the value below, with one named warning.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json.h"

namespace petloom {

class JsonReport;

struct ConnectivitySettings {
  std::string probeUrl = "https://www.debian.org/";
};

inline constexpr const char* kConnectivitySettingsFile = "config/connectivity.json";

ConnectivitySettings ReadConnectivitySettings(const engine::Json& json, JsonReport& report);
// Reads the file under `assets`; problems as "<file> <pointer>: <rule>" (logged unless quiet).
ConnectivitySettings LoadConnectivitySettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                              bool quiet = false);
// The shipped settings, read once per process.
const ConnectivitySettings& ShippedConnectivitySettings();
// For the content check: the number of problems added to `out`.
int CheckConnectivityContent(const std::filesystem::path& assets, std::vector<std::string>& out);

}  // namespace petloom
