#pragma once
// The wrapper of MediatedNetwork: one application key, one interstitial kept loaded,
// rewarded availability reported as it changes, a banner at the bottom. Network
// events are posted to the main-thread inbox; the results go to `mediationCallback`
// (the advert service) from the main thread.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "game/services/ad_network.h"
#include "game/services/ad_poster.h"
#include "game/services/main_thread_dispatcher.h"

namespace petloom {

class OnCallBackListener;

struct MediationAdapterParts {
  AdNetwork* network = nullptr;
  MainThreadDispatcher::Inbox inbox;
  std::string appkey;  // a setting; never logged
};

class MediationAdapter : public engine::Component {
 public:
  explicit MediationAdapter(MediationAdapterParts parts);

  std::function<void(bool)> RewardedVideoAvailabilityCallback;
  bool rewardedVideoAvailability = false;
  OnCallBackListener* mediationCallback = nullptr;

  void Init();
  // Shows the rewarded advert if one is available.
  bool ShowRewardedVideo();
  // Shows the interstitial if it is ready; otherwise starts loading one and returns false.
  bool ShowInterstitial();
  void ShowBanner();
  void DestroyBanner();
  void Invoke_RewardedVideoAvailabilityCallback();

  void onApplicationPause(bool paused) override;
  void onDestroy() override;

 private:
  void LoadInterstitial();
  void LoadRewarded();
  AdPoster<MediationAdapter> Poster();
  void SetAvailability(bool available);

  AdNetwork* network_ = nullptr;
  MainThreadDispatcher::Inbox inbox_;
  std::string appkey_;
  AdTicket interstitial_ = 0, rewarded_ = 0, banner_ = 0;
  bool interLoading_ = false, rewardLoading_ = false;
  bool rewardShowing_ = false;
};

}  // namespace petloom
