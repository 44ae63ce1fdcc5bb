/*
 * Turns the popup config file into a settings struct that can be used whatever the file holds.
 * Each load starts from the struct's defaults and overwrites a field when its value passes, while
 * the problems gather in a JsonReport and are copied to the caller's list.
 */
#include "game/meta/small_popups_settings.h"

#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"

namespace petloom {

SmallPopupsSettings ReadSmallPopupsSettings(const engine::Json& j, JsonReport& r) {
  SmallPopupsSettings s;
  if (!j.is_object()) {
    r.problem("", "not a JSON object; using the built-in popups");
    return s;
  }
  // Read into a copy, so a missing or mistyped field leaves the default in place.
  int stars = s.rateStars;
  if (ReadInt(j, "rateStars", stars, r, "")) {
    if (stars < 1) {
      r.problem("/rateStars", "must be at least 1; using 1");
      s.rateStars = 1;
    } else if (stars > SmallPopupsSettings::kMaxRateStars) {
      r.problem("/rateStars", "rate star list longer than six (" + std::to_string(stars) +
                                  "); only the first six are used");
      s.rateStars = SmallPopupsSettings::kMaxRateStars;
    } else {
      s.rateStars = stars;
    }
  }
  std::string url = s.storePageUrl;
  if (ReadString(j, "storePageUrl", url, r, "")) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
      r.problem("/storePageUrl", "must be a web address (http:// or https://); using " + s.storePageUrl);
    else
      s.storePageUrl = url;
  }
  return s;
}

SmallPopupsSettings LoadSmallPopupsSettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                            bool quiet) {
  JsonReport r(kSmallPopupsSettingsFile, quiet);
  auto root = engine::readJsonFile(assets / kSmallPopupsSettingsFile);
  SmallPopupsSettings s;
  if (!root) r.problem("", "missing or not valid JSON; using the built-in popups");
  else s = ReadSmallPopupsSettings(*root, r);
  problems.insert(problems.end(), r.messages().begin(), r.messages().end());
  return s;
}

// The load runs at the first call, so a later edit of the file shows after a restart.
const SmallPopupsSettings& ShippedSmallPopupsSettings() {
  static const SmallPopupsSettings s = [] {
    std::vector<std::string> problems;
    return LoadSmallPopupsSettings(assetsDir(), problems);
  }();
  return s;
}

// Returns this load's count, not the size of `out`, which may already hold other entries.
int CheckSmallPopupsContent(const std::filesystem::path& assets, std::vector<std::string>& out) {
  std::vector<std::string> problems;
  LoadSmallPopupsSettings(assets, problems, true);
  out.insert(out.end(), problems.begin(), problems.end());
  return static_cast<int>(problems.size());
}

}  // namespace petloom
