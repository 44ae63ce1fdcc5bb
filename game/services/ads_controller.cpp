#include "game/services/ads_controller.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/time/time.h"
#include "game/data/preferences_manager.h"
#include "game/services/ad_poster.h"
#include "game/services/app_open_ad_manager.h"
#include "game/services/mediation_adapter.h"
#include "game/services/spare_network_settings.h"

namespace petloom {

namespace {
// One trace line per advert shown, rewarded or ended, so runs can be checked for them.
void traceAdvert(const char* placement, const char* event) {
  if (!engine::Trace::enabled()) return;
  nlohmann::ordered_json j;
  j["placement"] = placement;
  j["event"] = event;
  engine::Trace::write("ads", j);
}

bool applicationPaused() {
  engine::Engine* e = engine::Engine::current();
  return e && e->paused();
}
}  // namespace

AdsController::AdsController(AdsControllerParts parts)
    : _settings(std::move(parts.settings)),
      _network(parts.network),
      _mediationAdapter(parts.mediationAdapter),
      _spareNetworkSettings(parts.spareNetworkSettings),
      _inbox(parts.dispatcher ? parts.dispatcher->inbox() : MainThreadDispatcher::Inbox{}) {}

void AdsController::awake() {
  if (_instance && _instance != this) {
    engine::Log::warn("Ads: a second AdsController was created; it removes itself");
    gameObject().world().destroy(gameObject());
    return;
  }
  _instance = this;
  if (!gameObject().parent()) gameObject().world().dontDestroyOnLoad(gameObject());
  InitAds();
}

void AdsController::onDestroy() {
  if (_instance != this) return;
  _instance = nullptr;
  // The app-open manager outlives us; it must not keep our network.
  if (_settings.adsType == AdsType::TieredNetwork && _network) AppOpenAdManager::Instance().Configure({});
}

void AdsController::update() {
  _timeShowInterValue = std::max(0.0f, _timeShowInterValue - engine::Time::deltaTime());
}

bool AdsController::NoAdverts() const {
  if (!_settings.usable || !_inbox) return true;
  switch (_settings.adsType) {
    case AdsType::TieredNetwork: return _network == nullptr;
    case AdsType::MediatedNetwork: return _mediationAdapter == nullptr;
    case AdsType::SpareNetwork: return true;
  }
  return true;
}

bool AdsController::InterstitialsPaused() const {
#ifndef NDEBUG
  if (_settings.dontShowForTest) return true;
#endif
  return PreferencesManager::IsAdsRemoved() || _timeShowInterValue > 0.0f;
}

void AdsController::Post(std::function<void(AdsController&)> action) { AdPoster<AdsController>(_inbox, this)(std::move(action)); }

void AdsController::InitAds() {
  engine::Log::info("CORVANE: ie_InitalAds");
  engine::Log::info("CORVANE: wait for the analytics service");
  if (!_settings.usable || !_inbox) return;
  switch (_settings.adsType) {
    case AdsType::MediatedNetwork:
      if (!_mediationAdapter) return;
      _mediationAdapter->mediationCallback = this;
      engine::Log::info("CORVANE: Init " + std::string(AdsTypeName(_settings.adsType)));
      _mediationAdapter->Init();
      return;
    case AdsType::SpareNetwork:
      engine::Log::info("CORVANE: Init " + std::string(AdsTypeName(_settings.adsType)));
      if (_spareNetworkSettings) _spareNetworkSettings->spareCallback = this;
      return;
    case AdsType::TieredNetwork: {
      if (!_network) return;
      AppOpenAdParts open;
      open.network = _network;
      open.inbox = _inbox;
      open.openAdIDs = _settings.openAdIDs;
#ifndef NDEBUG
      if (_settings.testAds) open.testOpenAdID = _settings.testOpenAdID;
#endif
      AppOpenAdManager::Instance().Configure(std::move(open));
      AdPoster<AdsController> post(_inbox, this);
      _network->Initialize({}, [post] {
        post([](AdsController& c) {
          c._networkReady = true;
          AppOpenAdManager::Instance().LoadAd();
          c.RequestInterstitial();
          c.RequestRewarded();
          if (c._bannerWanted) c.LoadBanner();
        });
      });
      return;
    }
  }
}

const std::string& AdsController::UnitId(const std::vector<std::string>& ids, int tier, AdFormat format) const {
#ifndef NDEBUG
  if (_settings.testAds) {
    switch (format) {
      case AdFormat::Interstitial: return _settings.testInterstitialID;
      case AdFormat::Rewarded: return _settings.testRewardID;
      case AdFormat::Banner: return _settings.testBannerID;
      case AdFormat::AppOpen: return _settings.testOpenAdID;
    }
  }
#endif
  static const std::string kNone;
  if (ids.empty()) return kNone;
  return ids[std::min<size_t>(static_cast<size_t>(std::max(tier, 0)), ids.size() - 1)];
}

void AdsController::Loaded(int& tier) { tier = 0; }

void AdsController::FailedToLoad(int& tier, size_t count) {
  tier = count == 0 ? 0 : (tier + 1) % static_cast<int>(count);
}

bool AdsController::InterstitialLoaded() const {
  return _network && _interstitial.ticket && !_interstitial.loading && _network->IsLoaded(_interstitial.ticket);
}

bool AdsController::RewardedLoaded() const {
  return _network && _rewardedAd.ticket && !_rewardedAd.loading && _network->IsLoaded(_rewardedAd.ticket);
}

// ---- Interstitial -------------------------------------------------------------

void AdsController::RequestInterstitial() {
  if (!_networkReady || !_network || _interstitial.loading || InterstitialLoaded()) return;
  if (_interstitial.ticket) _network->Destroy(_interstitial.ticket);
  const std::uint64_t request = ++_requests;
  _interstitial = Slot{0, request, true};
  AdPoster<AdsController> post(_inbox, this);
  AdEvents e;
  e.loaded = [post, request](const std::string& info) {
    post([request, info](AdsController& c) {
      if (c._interstitial.request != request) return;
      c._interstitial.loading = false;
      c.Loaded(c._inter_tier);
      engine::Log::info("Corvane: HandleOnAdLoaded: " + info);
    });
  };
  e.failedToLoad = [post, request](const AdError& err) {
    post([request, err](AdsController& c) {
      if (c._interstitial.request != request) return;
      c._interstitial = Slot{};
      c.FailedToLoad(c._inter_tier, c._settings.interstitialIDs.size());
      engine::Log::info("Corvane: HandleOnAdFailedToLoad: " + err.message);
    });
  };
  e.opened = [post](const std::string& info) {
    post([info](AdsController&) { engine::Log::info("Corvane: HandleOnAdOpened: " + info); });
  };
  e.closed = [post, request](const std::string& info) {
    post([request, info](AdsController& c) { c.InterClosed(request, info); });
  };
  e.failedToShow = [post, request](const AdError& err) {
    post([request, err](AdsController& c) { c.InterFailedToShow(request, err); });
  };
  const AdTicket ticket =
      _network->Load(AdFormat::Interstitial, UnitId(_settings.interstitialIDs, _inter_tier, AdFormat::Interstitial), std::move(e));
  if (_interstitial.request == request) _interstitial.ticket = ticket;
  if (!ticket) _interstitial = Slot{};
}

bool AdsController::ShowInter(std::function<void()> continuation) {
  auto atOnce = [&] {
    if (continuation) continuation();
    return false;
  };
  if (InterstitialsPaused() || NoAdverts() || _showing != Showing::None) return atOnce();
  if (_settings.adsType == AdsType::MediatedNetwork) {
    _interCallback = PendingContinuation{++_requests, std::move(continuation)};
    _showing = Showing::Interstitial;
    if (_mediationAdapter->ShowInterstitial()) {
      AppOpenAdManager::OpenAdsFlag = 1;
      traceAdvert("interstitial", "shown");
      return true;
    }
    _showing = Showing::None;
    RunContinuation();
    return false;
  }
  if (!InterstitialLoaded()) {
    atOnce();
    RequestInterstitial();
    return false;
  }
  _interCallback = PendingContinuation{_interstitial.request, std::move(continuation)};
  _showing = Showing::Interstitial;
  AppOpenAdManager::OpenAdsFlag = 1;
  if (!_network->Show(_interstitial.ticket)) {
    _showing = Showing::None;
    _interstitial = Slot{};
    RunContinuation();
    RequestInterstitial();
    return false;
  }
  traceAdvert("interstitial", "shown");
  return true;
}

void AdsController::InterClosed(std::uint64_t request, const std::string& info) {
  if (_interCallback.show != request && _interstitial.request != request) return;
  _timeShowInterValue = _settings.TimeShowInter;
  if (_interstitial.request == request) _interstitial = Slot{};
  RequestInterstitial();
  engine::Log::info("Corvane: HandleOnAdClosed: " + info);
  FullScreenEnded();
  if (_interCallback.show == request) RunContinuation();
}

void AdsController::InterFailedToShow(std::uint64_t request, const AdError&) {
  if (_interstitial.request == request) _interstitial = Slot{};
  RequestInterstitial();
  if (_interCallback.show != request) return;
  FullScreenEnded();
  RunContinuation();
}

void AdsController::RunContinuation() {
  std::function<void()> run = std::move(_interCallback.continuation);
  _interCallback = PendingContinuation{};
  if (run) run();
}

// ---- Rewarded -----------------------------------------------------------------

void AdsController::RequestRewarded() {
  if (!_networkReady || !_network || _rewardedAd.loading || RewardedLoaded()) return;
  if (_rewardedAd.ticket) _network->Destroy(_rewardedAd.ticket);
  const std::uint64_t request = ++_requests;
  _rewardedAd = Slot{0, request, true};
  AdPoster<AdsController> post(_inbox, this);
  AdEvents e;
  e.loaded = [post, request](const std::string& info) {
    post([request, info](AdsController& c) {
      if (c._rewardedAd.request != request) return;
      c._rewardedAd.loading = false;
      c.Loaded(c._reward_tier);
      engine::Log::info("Corvane: HandleRewardedAdLoaded: " + info);
    });
  };
  e.failedToLoad = [post, request](const AdError& err) {
    post([request, err](AdsController& c) {
      if (c._rewardedAd.request != request) return;
      c._rewardedAd = Slot{};
      c.FailedToLoad(c._reward_tier, c._settings.rewardIDs.size());
      engine::Log::info("Corvane: HandleRewardedAdFailedToLoad: " + err.message);
    });
  };
  e.opened = [post](const std::string&) {
    post([](AdsController&) { engine::Log::info("Corvane: HandleRewardedAdOpening: "); });
  };
  e.earnedReward = [post, request](const std::string& info) {
    post([request, info](AdsController& c) { c.RewardEarned(request, info); });
  };
  e.closed = [post, request](const std::string& info) {
    post([request, info](AdsController& c) { c.RewardClosed(request, info); });
  };
  e.failedToShow = [post, request](const AdError& err) {
    post([request, err](AdsController& c) { c.RewardFailedToShow(request, err); });
  };
  const AdTicket ticket =
      _network->Load(AdFormat::Rewarded, UnitId(_settings.rewardIDs, _reward_tier, AdFormat::Rewarded), std::move(e));
  if (_rewardedAd.request == request) _rewardedAd.ticket = ticket;
  if (!ticket) _rewardedAd = Slot{};
}

bool AdsController::ShowReward(std::function<void()> reward, engine::Ref<engine::GameObject> owner) {
  const bool owned = owner.get() != nullptr;
#ifndef NDEBUG
  if (_settings.dontShowForTest) {
    if (reward && (!owned || owner)) reward();
    return true;
  }
#endif
  if (NoAdverts() || _showing != Showing::None) return false;
  if (_settings.adsType == AdsType::MediatedNetwork) {
    if (!_mediationAdapter->ShowRewardedVideo()) return false;
    _rewardCallback = PendingReward{++_requests, std::move(reward), owner, owned};
    _showing = Showing::Rewarded;
    AppOpenAdManager::OpenAdsFlag = 1;
    traceAdvert("rewarded", "shown");
    return true;
  }
  if (!RewardedLoaded()) {
    RequestRewarded();
    return false;
  }
  _rewardCallback = PendingReward{_rewardedAd.request, std::move(reward), owner, owned};
  _showing = Showing::Rewarded;
  AppOpenAdManager::OpenAdsFlag = 1;
  if (!_network->Show(_rewardedAd.ticket)) {
    _showing = Showing::None;
    _rewardCallback = PendingReward{};
    _rewardedAd = Slot{};
    RequestRewarded();
    return false;
  }
  traceAdvert("rewarded", "shown");
  return true;
}

void AdsController::RewardEarned(std::uint64_t request, const std::string&) {
  if (_rewardCallback.show != request) return;
  engine::Log::info("Corvane: HandleUserEarnedReward: ");
  _timeShowInterValue = _settings.TimeShowInter;
  GrantReward();
}

void AdsController::GrantReward() {
  PendingReward pending = std::move(_rewardCallback);
  _rewardCallback = PendingReward{};
  if (!pending.reward) return;
  if (pending.owned && !pending.owner) {
    engine::Log::info("Ads: the object that asked for this reward is gone; nothing is granted");
    return;
  }
  traceAdvert("rewarded", "rewarded");
  pending.reward();
}

void AdsController::RewardClosed(std::uint64_t request, const std::string&) {
  if (_rewardedAd.request != request) return;
  engine::Log::info("Corvane: HandleRewardedAdClosed: ");
  // Closed before the end: the reward is forfeited.
  if (_rewardCallback.show == request) _rewardCallback = PendingReward{};
  _rewardedAd = Slot{};
  FullScreenEnded();
  RequestRewarded();
}

void AdsController::RewardFailedToShow(std::uint64_t request, const AdError& error) {
  if (_rewardedAd.request != request) return;
  engine::Log::info(error.message);
  if (_rewardCallback.show == request) _rewardCallback = PendingReward{};
  _rewardedAd = Slot{};
  FullScreenEnded();
  RequestRewarded();
}

// ---- Network wrapper results (MediatedNetwork) ----------------------------------

void AdsController::OnInterShowResult(bool) {
  Post([](AdsController& c) {
    c._timeShowInterValue = c._settings.TimeShowInter;
    if (c._showing != Showing::Interstitial) return;
    c.FullScreenEnded();
    c.RunContinuation();
  });
}

void AdsController::OnRewardShowResult(bool complete) {
  Post([complete](AdsController& c) {
    if (c._showing != Showing::Rewarded) return;
    if (complete) {
      c._timeShowInterValue = c._settings.TimeShowInter;
      c.GrantReward();
      return;
    }
    // The advert ended: whatever was not granted by now is forfeited.
    c._rewardCallback = PendingReward{};
    c.FullScreenEnded();
  });
}

void AdsController::FullScreenEnded() {
  if (_showing != Showing::None) traceAdvert(_showing == Showing::Interstitial ? "interstitial" : "rewarded", "ended");
  _showing = Showing::None;
  // Our adverts are cards inside the game: closing one is the return from the advert
  // screen, so a later leave of the player's own is again one.
  if (AppOpenAdManager::OpenAdsFlag == 1 && !applicationPaused()) AppOpenAdManager::OpenAdsFlag = 0;
}

// ---- Banner -------------------------------------------------------------------

void AdsController::LoadBanner() {
  if (!_networkReady || !_network || _bannerView.loading) return;
  if (_bannerView.ticket) _network->Destroy(_bannerView.ticket);
  const std::uint64_t request = ++_requests;
  _bannerView = Slot{0, request, true};
  AdPoster<AdsController> post(_inbox, this);
  AdEvents e;
  e.loaded = [post, request](const std::string&) {
    post([request](AdsController& c) {
      if (c._bannerView.request != request) return;
      c._bannerView.loading = false;
      c.Loaded(c._banner_tier);
      if (!c._bannerWanted) c._network->Hide(c._bannerView.ticket);
    });
  };
  e.failedToLoad = [post, request](const AdError&) {
    post([request](AdsController& c) {
      if (c._bannerView.request != request) return;
      c._bannerView = Slot{};
      c.FailedToLoad(c._banner_tier, c._settings.bannerIDs.size());
    });
  };
  const AdTicket ticket =
      _network->Load(AdFormat::Banner, UnitId(_settings.bannerIDs, _banner_tier, AdFormat::Banner), std::move(e));
  if (_bannerView.request == request) _bannerView.ticket = ticket;
  if (!ticket) _bannerView = Slot{};
}

void AdsController::RequestBanner() {
#ifndef NDEBUG
  if (_settings.dontShowForTest) return;
#endif
  if (PreferencesManager::IsAdsRemoved() || NoAdverts()) return;
  _bannerWanted = true;
  if (_settings.adsType == AdsType::MediatedNetwork) _mediationAdapter->ShowBanner();
  else LoadBanner();
}

void AdsController::HideBanner() {
  _bannerWanted = false;
  if (NoAdverts()) return;
  if (_settings.adsType == AdsType::MediatedNetwork) _mediationAdapter->DestroyBanner();
  else if (_bannerView.ticket) _network->Hide(_bannerView.ticket);
}

}  // namespace petloom
