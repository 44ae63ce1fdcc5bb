#pragma once
// The content checker's rules for the advert settings (<assets>/config/ads.json): each
// problem is one error "config/ads.json <json-pointer>: <rule>", naming the field and
// never its value.
#include <filesystem>
#include <string>
#include <vector>

namespace petloom {

// Appends the problems; returns how many there were.
int CheckAdsContent(const std::filesystem::path& assets, std::vector<std::string>& out);

}  // namespace petloom
