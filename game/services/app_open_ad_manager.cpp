/*
 * Keeps one app-open advert loaded ahead of need, shows it on request and asks for the next once
 * it closes or fails to show. Network callbacks are posted to the inbox and reach the manager only
 * if its generation still matches. _ad is the advert ready to show and loading_ the request in
 * flight, with 0 meaning none. Configure() has to come first, because nothing loads or shows
 * without a network.
 */
#include "game/services/app_open_ad_manager.h"

#include <memory>

#include "engine/device/clock.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "game/data/preferences_manager.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {
std::unique_ptr<AppOpenAdManager>& slot() {
  static std::unique_ptr<AppOpenAdManager> s;
  return s;
}
// Not reset by ResetForTests(), so a callback from an earlier manager cannot match a new one.
std::uint64_t g_generations = 0;

// Runs `action` on the main thread if the manager is still the one that posted it.
template <class F>
void postTo(const MainThreadDispatcher::Inbox& inbox, std::uint64_t generation, F action) {
  if (!inbox) return;
  inbox->post([generation, action = std::move(action)]() mutable {
    // Tested when the action runs, not when it is posted, since the manager may be replaced or
    // configured anew in between.
    auto& s = slot();
    if (s && s->generation() == generation) action(*s);
  });
}

bool showOpenAdsSwitch() {
  const AnalyticsManager* a = AnalyticsManager::Instance();
  // Without an AnalyticsManager the adverts count as switched on.
  return a ? a->showOpenAds : true;
}
}  // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
  auto& s = slot();
  if (!s) {
    s = std::make_unique<AppOpenAdManager>();
    s->generation_ = ++g_generations;
  }
  return *s;
}

void AppOpenAdManager::ResetForTests() {
  slot().reset();
  OpenAdsFlag = 0;
}

void AppOpenAdManager::Configure(AppOpenAdParts parts) {
  network_ = parts.network;
  inbox_ = std::move(parts.inbox);
  openAdIDs_ = std::move(parts.openAdIDs);
  testOpenAdID_ = std::move(parts.testOpenAdID);
  // Makes callbacks from loads under the former configuration fall away.
  generation_ = ++g_generations;
  _ad = loading_ = 0;
  isShowingAd_ = false;
  tierIndex_ = 1;
}

bool AppOpenAdManager::IsAdAvailable() const {
  // The monotonic clock keeps changes of the wall clock from altering the age. An advert exactly
  // kMaxAgeSeconds old is already too old.
  return _ad != 0 && engine::deviceClock().monotonicSeconds() - loadTime < kMaxAgeSeconds;
}

void AppOpenAdManager::LoadAd() {
  if (PreferencesManager::IsAdsRemoved()) return;
  if (!showOpenAdsSwitch()) return;
  LoadAOA();
}

void AppOpenAdManager::LoadAOA() {
  if (!network_ || openAdIDs_.empty() || loading_ || isShowingAd_) return;
  // Three tiers; a shorter list reuses its last entry rather than reading past it.
  const size_t index = std::min<size_t>(static_cast<size_t>(tierIndex_ - 1), openAdIDs_.size() - 1);
  const std::string& id = testOpenAdID_.empty() ? openAdIDs_[index] : testOpenAdID_;
  engine::Log::info("Start request Open App Ads Tier " + std::to_string(tierIndex_));
  ++loadAttempts_;
  const std::uint64_t request = ++request_;
  const std::uint64_t gen = generation_;
  // The callbacks hold copies of the inbox and numbers, not the manager, so they may outlive it.
  const MainThreadDispatcher::Inbox inbox = inbox_;
  AdEvents e;
  e.loaded = [inbox, gen, request](const std::string&) {
    postTo(inbox, gen, [request](AppOpenAdManager& m) { m.OnLoaded(request); });
  };
  e.failedToLoad = [inbox, gen, request](const AdError& err) {
    postTo(inbox, gen, [request, err](AppOpenAdManager& m) { m.OnFailedToLoad(request, err); });
  };
  e.opened = [inbox, gen](const std::string&) { postTo(inbox, gen, [](AppOpenAdManager& m) { m.OnPresented(); }); };
  e.closed = [inbox, gen](const std::string&) { postTo(inbox, gen, [](AppOpenAdManager& m) { m.OnDismissed(); }); };
  e.failedToShow = [inbox, gen](const AdError& err) {
    postTo(inbox, gen, [err](AppOpenAdManager& m) { m.OnFailedToPresent(err); });
  };
  e.impression = [inbox, gen] {
    postTo(inbox, gen, [](AppOpenAdManager&) { engine::Log::info("Recorded ad impression"); });
  };
  e.paid = [inbox, gen](const std::string& currency, long long value) {
    postTo(inbox, gen, [currency, value](AppOpenAdManager&) {
      engine::Log::info(fmt::format("Received paid event. (currency: {0}, value: {1}", currency, value));
    });
  };
  // If Load() gives 0, loading_ stays clear and a later call can try again.
  loading_ = network_->Load(AdFormat::AppOpen, id, std::move(e));
}

void AppOpenAdManager::OnLoaded(std::uint64_t request) {
  // Ignores an answer to an older request or one already settled.
  if (request != request_ || !loading_) return;
  // The advert being replaced is released before its handle is overwritten.
  if (_ad && network_) network_->Destroy(_ad);
  _ad = loading_;
  loading_ = 0;
  tierIndex_ = 1;
  loadTime = engine::deviceClock().monotonicSeconds();
}

void AppOpenAdManager::OnFailedToLoad(std::uint64_t request, const AdError& error) {
  if (request != request_ || !loading_) return;
  // Must be cleared before the retry, since LoadAOA() returns while a load is in flight.
  loading_ = 0;
  engine::Log::info(fmt::format("Failed to load the ad. (reason: {0}), tier {1}", error.message, tierIndex_));
  ++tierIndex_;
  // From tier 1, three failures in a row end the attempt; the next LoadAd() starts at tier 1
  // again.
  if (tierIndex_ > 3) {
    tierIndex_ = 1;
    return;
  }
  LoadAOA();
}

void AppOpenAdManager::ShowAdIfAvailable() {
  if (!network_ || isShowingAd_) return;
  if (_ad && !IsAdAvailable()) {
    // Too old to show: a fresh one is there for the next return.
    network_->Destroy(_ad);
    _ad = 0;
    LoadAd();
    return;
  }
  if (!_ad) return;
  // A refused show drops the handle and starts a new load; otherwise the callbacks below carry on.
  if (!network_->Show(_ad)) {
    _ad = 0;
    LoadAd();
  }
}

void AppOpenAdManager::OnPresented() {
  engine::Log::info("Displayed app open ad");
  // Set once the advert is really on screen; until it closes, LoadAOA() and ShowAdIfAvailable() do
  // nothing.
  isShowingAd_ = true;
  if (engine::Trace::enabled()) engine::Trace::write("ads", {{"placement", "app_open"}, {"event", "shown"}});
}

void AppOpenAdManager::OnDismissed() {
  engine::Log::info("Closed app open ad");
  _ad = 0;
  // Must come before LoadAd(), which would otherwise be turned away in LoadAOA().
  isShowingAd_ = false;
  LoadAd();
}

void AppOpenAdManager::OnFailedToPresent(const AdError& error) {
  engine::Log::info(fmt::format("Failed to present the ad (reason: {0})", error.message));
  // The advert that failed is not tried again; its handle is forgotten and a new one requested.
  _ad = 0;
  isShowingAd_ = false;
  LoadAd();
}

}  // namespace petloom
