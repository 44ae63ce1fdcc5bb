#pragma once
// The app-open advert of TieredNetwork: one loaded at a time, tried through three tier
// identifiers, shown when the player comes back to the game (AppOpenAdLauncher), at most
// 4 hours after it was loaded. The age is measured on the device's monotonic clock, so
// moving the wall clock neither revives a stale advert nor hides a fresh one.
// Network events are posted to the main-thread inbox; all state changes on the main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "game/services/ad_network.h"
#include "game/services/main_thread_dispatcher.h"

namespace petloom {

struct AppOpenAdParts {
  AdNetwork* network = nullptr;
  MainThreadDispatcher::Inbox inbox;
  std::vector<std::string> openAdIDs;  // first tier to last
  std::string testOpenAdID;            // used instead when not empty (debug builds)
};

class AppOpenAdManager {
 public:
  static constexpr double kMaxAgeSeconds = 4 * 3600.0;

  // 0: nothing pending; 1: a full-screen advert of the service was just shown;
  // 2: the application went to the background on its own.
  static inline int OpenAdsFlag = 0;

  static AppOpenAdManager& Instance();
  // Tests: a fresh manager and flag.
  static void ResetForTests();

  // Given by the advert service at start-up (TieredNetwork only); without it nothing loads.
  void Configure(AppOpenAdParts parts);

  bool IsAdAvailable() const;
  void LoadAd();
  void ShowAdIfAvailable();

  bool isShowingAd() const { return isShowingAd_; }
  int tierIndex() const { return tierIndex_; }
  bool HasAd() const { return _ad != 0; }
  int loadAttempts() const { return loadAttempts_; }
  std::uint64_t generation() const { return generation_; }

 private:
  void LoadAOA();
  void OnLoaded(std::uint64_t request);
  void OnFailedToLoad(std::uint64_t request, const AdError& error);
  void OnPresented();
  void OnDismissed();
  void OnFailedToPresent(const AdError& error);

  AdNetwork* network_ = nullptr;
  MainThreadDispatcher::Inbox inbox_;
  std::vector<std::string> openAdIDs_;
  std::string testOpenAdID_;
  AdTicket _ad = 0;        // loaded, or 0
  AdTicket loading_ = 0;   // a load in flight
  std::uint64_t request_ = 0;
  std::uint64_t generation_ = 0;  // events of an earlier configuration are ignored
  double loadTime = 0.0;   // monotonic seconds when `_ad` loaded
  bool isShowingAd_ = false;
  int tierIndex_ = 1;
  int loadAttempts_ = 0;
};

}  // namespace petloom
