#pragma once
// The one advert service of the process. Other code reaches it only through
// AdsControllerExtension. It drives one network (a setting): TieredNetwork loads each
// placement through a list of unit identifiers in tiers and also serves the app-open
// advert; MediatedNetwork goes through its MediationAdapter; SpareNetwork has settings
// but no network, so nothing is ever shown.
//
// Pacing:
//   - the interstitial cooldown counts down in scaled time; it restarts when an
//     interstitial closes and when a rewarded advert rewards; it is 0 at start;
//   - with adverts removed (the player bought it) there is no banner, interstitial or
//     app-open advert; rewarded adverts stay;
//   - while one full-screen advert is on screen no other is started.
// Continuations and rewards:
//   - ShowInter runs its continuation exactly once: after the interstitial closes or
//     fails to show, or at once whenever none is actually shown;
//   - ShowReward's reward is bound to the one advert shown for it, taken when that
//     advert reports the reward (a second report grants nothing) and dropped when the
//     advert closes without it or the owner object is gone.
// Threads: network events only post to the MainThreadDispatcher; every state change
// of the service happens on the main thread.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "game/services/ad_network.h"
#include "game/services/ads_settings.h"
#include "game/services/main_thread_dispatcher.h"
#include "game/services/on_call_back_listener.h"

namespace petloom {

class MediationAdapter;
class SpareNetworkSettings;

struct AdsControllerParts {
  AdsSettings settings;                 // not usable: no adverts at all
  AdNetwork* network = nullptr;         // none: no adverts at all
  MediationAdapter* mediationAdapter = nullptr;
  SpareNetworkSettings* spareNetworkSettings = nullptr;
  MainThreadDispatcher* dispatcher = nullptr;
};

class AdsController : public engine::Component, public OnCallBackListener {
 public:
  explicit AdsController(AdsControllerParts parts);

  // The live controller, or none.
  static AdsController* instance() { return _instance; }

  bool ShowReward(std::function<void()> reward, engine::Ref<engine::GameObject> owner = {});
  bool ShowInter(std::function<void()> continuation);
  void RequestBanner();
  void HideBanner();

  // From the network wrappers, on any thread.
  void OnInterShowResult(bool complete) override;
  void OnRewardShowResult(bool complete) override;

  void awake() override;
  void update() override;
  void onDestroy() override;

  AdsType adsType() const { return settings_.adsType; }
  // Seconds left of the interstitial cooldown.
  float timeShowInterValue() const { return timeShowInterValue_; }
  int inter_tier() const { return _inter_tier; }
  int reward_tier() const { return _reward_tier; }
  int banner_tier() const { return _banner_tier; }
  // An interstitial or rewarded advert of this service is on screen.
  bool FullScreenShowing() const { return showing_ != Showing::None; }
  bool InterstitialLoaded() const;
  bool RewardedLoaded() const;

 private:
  enum class Showing : std::uint8_t { None, Interstitial, Rewarded };
  // A placement of TieredNetwork: the current advert and its tier.
  struct Slot {
    AdTicket ticket = 0;
    std::uint64_t request = 0;  // names this load in its events
    bool loading = false;
  };
  struct PendingReward {
    std::uint64_t show = 0;  // the request of the advert shown for it
    std::function<void()> reward;
    engine::Ref<engine::GameObject> owner;
    bool owned = false;  // an owner was given: a gone owner drops the reward
  };
  struct PendingContinuation {
    std::uint64_t show = 0;
    std::function<void()> continuation;
  };

  bool NoAdverts() const;
  bool InterstitialsPaused() const;
  void InitAds();
  void Post(std::function<void(AdsController&)> action);
  void RequestInterstitial();
  void RequestRewarded();
  void LoadBanner();
  const std::string& UnitId(const std::vector<std::string>& ids, int tier, AdFormat format) const;
  void Loaded(int& tier);
  void FailedToLoad(int& tier, size_t count);

  // Main-thread handlers of the network's events.
  void InterClosed(std::uint64_t request, std::string_view info);
  void InterFailedToShow(std::uint64_t request);
  void RewardEarned(std::uint64_t request);
  void RewardClosed(std::uint64_t request);
  void RewardFailedToShow(std::uint64_t request, std::string_view message);
  void FullScreenEnded();
  void RunContinuation();
  void GrantReward();

  static inline AdsController* _instance = nullptr;
  AdsSettings settings_;
  AdNetwork* network_ = nullptr;
  MediationAdapter* mediationAdapter_ = nullptr;
  SpareNetworkSettings* spareNetworkSettings_ = nullptr;
  MainThreadDispatcher::Inbox inbox_;

  float timeShowInterValue_ = 0.0f;
  int _inter_tier = 0, _reward_tier = 0, _banner_tier = 0;
  Slot interstitial_, rewardedAd, bannerView;
  bool bannerWanted_ = false;
  bool networkReady_ = false;
  std::uint64_t requests_ = 0;
  Showing showing_ = Showing::None;
  PendingReward rewardCallback;
  PendingContinuation interCallback;
};

}  // namespace petloom
