#pragma once
// The game's named analytics events and its two remote switches.
//
// Events: the static PushEvent... operations, LogEvent and SendAttributionEvent hand the
// event to AnalyticsPlatform (an outbox per service in the data folder, and the --trace
// file). Callable at any time, with or without an AnalyticsManager in the scene; once
// the platform is open, an event allocates nothing on the calling thread.
//
// Start-up, by the first instance when it wakes: it becomes Instance() and survives
// scene changes, opens the platform's outboxes in its folder, then InitService():
//   1. The platform's check runs on a worker thread; its answer, on the main thread, is
//      kept in dependencyStatus. Available: "Analytics: the event outboxes are ready" and
//      the remote configuration is fetched (2). Otherwise the error "Analytics: the event
//      outboxes cannot be used: " and the status's name; events are still handed over.
//   2. Fetch-and-activate; on its completion, on the main thread: "Fetch canceled.",
//      "Fetch encountered an error." or "Fetch completed successfully!"; then by the
//      last fetch's status: success logs "Remote data loaded and ready (last fetch time
//      <universal time>)." and takes each switch the fetch brought; failure logs "Fetch
//      throttled until <time>" when throttled and "Fetch failed for unknown reason" on an
//      error; pending logs "Latest Fetch call still pending.". Problems the source found
//      in the file are warnings.
// Until a fetch succeeds (for ever, when it never completes) the switches keep their
// creation values. Readers take them through Instance() at the moment of use.
//
// Keeping events: when the game goes to the background (onApplicationPause(true), the
// signal the advert service listens to) the outboxes are asked to write what they hold
// at once; when the instance is destroyed (the scene or the process ends in order:
// quit, the window closed, the end of a headless run) they write everything before
// the process goes on. A process killed outright loses what the rings held then, the
// events of at most the last AnalyticsOutbox::kWriteIntervalMs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/scene/component.h"
#include "game/services/analytics_platform.h"
#include "game/services/remote_config.h"

namespace engine {
class MainThreadQueue;
}

namespace petloom {

class AnalyticsManager : public engine::Component {
 public:
  // Given once by the builder, before the object is first active; without it, the data
  // directory and the remote configuration file in it.
  struct Parts {
    std::filesystem::path folder;                       // where the outboxes are; empty: the data directory
    std::shared_ptr<RemoteConfigSource> remoteConfig;   // none: LocalRemoteConfig in the folder
  };
  void Connect(Parts parts);

  // Remote switches; they keep these creation values until a fetch succeeds.
  bool showOpenAds = true;   // "show_open_ads": app-open adverts allowed
  bool inappReview = false;  // "in_app_review": the in-app review card instead of the store page
  AnalyticsPlatform::Status dependencyStatus = AnalyticsPlatform::Status::Unavailable;
  // The source fetched from; set once the platform is usable.
  std::shared_ptr<RemoteConfigSource> remoteConfig;

  // The first instance created (it survives scene changes); none before.
  static AnalyticsManager* Instance() { return instance_; }

  void awake() override;
  void update() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;
  // Runs the start-up check of the analytics platform again.
  void InitService();

  // Named events.
  static void PushEventLevelStart(int currentLv);  // "start_level_<n>"
  static void PushEventLevelLose(int currentLv);   // "lost_level_<n>"
  static void PushEventSelectCharacterAds();
  static void PushEventWheelAds();
  static void PushEventUnlockEgg(int monsterID);
  static void PushEventX2Food();
  static void PushEvenX3Speed();
  static void PushEventUpgradeMonster(int monsterID);
  static void PushEventUpgradeMonsterAttack(int monsterID);
  static void PushEventUpgradeMonsterHealth(int monsterID);
  static void PushEventBuy3Key();
  static void PushEventReciveSkin();
  static void PushEventMoneyIncome(int money);  // the stored total after the claim, not the reward
  static void PushEventBuyMonsterIAP();
  static void PushEventChooseMonsterStart();
  static void PushEventBuyNodAds();
  static void PushEventBuyShop();
  static void PushEventBuyShopAds();
  static void PushEventClaimRewardDay1();
  static void PushEventClaimRewardDay3();
  static void PushEventClaimRewardDay7();

  // Events logged directly by name, with no parameter or one integer parameter.
  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value);
  // An event for the attribution service, with an empty map of values.
  static void SendAttributionEvent(std::string_view name);

 private:
  void OnDependencies(AnalyticsPlatform::Status status);
  void InitializeRemoteConfig();
  void OnFetchComplete(const RemoteFetch& fetch);

  Parts parts_;
  std::filesystem::path folder_;
  // Answers from worker threads wait here for this object's next update.
  std::shared_ptr<engine::MainThreadQueue> inbox_;
  static inline AnalyticsManager* instance_ = nullptr;
};

}  // namespace petloom
