/*
 * Loads the advert settings only for the problems found on the way, appends those to the caller's
 * list and returns their number.
 */
#include "game/services/ads_content_check.h"

#include "game/data/json_fields.h"
#include "game/services/ads_settings.h"

namespace petloom {

int CheckAdsContent(const std::filesystem::path& assets, std::vector<std::string>& out) {
  JsonReport report(AdsSettings::kFile, true);
  AdsSettings::Load(assets, report);
  for (const auto& m : report.messages()) out.push_back(m);
  return static_cast<int>(report.messages().size());
}

}  // namespace petloom
