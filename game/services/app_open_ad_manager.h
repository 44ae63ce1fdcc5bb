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

  bool isShowingAd() const { return _isShowingAd; }
  int tierIndex() const { return _tierIndex; }
  bool HasAd() const { return _ad != 0; }
  int loadAttempts() const { return _loadAttempts; }
  std::uint64_t generation() const { return _generation; }

 private:
  void LoadAOA();
  void OnLoaded(std::uint64_t request);
  void OnFailedToLoad(std::uint64_t request, const AdError& error);
  void OnPresented();
  void OnDismissed();
  void OnFailedToPresent(const AdError& error);

  AdNetwork* _network = nullptr;
  MainThreadDispatcher::Inbox _inbox;
  std::vector<std::string> _openAdIDs;
  std::string _testOpenAdID;
  AdTicket _ad = 0;        // loaded, or 0
  AdTicket _loading = 0;   // a load in flight
  std::uint64_t _request = 0;
  std::uint64_t _generation = 0;  // events of an earlier configuration are ignored
  double loadTime = 0.0;   // monotonic seconds when `_ad` loaded
  bool _isShowingAd = false;
  int _tierIndex = 1;
  int _loadAttempts = 0;
};

}  // namespace petloom
