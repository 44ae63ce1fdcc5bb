#pragma once
// The advert settings, read from <assets>/config/ads.json: which network the service
// drives, the interstitial cooldown, the unit identifiers per placement (first tier to
// last), the network keys, and the local advert network's behaviour (fill rate, load
// delay, failures, how long its cards run). Keys and identifiers are never logged:
// problems name the field, not its value.
//
// Any problem leaves `usable` false, and the service then runs with no adverts at all.
// The debug switches (testAds, dontShowForTest and the test identifiers) exist only in
// debug builds; a release build ignores the "debug" block.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json.h"

namespace petloom {

class JsonReport;

enum class AdsType { TieredNetwork = 0, SpareNetwork = 1, MediatedNetwork = 2 };
std::string_view AdsTypeName(AdsType type);

struct LocalAdNetworkSettings {
  float fillRate = 1.0f;            // chance that a load is filled
  float loadDelayMin = 0.5f;        // seconds of real time until a load answers
  float loadDelayMax = 1.5f;
  float initSeconds = 0.2f;         // until Initialize() completes
  float showFailureRate = 0.0f;     // chance that showing a loaded advert fails
  std::vector<std::string> failingUnitIds;  // loads of these identifiers always fail
  float rewardedSeconds = 5.0f;     // the rewarded countdown
  float interstitialSeconds = 5.0f; // an interstitial ends by itself after this
  float interstitialClosableAfter = 1.5f;
  float appOpenSeconds = 4.0f;
  float appOpenClosableAfter = 1.0f;
};

struct SpareNetworkKeys {
  std::string SdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string BannerAdUnitId;
};

struct AdsSettings {
  static constexpr const char* kFile = "config/ads.json";

  bool usable = false;
  AdsType adsType = AdsType::TieredNetwork;
  float TimeShowInter = 30.0f;
  std::vector<std::string> bannerIDs, interstitialIDs, rewardIDs, openAdIDs;
  std::string nativeAdID;  // read by no behaviour
  std::string mediationAppKey;
  SpareNetworkKeys spare;
  LocalAdNetworkSettings network;
#ifndef NDEBUG
  bool testAds = false;
  bool dontShowForTest = false;
  std::string testBannerID, testInterstitialID, testRewardID, testOpenAdID;
#endif

  // Reads the settings from a parsed file; every problem goes to `report`. `usable`
  // is true only when there was none.
  static AdsSettings FromJson(const engine::Json& root, JsonReport& report);
  // <assets>/config/ads.json. A missing or malformed file is reported as well.
  static AdsSettings Load(const std::filesystem::path& assets, JsonReport& report);
  // The shipped file, with a warning per problem and one line saying adverts are off.
  static AdsSettings LoadShipped();
};

}  // namespace petloom
