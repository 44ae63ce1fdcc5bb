/*
 * Loads and shows the game's interstitial, rewarded and banner adverts through the provider chosen
 * in the settings. On the direct network each load gets a request number, held both in the
 * format's slot and in its event handlers. Events can come on any thread, so they are posted to
 * the main thread, where those that change state are dropped if their number no longer matches.
 * showing_ keeps full-screen adverts to one at a time, while the caller's continuation or reward
 * waits in a pending record. awake() has to start the provider before anything can load.
 */
#include "game/services/ads_controller.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/time/time.h"
#include "game/data/mission_daily_so.h"
#include "game/data/preferences_manager.h"
#include "game/services/ad_event_text.h"
#include "game/services/ad_poster.h"
#include "game/services/app_open_ad_manager.h"
#include "game/services/mediation_adapter.h"
#include "game/services/spare_network_settings.h"

namespace petloom {

namespace {
// One trace line per advert shown, rewarded or ended, so runs can be checked for them.
void traceAdvert(const char* placement, const char* event) {
  // Nothing is built while tracing is off.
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

// Without a dispatcher the inbox stays empty, which InitAds() and NoAdverts() treat as having no
// adverts at all.
AdsController::AdsController(AdsControllerParts parts)
    : settings_(std::move(parts.settings)),
      network_(parts.network),
      mediationAdapter_(parts.mediationAdapter),
      spareNetworkSettings_(parts.spareNetworkSettings),
      inbox_(parts.dispatcher ? parts.dispatcher->inbox() : MainThreadDispatcher::Inbox{}) {}

// A duplicate returns before InitAds(), so the provider's callbacks and the app-open setup stay
// with the first controller.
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
  // A duplicate removing itself is not _instance, so its end leaves the live controller and the
  // app-open manager alone.
  if (_instance != this) return;
  _instance = nullptr;
  // The app-open manager outlives us; it must not keep our network.
  if (settings_.adsType == AdsType::TieredNetwork && network_) AppOpenAdManager::Instance().Configure({});
}

void AdsController::update() {
  // Runs the pause between interstitials down and stops at 0: with 0.01 left, a frame of 0.016
  // gives 0.
  timeShowInterValue_ = std::max(0.0f, timeShowInterValue_ - engine::Time::deltaTime());
}

// A false result also promises that the provider for the current adsType is set, which is why
// callers then use mediationAdapter_ or network_ without a null check. SpareNetwork shows nothing
// through this class, so it counts as no adverts.
bool AdsController::NoAdverts() const {
  if (!settings_.usable || !inbox_) return true;
  switch (settings_.adsType) {
    case AdsType::TieredNetwork: return network_ == nullptr;
    case AdsType::MediatedNetwork: return mediationAdapter_ == nullptr;
    case AdsType::SpareNetwork: return true;
  }
  return true;
}

// Holds back interstitials only. ShowReward() does not ask it, so rewarded adverts stay available
// to players who removed ads.
bool AdsController::InterstitialsPaused() const {
#ifndef NDEBUG
  if (settings_.dontShowForTest) return true;
#endif
  return PreferencesManager::IsAdsRemoved() || timeShowInterValue_ > 0.0f;
}

void AdsController::Post(std::function<void(AdsController&)> action) { AdPoster<AdsController>(inbox_, this)(std::move(action)); }

void AdsController::InitAds() {
  engine::Log::info("CORVANE: ie_InitalAds");
  engine::Log::info("CORVANE: wait for the analytics service");
  if (!settings_.usable || !inbox_) return;
  switch (settings_.adsType) {
    case AdsType::MediatedNetwork:
      if (!mediationAdapter_) return;
      // Set before Init(), so a result raised during it already has a receiver.
      mediationAdapter_->mediationCallback = this;
      engine::Log::info("CORVANE: Init " + std::string(AdsTypeName(settings_.adsType)));
      mediationAdapter_->Init();
      return;
    case AdsType::SpareNetwork:
      engine::Log::info("CORVANE: Init " + std::string(AdsTypeName(settings_.adsType)));
      if (spareNetworkSettings_) spareNetworkSettings_->spareCallback = this;
      return;
    case AdsType::TieredNetwork: {
      if (!network_) return;
      AppOpenAdParts open;
      open.network = network_;
      open.inbox = inbox_;
      open.openAdIDs = settings_.openAdIDs;
#ifndef NDEBUG
      if (settings_.testAds) open.testOpenAdID = settings_.testOpenAdID;
#endif
      // Configured before Initialize(), whose handler may run on any thread straight away and
      // leads to LoadAd().
      AppOpenAdManager::Instance().Configure(std::move(open));
      AdPoster<AdsController> post(inbox_, this);
      // Captures the poster instead of this, so the action is skipped if the controller is
      // destroyed first. networkReady_ must be set before the requests, which return early without
      // it. A banner asked for earlier was only noted in bannerWanted_ and is loaded now.
      network_->Initialize({}, [post] {
        post([](AdsController& c) {
          c.networkReady_ = true;
          AppOpenAdManager::Instance().LoadAd();
          c.RequestInterstitial();
          c.RequestRewarded();
          if (c.bannerWanted_) c.LoadBanner();
        });
      });
      return;
    }
  }
}

// The tier is held within the list: with 3 identifiers, -1 gives the first and 5 the last. An
// empty list gives an empty string, static because a reference is returned. In a debug build with
// testAds, the format alone decides.
const std::string& AdsController::UnitId(const std::vector<std::string>& ids, int tier, AdFormat format) const {
#ifndef NDEBUG
  if (settings_.testAds) {
    switch (format) {
      case AdFormat::Interstitial: return settings_.testInterstitialID;
      case AdFormat::Rewarded: return settings_.testRewardID;
      case AdFormat::Banner: return settings_.testBannerID;
      case AdFormat::AppOpen: return settings_.testOpenAdID;
    }
  }
#endif
  static const std::string kNone;
  if (ids.empty()) return kNone;
  return ids[std::min<size_t>(static_cast<size_t>(std::max(tier, 0)), ids.size() - 1)];
}

// The next load starts again from the first identifier.
void AdsController::Loaded(int& tier) { tier = 0; }

// Moves the next request on to the following identifier and wraps round: with 3 of them the tier
// goes 0, 1, 2, 0. An empty list stays at 0, which also avoids a remainder by zero. No load is
// started here.
void AdsController::FailedToLoad(int& tier, size_t count) {
  tier = count == 0 ? 0 : (tier + 1) % static_cast<int>(count);
}

// A ticket alone is not enough: loading stays true until the posted loaded event has run on the
// main thread, and the network must still confirm the ticket.
bool AdsController::InterstitialLoaded() const {
  return network_ && interstitial_.ticket && !interstitial_.loading && network_->IsLoaded(interstitial_.ticket);
}

bool AdsController::RewardedLoaded() const {
  return network_ && rewardedAd.ticket && !rewardedAd.loading && network_->IsLoaded(rewardedAd.ticket);
}

// ---- Interstitial -------------------------------------------------------------

void AdsController::RequestInterstitial() {
  // Does nothing while a load is running or an advert is ready, so callers can ask after each show
  // or failure without checking first.
  if (!networkReady_ || !network_ || interstitial_.loading || InterstitialLoaded()) return;
  if (interstitial_.ticket) network_->Destroy(interstitial_.ticket);
  const std::uint64_t request = ++requests_;
  // The slot is filled before Load() because events may arrive before it returns, when the ticket
  // is still unknown. That is why they are matched by request number.
  interstitial_ = Slot{0, request, true};
  AdPoster<AdsController> post(inbox_, this);
  AdEvents e;
  // The handlers and what they post carry the request and the event's text in place.
  e.loaded = [post, request](const std::string& info) {
    post([request, text = AdEventText(info)](AdsController& c) {
      // A late event of a replaced load carries an old number and must not touch the current slot.
      if (c.interstitial_.request != request) return;
      c.interstitial_.loading = false;
      c.Loaded(c._inter_tier);
      logAdEvent("Corvane: HandleOnAdLoaded: ", text.view());
    });
  };
  e.failedToLoad = [post, request](const AdError& err) {
    post([request, text = AdEventText(err.message)](AdsController& c) {
      if (c.interstitial_.request != request) return;
      // Emptied so that another request can start. Nothing retries from here; the next ShowInter()
      // that finds no advert loaded asks again, with the new tier.
      c.interstitial_ = Slot{};
      c.FailedToLoad(c._inter_tier, c.settings_.interstitialIDs.size());
      logAdEvent("Corvane: HandleOnAdFailedToLoad: ", text.view());
    });
  };
  e.opened = [post](const std::string& info) {
    post([text = AdEventText(info)](AdsController&) { logAdEvent("Corvane: HandleOnAdOpened: ", text.view()); });
  };
  e.closed = [post, request](const std::string& info) {
    post([request, text = AdEventText(info)](AdsController& c) { c.InterClosed(request, text.view()); });
  };
  e.failedToShow = [post, request](const AdError&) {
    post([request](AdsController& c) { c.InterFailedToShow(request); });
  };
  const AdTicket ticket =
      network_->Load(AdFormat::Interstitial, UnitId(settings_.interstitialIDs, _inter_tier, AdFormat::Interstitial), std::move(e));
  // Stored only while the slot still belongs to this load.
  if (interstitial_.request == request) interstitial_.ticket = ticket;
  // A zero ticket means nothing was started. Left as it was, the slot would stay loading and block
  // later requests.
  if (!ticket) interstitial_ = Slot{};
}

// Returns true only when an advert was put up, and the continuation then waits for its end. On
// false any continuation has already run, so the caller must not run it again.
bool AdsController::ShowInter(std::function<void()> continuation) {
  auto atOnce = [&] {
    if (continuation) continuation();
    return false;
  };
  if (InterstitialsPaused() || NoAdverts() || showing_ != Showing::None) return atOnce();
  if (settings_.adsType == AdsType::MediatedNetwork) {
    // This provider uses no slot, so a fresh number marks the show. The record is set before the
    // call, and a refusal runs it at once.
    interCallback = PendingContinuation{++requests_, std::move(continuation)};
    showing_ = Showing::Interstitial;
    if (mediationAdapter_->ShowInterstitial()) {
      AppOpenAdManager::OpenAdsFlag = 1;
      traceAdvert("interstitial", "shown");
      return true;
    }
    showing_ = Showing::None;
    RunContinuation();
    return false;
  }
  if (!InterstitialLoaded()) {
    // The game goes on without an advert, and one is requested for a later call.
    atOnce();
    RequestInterstitial();
    return false;
  }
  // Carries the loaded advert's own number, so only that advert's closed or failed event runs the
  // continuation.
  interCallback = PendingContinuation{interstitial_.request, std::move(continuation)};
  showing_ = Showing::Interstitial;
  AppOpenAdManager::OpenAdsFlag = 1;
  // A refused show raises no events, so the slot and the continuation have to be dealt with here.
  if (!network_->Show(interstitial_.ticket)) {
    showing_ = Showing::None;
    interstitial_ = Slot{};
    RunContinuation();
    RequestInterstitial();
    return false;
  }
  traceAdvert("interstitial", "shown");
  return true;
}

// Accepts the event if either the pending record or the slot still carries the number. The slot is
// emptied before the new request, which would otherwise be able to return early. The continuation
// comes last, when showing_ is cleared and the pause is already running.
void AdsController::InterClosed(std::uint64_t request, std::string_view info) {
  if (interCallback.show != request && interstitial_.request != request) return;
  timeShowInterValue_ = settings_.TimeShowInter;
  if (interstitial_.request == request) interstitial_ = Slot{};
  RequestInterstitial();
  logAdEvent("Corvane: HandleOnAdClosed: ", info);
  FullScreenEnded();
  if (interCallback.show == request) RunContinuation();
}

// Does not start the pause between interstitials as a close does. The slot is freed and refilled
// even when no continuation waits under this number.
void AdsController::InterFailedToShow(std::uint64_t request) {
  if (interstitial_.request == request) interstitial_ = Slot{};
  RequestInterstitial();
  if (interCallback.show != request) return;
  FullScreenEnded();
  RunContinuation();
}

void AdsController::RunContinuation() {
  // Moved out and cleared before the call, so it runs once and may itself store a new one through
  // ShowInter().
  std::function<void()> run = std::move(interCallback.continuation);
  interCallback = PendingContinuation{};
  if (run) run();
}

// ---- Rewarded -----------------------------------------------------------------

void AdsController::RequestRewarded() {
  // Follows the same steps as RequestInterstitial(), with a slot and a tier of its own, so one
  // format's failures do not move the other's.
  if (!networkReady_ || !network_ || rewardedAd.loading || RewardedLoaded()) return;
  if (rewardedAd.ticket) network_->Destroy(rewardedAd.ticket);
  const std::uint64_t request = ++requests_;
  rewardedAd = Slot{0, request, true};
  AdPoster<AdsController> post(inbox_, this);
  AdEvents e;
  e.loaded = [post, request](const std::string& info) {
    post([request, text = AdEventText(info)](AdsController& c) {
      if (c.rewardedAd.request != request) return;
      c.rewardedAd.loading = false;
      c.Loaded(c._reward_tier);
      logAdEvent("Corvane: HandleRewardedAdLoaded: ", text.view());
    });
  };
  e.failedToLoad = [post, request](const AdError& err) {
    post([request, text = AdEventText(err.message)](AdsController& c) {
      if (c.rewardedAd.request != request) return;
      c.rewardedAd = Slot{};
      c.FailedToLoad(c._reward_tier, c.settings_.rewardIDs.size());
      logAdEvent("Corvane: HandleRewardedAdFailedToLoad: ", text.view());
    });
  };
  e.opened = [post](const std::string&) {
    post([](AdsController&) { engine::Log::info("Corvane: HandleRewardedAdOpening: "); });
  };
  // Earning and closing are separate events: this one grants, while closed frees the slot and
  // forfeits whatever was not granted.
  e.earnedReward = [post, request](const std::string&) {
    post([request](AdsController& c) { c.RewardEarned(request); });
  };
  e.closed = [post, request](const std::string&) {
    post([request](AdsController& c) { c.RewardClosed(request); });
  };
  e.failedToShow = [post, request](const AdError& err) {
    post([request, text = AdEventText(err.message)](AdsController& c) { c.RewardFailedToShow(request, text.view()); });
  };
  const AdTicket ticket =
      network_->Load(AdFormat::Rewarded, UnitId(settings_.rewardIDs, _reward_tier, AdFormat::Rewarded), std::move(e));
  if (rewardedAd.request == request) rewardedAd.ticket = ticket;
  if (!ticket) rewardedAd = Slot{};
}

// Returns false when no advert could be put up, and reward is then dropped uncalled. It is called
// only once earned, or at once with dontShowForTest in a debug build, where no trace line or
// mission step is made.
bool AdsController::ShowReward(std::function<void()> reward, engine::Ref<engine::GameObject> owner) {
  // Noted now, because later an empty handle could mean either that no owner was given or that it
  // has been destroyed since.
  const bool owned = owner.get() != nullptr;
#ifndef NDEBUG
  if (settings_.dontShowForTest) {
    if (reward && (!owned || owner)) reward();
    return true;
  }
#endif
  if (NoAdverts() || showing_ != Showing::None) return false;
  if (settings_.adsType == AdsType::MediatedNetwork) {
    if (!mediationAdapter_->ShowRewardedVideo()) return false;
    rewardCallback = PendingReward{++requests_, std::move(reward), owner, owned};
    showing_ = Showing::Rewarded;
    AppOpenAdManager::OpenAdsFlag = 1;
    traceAdvert("rewarded", "shown");
    return true;
  }
  if (!RewardedLoaded()) {
    // The new load serves a later call; this one still returns false.
    RequestRewarded();
    return false;
  }
  // Stored before Show(), so the earned event finds its record under the same number.
  rewardCallback = PendingReward{rewardedAd.request, std::move(reward), owner, owned};
  showing_ = Showing::Rewarded;
  AppOpenAdManager::OpenAdsFlag = 1;
  if (!network_->Show(rewardedAd.ticket)) {
    showing_ = Showing::None;
    rewardCallback = PendingReward{};
    rewardedAd = Slot{};
    RequestRewarded();
    return false;
  }
  traceAdvert("rewarded", "shown");
  return true;
}

// Leaves showing_ and the slot alone, since the advert may still be up; RewardClosed() ends it.
// The pause is set here, so a rewarded advert also delays the next interstitial.
void AdsController::RewardEarned(std::uint64_t request) {
  if (rewardCallback.show != request) return;
  engine::Log::info("Corvane: HandleUserEarnedReward: ");
  timeShowInterValue_ = settings_.TimeShowInter;
  GrantReward();
}

void AdsController::GrantReward() {
  // Taken out first, so a second earned event matches no record and the reward is granted once.
  PendingReward pending = std::move(rewardCallback);
  rewardCallback = PendingReward{};
  if (!pending.reward) return;
  // Only a reward asked for with an owner depends on that owner still existing.
  if (pending.owned && !pending.owner) {
    engine::Log::info("Ads: the object that asked for this reward is gone; nothing is granted");
    return;
  }
  traceAdvert("rewarded", "rewarded");
  MissionDailySO::Instance().UpdateMission(MissionDailySO::WATCH_ADS, 1);
  pending.reward();
}

// After an earned reward the record is already empty, so nothing is forfeited. The slot has to be
// emptied before RequestRewarded(), which returns early while an advert is loading or loaded.
void AdsController::RewardClosed(std::uint64_t request) {
  if (rewardedAd.request != request) return;
  engine::Log::info("Corvane: HandleRewardedAdClosed: ");
  // Closed before the end: the reward is forfeited.
  if (rewardCallback.show == request) rewardCallback = PendingReward{};
  rewardedAd = Slot{};
  FullScreenEnded();
  RequestRewarded();
}

void AdsController::RewardFailedToShow(std::uint64_t request, std::string_view message) {
  if (rewardedAd.request != request) return;
  engine::Log::info(message);
  if (rewardCallback.show == request) rewardCallback = PendingReward{};
  rewardedAd = Slot{};
  FullScreenEnded();
  RequestRewarded();
}

// ---- Network wrapper results (MediatedNetwork) ----------------------------------

void AdsController::OnInterShowResult(bool) {
  // Both outcomes start the pause and let the game go on. The showing_ check keeps a repeated
  // result from ending an advert twice.
  Post([](AdsController& c) {
    c.timeShowInterValue_ = c.settings_.TimeShowInter;
    if (c.showing_ != Showing::Interstitial) return;
    c.FullScreenEnded();
    c.RunContinuation();
  });
}

void AdsController::OnRewardShowResult(bool complete) {
  Post([complete](AdsController& c) {
    if (c.showing_ != Showing::Rewarded) return;
    // A true result grants the reward but leaves showing_ at Rewarded; a false one ends the
    // advert.
    if (complete) {
      c.timeShowInterValue_ = c.settings_.TimeShowInter;
      c.GrantReward();
      return;
    }
    // The advert ended: whatever was not granted by now is forfeited.
    c.rewardCallback = PendingReward{};
    c.FullScreenEnded();
  });
}

void AdsController::FullScreenEnded() {
  // Reads showing_ before it is cleared, so the line names the right placement and a second call
  // writes none.
  if (showing_ != Showing::None) traceAdvert(showing_ == Showing::Interstitial ? "interstitial" : "rewarded", "ended");
  showing_ = Showing::None;
  // Our adverts are cards inside the game: closing one is the return from the advert
  // screen, so a later leave of the player's own is again one.
  if (AppOpenAdManager::OpenAdsFlag == 1 && !applicationPaused()) AppOpenAdManager::OpenAdsFlag = 0;
}

// ---- Banner -------------------------------------------------------------------

void AdsController::LoadBanner() {
  // A loaded banner does not stop this, unlike the other formats. The network has no call to bring
  // a hidden banner back, so asking again destroys the old one and loads another.
  if (!networkReady_ || !network_ || bannerView.loading) return;
  if (bannerView.ticket) network_->Destroy(bannerView.ticket);
  const std::uint64_t request = ++requests_;
  bannerView = Slot{0, request, true};
  AdPoster<AdsController> post(inbox_, this);
  AdEvents e;
  e.loaded = [post, request](const std::string&) {
    post([request](AdsController& c) {
      if (c.bannerView.request != request) return;
      c.bannerView.loading = false;
      c.Loaded(c._banner_tier);
      // A banner shows itself once loaded, so one hidden during its load has to be hidden again
      // here.
      if (!c.bannerWanted_) c.network_->Hide(c.bannerView.ticket);
    });
  };
  e.failedToLoad = [post, request](const AdError&) {
    post([request](AdsController& c) {
      if (c.bannerView.request != request) return;
      c.bannerView = Slot{};
      c.FailedToLoad(c._banner_tier, c.settings_.bannerIDs.size());
    });
  };
  const AdTicket ticket =
      network_->Load(AdFormat::Banner, UnitId(settings_.bannerIDs, _banner_tier, AdFormat::Banner), std::move(e));
  if (bannerView.request == request) bannerView.ticket = ticket;
  if (!ticket) bannerView = Slot{};
}

void AdsController::RequestBanner() {
#ifndef NDEBUG
  if (settings_.dontShowForTest) return;
#endif
  if (PreferencesManager::IsAdsRemoved() || NoAdverts()) return;
  // Noted even if the network is not ready: LoadBanner() then returns at once, and the ready
  // action in InitAds() loads the banner.
  bannerWanted_ = true;
  if (settings_.adsType == AdsType::MediatedNetwork) mediationAdapter_->ShowBanner();
  else LoadBanner();
}

void AdsController::HideBanner() {
  // Cleared before anything else, so a load still under way ends hidden and the ready action does
  // not start one.
  bannerWanted_ = false;
  if (NoAdverts()) return;
  if (settings_.adsType == AdsType::MediatedNetwork) mediationAdapter_->DestroyBanner();
  else if (bannerView.ticket) network_->Hide(bannerView.ticket);
}

}  // namespace petloom
