/*
 * Holds at most one ticket each for an interstitial, a rewarded advert and a banner, where 0 means
 * none. Init starts the loads; after a show, the close or failure event clears the ticket, reports
 * to mediationCallback and loads the next advert. Network handlers change nothing themselves: they
 * post to the inbox, so flags and tickets are touched on the main thread.
 */
#include "game/services/mediation_adapter.h"

#include "engine/log/log.h"
#include "game/data/preferences_manager.h"
#include "game/services/on_call_back_listener.h"

namespace petloom {

namespace {
// The network's default placements (names, not unit identifiers).
constexpr std::string_view kInterstitialPlacement = "DefaultInterstitial";
constexpr std::string_view kRewardedPlacement = "DefaultRewardedVideo";
constexpr std::string_view kBannerPlacement = "DefaultBanner";
}  // namespace

MediationAdapter::MediationAdapter(MediationAdapterParts parts)
    : network_(parts.network), inbox_(std::move(parts.inbox)), appkey_(std::move(parts.appkey)) {}

void MediationAdapter::Init() {
  rewardedVideoAvailability = false;
  if (!network_) return;
  // The rewarded load waits for the network's initialisation callback; the interstitial below is
  // requested at once.
  network_->Initialize(appkey_, [post = Poster()] {
    post([](MediationAdapter& a) { a.LoadRewarded(); });
  });
  LoadInterstitial();
  // Bought-off adverts include the banner.
  if (!PreferencesManager::IsAdsRemoved()) ShowBanner();
}

void MediationAdapter::SetAvailability(bool available) {
  // Only changes are reported: two failed loads in a row call the callback at most once.
  if (rewardedVideoAvailability == available) return;
  rewardedVideoAvailability = available;
  Invoke_RewardedVideoAvailabilityCallback();
}

void MediationAdapter::Invoke_RewardedVideoAvailabilityCallback() {
  if (RewardedVideoAvailabilityCallback) RewardedVideoAvailabilityCallback(rewardedVideoAvailability);
}

void MediationAdapter::LoadInterstitial() {
  if (!network_ || interLoading_ || (interstitial_ && network_->IsLoaded(interstitial_))) return;
  interLoading_ = true;
  AdEvents e;
  e.loaded = [post = Poster()](const std::string&) {
    post([](MediationAdapter& a) { a.interLoading_ = false; });
  };
  e.failedToLoad = [post = Poster()](const AdError& err) {
    post([err](MediationAdapter& a) {
      a.interLoading_ = false;
      // No retry here; the next ShowInterstitial call starts a new load.
      a.interstitial_ = 0;
      engine::Log::info("Corvane: " + std::to_string(err.code) + " " + err.message);
    });
  };
  e.failedToShow = [post = Poster()](const AdError&) {
    post([](MediationAdapter& a) {
      a.interstitial_ = 0;
      if (a.mediationCallback) a.mediationCallback->OnInterShowResult(false);
      a.LoadInterstitial();
    });
  };
  e.closed = [post = Poster()](const std::string&) {
    post([](MediationAdapter& a) {
      // Cleared before the callback, so a listener asking for another interstitial there starts a
      // load instead of reusing the finished ticket.
      a.interstitial_ = 0;
      if (a.mediationCallback) a.mediationCallback->OnInterShowResult(true);
      a.LoadInterstitial();
    });
  };
  interstitial_ = network_->Load(AdFormat::Interstitial, kInterstitialPlacement, std::move(e));
  // With no ticket the flag is cleared here; left set, it would make later LoadInterstitial calls
  // return at once.
  if (!interstitial_) interLoading_ = false;
}

void MediationAdapter::LoadRewarded() {
  if (!network_ || rewardLoading_ || (rewarded_ && network_->IsLoaded(rewarded_))) return;
  rewardLoading_ = true;
  AdEvents e;
  e.loaded = [post = Poster()](const std::string&) {
    post([](MediationAdapter& a) {
      a.rewardLoading_ = false;
      a.SetAvailability(true);
    });
  };
  e.failedToLoad = [post = Poster()](const AdError&) {
    post([](MediationAdapter& a) {
      a.rewardLoading_ = false;
      a.rewarded_ = 0;
      a.SetAvailability(false);
    });
  };
  e.earnedReward = [post = Poster()](const std::string&) {
    // The ticket and the showing flag stay until the advert ends. A watched advert thus reports
    // true, then false on close.
    post([](MediationAdapter& a) {
      if (a.mediationCallback) a.mediationCallback->OnRewardShowResult(true);
    });
  };
  // A close reports the end of the advert; after its reward it grants nothing more.
  auto ended = [post = Poster()] {
    post([](MediationAdapter& a) {
      a.rewardShowing_ = false;
      a.rewarded_ = 0;
      if (a.mediationCallback) a.mediationCallback->OnRewardShowResult(false);
      a.LoadRewarded();
    });
  };
  e.closed = [ended](const std::string&) { ended(); };
  e.failedToShow = [ended](const AdError&) { ended(); };
  rewarded_ = network_->Load(AdFormat::Rewarded, kRewardedPlacement, std::move(e));
  if (!rewarded_) rewardLoading_ = false;
}

AdPoster<MediationAdapter> MediationAdapter::Poster() { return AdPoster<MediationAdapter>(inbox_, this); }

bool MediationAdapter::ShowRewardedVideo() {
  if (!network_) return false;
  if (rewardShowing_ || !rewarded_ || !network_->IsLoaded(rewarded_)) {
    // Returns at once if a load is already running, so repeated presses do not stack up requests.
    LoadRewarded();
    return false;
  }
  SetAvailability(false);
  if (!network_->Show(rewarded_)) return false;
  rewardShowing_ = true;
  return true;
}

bool MediationAdapter::ShowInterstitial() {
  if (!network_) return false;
  // True means the advert was started; its outcome comes later through OnInterShowResult.
  if (interstitial_ && network_->IsLoaded(interstitial_) && network_->Show(interstitial_)) return true;
  LoadInterstitial();
  return false;
}

void MediationAdapter::ShowBanner() {
  if (!network_) return;
  // Without this, a second call would overwrite the old ticket and leave that banner with no way
  // to destroy it.
  if (banner_) network_->Destroy(banner_);
  banner_ = network_->Load(AdFormat::Banner, kBannerPlacement, AdEvents{});
}

void MediationAdapter::DestroyBanner() {
  if (network_ && banner_) network_->Destroy(banner_);
  banner_ = 0;
}

void MediationAdapter::onApplicationPause(bool paused) {
  if (network_) network_->SetPaused(paused);
}

void MediationAdapter::onDestroy() {
  // The handlers test this pointer before reporting, so no further results reach the service
  // through it.
  mediationCallback = nullptr;
}

}  // namespace petloom
