/*
 * Reads the probe's address and returns settings even when reading fails, with the problems
 * reported as text beside them. LoadConnectivitySettings opens the file and hands its root to
 * ReadConnectivitySettings. The shipped settings and the content check both go through it, so they
 * judge a file by the same rules.
 */
#include "game/services/connectivity_settings.h"

#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"

namespace petloom {

ConnectivitySettings ReadConnectivitySettings(const engine::Json& j, JsonReport& r) {
  ConnectivitySettings s;
  if (!j.is_object()) {
    r.problem("", "not a JSON object; using the built-in probe address");
    return s;
  }
  // The file's text goes into a copy, so a refused address leaves the built-in one in s.probeUrl.
  std::string url = s.probeUrl;
  if (ReadString(j, "probeUrl", url, r, "")) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
      r.problem("/probeUrl", "must be a web address (http:// or https://); using " + s.probeUrl);
    else
      s.probeUrl = url;
  }
  return s;
}

ConnectivitySettings LoadConnectivitySettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                              bool quiet) {
  JsonReport r(kConnectivitySettingsFile, quiet);
  auto root = engine::readJsonFile(assets / kConnectivitySettingsFile);
  ConnectivitySettings s;
  if (!root) r.problem("", "missing or not valid JSON; using the built-in probe address");
  else s = ReadConnectivitySettings(*root, r);
  problems.insert(problems.end(), r.messages().begin(), r.messages().end());
  return s;
}

const ConnectivitySettings& ShippedConnectivitySettings() {
  static const ConnectivitySettings s = [] {
    std::vector<std::string> problems;
    return LoadConnectivitySettings(assetsDir(), problems);
  }();
  return s;
}

int CheckConnectivityContent(const std::filesystem::path& assets, std::vector<std::string>& out) {
  std::vector<std::string> problems;
  LoadConnectivitySettings(assets, problems, true);
  out.insert(out.end(), problems.begin(), problems.end());
  return static_cast<int>(problems.size());
}

}  // namespace petloom
