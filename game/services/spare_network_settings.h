#pragma once
// The settings of SpareNetwork, which has no network behind it: its key and unit
// identifiers (settings, never logged), the listener the service sets, a debug switch
// and the state a wrapper would keep. It has no behaviour of its own.
#include <string>

#include "engine/scene/component.h"
#include "game/services/ads_settings.h"

namespace petloom {

class OnCallBackListener;

class SpareNetworkSettings : public engine::Component {
 public:
  explicit SpareNetworkSettings(SpareNetworkKeys keys = {})
      : SdkKey(std::move(keys.SdkKey)),
        InterstitialAdUnitId(std::move(keys.InterstitialAdUnitId)),
        RewardedAdUnitId(std::move(keys.RewardedAdUnitId)),
        BannerAdUnitId(std::move(keys.BannerAdUnitId)) {}

  std::string SdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string BannerAdUnitId;
  OnCallBackListener* spareCallback = nullptr;
  bool isDebug = false;
  bool isInterstitialLoaded = false;
  bool isRewardedLoaded = false;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
};

}  // namespace petloom
