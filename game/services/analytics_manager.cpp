/*
 * Sends the game's named events to AnalyticsPlatform and brings up remote configuration at start.
 * The start runs in steps: awake opens the platform and InitService checks it on a worker thread;
 * if it is available, the remote values are fetched, and OnFetchComplete copies them into the
 * public switches. Answers from the check and the fetch are posted to a shared inbox that update
 * drains, so the switches and the status change on the thread that runs update. Only the first
 * live instance does this work; the event methods are thin wrappers that need no instance state.
 */
#include "game/services/analytics_manager.h"

#include <charconv>
#include <string>
#include <thread>

#include "engine/device/clock.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/storage/files.h"
#include "engine/time/scheduler.h"

namespace petloom {

namespace {

// "<prefix><n>" built on the stack, so a numbered event allocates nothing.
void numbered(std::string_view prefix, int n) {
  // Twelve bytes stay reserved for the number, as the longest int, -2147483648, takes 11
  // characters. A prefix longer than 52 characters is therefore cut.
  char name[64];
  const std::size_t length = std::min(prefix.size(), sizeof(name) - 12);
  prefix.copy(name, length);
  // to_chars writes no terminating zero, so the length comes from the returned end pointer. For
  // "start_level_" and 7 the name is the 13 characters "start_level_7".
  const auto end = std::to_chars(name + length, name + sizeof(name), n).ptr;
  AnalyticsManager::LogEvent(std::string_view(name, static_cast<std::size_t>(end - name)));
}

}  // namespace

// To have an effect, the folder must be set before awake, which picks it up once; the remote
// configuration source is read later, after the check succeeds.
void AnalyticsManager::Connect(Parts parts) { parts_ = std::move(parts); }

void AnalyticsManager::awake() {
  // A duplicate stops here without an inbox, and that keeps it inert: its update has nothing to
  // drain and InitService returns at once.
  if (instance_ && instance_ != this) return;
  instance_ = this;
  // Only a root object is marked to survive scene changes; a child lives and dies with its parent.
  if (!gameObject().parent()) gameObject().world().dontDestroyOnLoad(gameObject());
  // Shared ownership lets a worker thread that finishes late still post into a valid queue after
  // this object is gone.
  inbox_ = std::make_shared<engine::MainThreadQueue>();
  folder_ = parts_.folder.empty() ? engine::files::dataDir() : parts_.folder;
  AnalyticsPlatform::Open(folder_);
  InitService();
}

void AnalyticsManager::update() {
  if (inbox_) inbox_->drain();
}

void AnalyticsManager::onDestroy() {
  // A duplicate being destroyed must not close the platform that the live instance is using.
  if (instance_ != this) return;
  instance_ = nullptr;
  // What is still in the rings goes to the files before the platform stops.
  AnalyticsPlatform::Close();
}

void AnalyticsManager::onApplicationPause(bool paused) {
  // In the background the process may be ended without another frame.
  if (paused && instance_ == this) AnalyticsPlatform::RequestFlush();
}

void AnalyticsManager::InitService() {
  if (!inbox_) return;  // not the instance
  // The answers run only in this object's update: once it is gone they are never run.
  std::thread([inbox = inbox_, folder = folder_, self = this] {
    // The worker uses its own copy of the folder and touches no member; it only passes `self` on
    // into the posted action, to be used when update runs it.
    const AnalyticsPlatform::Status status = AnalyticsPlatform::Check(folder);
    inbox->post([self, status] { self->OnDependencies(status); });
  }).detach();
}

// If the check fails, no fetch is started, so the switches stay as they were. Events can still be
// called; this method does not gate them.
void AnalyticsManager::OnDependencies(AnalyticsPlatform::Status status) {
  dependencyStatus = status;
  if (status == AnalyticsPlatform::Status::Available) {
    InitializeRemoteConfig();
    engine::Log::info("Analytics: the event outboxes are ready");
  } else {
    engine::Log::error("Analytics: the event outboxes cannot be used: " +
                       std::string(AnalyticsPlatform::StatusName(status)));
  }
}

void AnalyticsManager::InitializeRemoteConfig() {
  remoteConfig = parts_.remoteConfig ? parts_.remoteConfig : std::make_shared<LocalRemoteConfig>(folder_);
  // The callback may run on any thread, so it only moves the result into the inbox. It holds its
  // own reference to the queue for the same reason as the check does.
  remoteConfig->FetchAndActivate([inbox = inbox_, self = this](RemoteFetch fetch) {
    inbox->post([self, fetch = std::move(fetch)] { self->OnFetchComplete(fetch); });
  });
}

void AnalyticsManager::OnFetchComplete(const RemoteFetch& fetch) {
  // The task's outcome is only logged. Whether values are applied depends on lastFetchStatus
  // further down.
  switch (fetch.task) {
    case RemoteFetch::Task::Canceled: engine::Log::info("Fetch canceled."); break;
    case RemoteFetch::Task::Faulted: engine::Log::info("Fetch encountered an error."); break;
    case RemoteFetch::Task::Completed: engine::Log::info("Fetch completed successfully!"); break;
  }
  for (const std::string& problem : fetch.problems) engine::Log::warn(problem);
  switch (fetch.lastFetchStatus) {
    case RemoteFetch::Status::Success:
      engine::Log::info("Remote data loaded and ready (last fetch time " +
                        engine::deviceClock().nowUtc().toRoundTripText() + ").");
      // A value absent from the fetch leaves its switch unchanged, so a partial answer updates
      // only what it contains.
      if (fetch.values.showOpenAds) showOpenAds = *fetch.values.showOpenAds;
      if (fetch.values.inAppReview) inappReview = *fetch.values.inAppReview;
      break;
    case RemoteFetch::Status::Failure:
      // A throttled fetch and a plain error get different messages; any other reason is passed
      // over silently, and the switches keep their values in all these cases.
      if (fetch.lastFailureReason == RemoteFetch::FailureReason::Throttled)
        engine::Log::info("Fetch throttled until " + fetch.throttledEndTime);
      else if (fetch.lastFailureReason == RemoteFetch::FailureReason::Error)
        engine::Log::info("Fetch failed for unknown reason");
      break;
    case RemoteFetch::Status::Pending: engine::Log::info("Latest Fetch call still pending."); break;
  }
}

void AnalyticsManager::LogEvent(std::string_view name) { AnalyticsPlatform::LogEvent(name); }

void AnalyticsManager::LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
  // The parameter lives on this stack frame and the span points at it, so both are valid only
  // until the call returns.
  const AnalyticsOutbox::Param param{parameter, value};
  AnalyticsPlatform::LogEvent(name, std::span(&param, 1));
}

void AnalyticsManager::SendAttributionEvent(std::string_view name) { AnalyticsPlatform::SendAttributionEvent(name); }

// The level becomes part of the event name, giving each level its own event: level 7 logs
// "start_level_7".
void AnalyticsManager::PushEventLevelStart(int currentLv) { numbered("start_level_", currentLv); }
void AnalyticsManager::PushEventLevelLose(int currentLv) { numbered("lost_level_", currentLv); }
void AnalyticsManager::PushEventSelectCharacterAds() { LogEvent("select_character_ads"); }
void AnalyticsManager::PushEventWheelAds() { LogEvent("wheel_ads"); }
// Here the number travels as a parameter under one fixed name: monster 4 logs "unlock_time_eggs"
// with monster_id 4.
void AnalyticsManager::PushEventUnlockEgg(int monsterID) { LogEvent("unlock_time_eggs", "monster_id", monsterID); }
void AnalyticsManager::PushEventX2Food() { LogEvent("X2_food_ads"); }
void AnalyticsManager::PushEvenX3Speed() { LogEvent("speed_ads"); }
void AnalyticsManager::PushEventUpgradeMonster(int monsterID) {
  LogEvent("upgrade_monster_ads", "monster_id", monsterID);
}
void AnalyticsManager::PushEventUpgradeMonsterAttack(int monsterID) {
  LogEvent("upgrade_monster_attack_ads", "monster_id", monsterID);
}
void AnalyticsManager::PushEventUpgradeMonsterHealth(int monsterID) {
  LogEvent("upgrade_monster_health_ads", "monster_id", monsterID);
}
void AnalyticsManager::PushEventBuy3Key() { LogEvent("rw_buy_3_key"); }
void AnalyticsManager::PushEventReciveSkin() { LogEvent("rw_get_skin"); }
void AnalyticsManager::PushEventMoneyIncome(int money) { LogEvent("money_income", "money", money); }
void AnalyticsManager::PushEventBuyMonsterIAP() { LogEvent("iap_monster"); }
void AnalyticsManager::PushEventChooseMonsterStart() { LogEvent("rw_choose_monster_start"); }
void AnalyticsManager::PushEventBuyNodAds() { LogEvent("iap_noads"); }
void AnalyticsManager::PushEventBuyShop() { LogEvent("buy_shop"); }
void AnalyticsManager::PushEventBuyShopAds() { LogEvent("buy_shop_ads"); }
void AnalyticsManager::PushEventClaimRewardDay1() { LogEvent("claim_daily_reward_day_1"); }
void AnalyticsManager::PushEventClaimRewardDay3() { LogEvent("claim_daily_reward_day_3"); }
void AnalyticsManager::PushEventClaimRewardDay7() { LogEvent("claim_daily_reward_day_7"); }

}  // namespace petloom
