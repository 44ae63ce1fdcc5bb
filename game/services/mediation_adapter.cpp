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
    : _network(parts.network), _inbox(std::move(parts.inbox)), _appkey(std::move(parts.appkey)) {}

void MediationAdapter::Init() {
  rewardedVideoAvailability = false;
  if (!_network) return;
  _network->Initialize(_appkey, [post = Poster()] {
    post([](MediationAdapter& a) { a.LoadRewarded(); });
  });
  LoadInterstitial();
  // Bought-off adverts include the banner.
  if (!PreferencesManager::IsAdsRemoved()) ShowBanner();
}

void MediationAdapter::SetAvailability(bool available) {
  if (rewardedVideoAvailability == available) return;
  rewardedVideoAvailability = available;
  Invoke_RewardedVideoAvailabilityCallback();
}

void MediationAdapter::Invoke_RewardedVideoAvailabilityCallback() {
  if (RewardedVideoAvailabilityCallback) RewardedVideoAvailabilityCallback(rewardedVideoAvailability);
}

void MediationAdapter::LoadInterstitial() {
  if (!_network || _interLoading || (_interstitial && _network->IsLoaded(_interstitial))) return;
  _interLoading = true;
  AdEvents e;
  e.loaded = [post = Poster()](const std::string&) {
    post([](MediationAdapter& a) { a._interLoading = false; });
  };
  e.failedToLoad = [post = Poster()](const AdError& err) {
    post([err](MediationAdapter& a) {
      a._interLoading = false;
      a._interstitial = 0;
      engine::Log::info("Corvane: " + std::to_string(err.code) + " " + err.message);
    });
  };
  e.failedToShow = [post = Poster()](const AdError&) {
    post([](MediationAdapter& a) {
      a._interstitial = 0;
      if (a.mediationCallback) a.mediationCallback->OnInterShowResult(false);
      a.LoadInterstitial();
    });
  };
  e.closed = [post = Poster()](const std::string&) {
    post([](MediationAdapter& a) {
      a._interstitial = 0;
      if (a.mediationCallback) a.mediationCallback->OnInterShowResult(true);
      a.LoadInterstitial();
    });
  };
  _interstitial = _network->Load(AdFormat::Interstitial, kInterstitialPlacement, std::move(e));
  if (!_interstitial) _interLoading = false;
}

void MediationAdapter::LoadRewarded() {
  if (!_network || _rewardLoading || (_rewarded && _network->IsLoaded(_rewarded))) return;
  _rewardLoading = true;
  AdEvents e;
  e.loaded = [post = Poster()](const std::string&) {
    post([](MediationAdapter& a) {
      a._rewardLoading = false;
      a.SetAvailability(true);
    });
  };
  e.failedToLoad = [post = Poster()](const AdError&) {
    post([](MediationAdapter& a) {
      a._rewardLoading = false;
      a._rewarded = 0;
      a.SetAvailability(false);
    });
  };
  e.earnedReward = [post = Poster()](const std::string&) {
    post([](MediationAdapter& a) {
      if (a.mediationCallback) a.mediationCallback->OnRewardShowResult(true);
    });
  };
  // A close reports the end of the advert; after its reward it grants nothing more.
  auto ended = [post = Poster()] {
    post([](MediationAdapter& a) {
      a._rewardShowing = false;
      a._rewarded = 0;
      if (a.mediationCallback) a.mediationCallback->OnRewardShowResult(false);
      a.LoadRewarded();
    });
  };
  e.closed = [ended](const std::string&) { ended(); };
  e.failedToShow = [ended](const AdError&) { ended(); };
  _rewarded = _network->Load(AdFormat::Rewarded, kRewardedPlacement, std::move(e));
  if (!_rewarded) _rewardLoading = false;
}

AdPoster<MediationAdapter> MediationAdapter::Poster() { return AdPoster<MediationAdapter>(_inbox, this); }

bool MediationAdapter::ShowRewardedVideo() {
  if (!_network) return false;
  if (_rewardShowing || !_rewarded || !_network->IsLoaded(_rewarded)) {
    LoadRewarded();
    return false;
  }
  SetAvailability(false);
  if (!_network->Show(_rewarded)) return false;
  _rewardShowing = true;
  return true;
}

bool MediationAdapter::ShowInterstitial() {
  if (!_network) return false;
  if (_interstitial && _network->IsLoaded(_interstitial) && _network->Show(_interstitial)) return true;
  LoadInterstitial();
  return false;
}

void MediationAdapter::ShowBanner() {
  if (!_network) return;
  if (_banner) _network->Destroy(_banner);
  _banner = _network->Load(AdFormat::Banner, kBannerPlacement, AdEvents{});
}

void MediationAdapter::DestroyBanner() {
  if (_network && _banner) _network->Destroy(_banner);
  _banner = 0;
}

void MediationAdapter::onApplicationPause(bool paused) {
  if (_network) _network->SetPaused(paused);
}

void MediationAdapter::onDestroy() {
  mediationCallback = nullptr;
}

}  // namespace petloom
