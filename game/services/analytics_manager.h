#pragma once
// The game's named analytics events. Until an analytics platform is wired in, every
// event is written to the trace as kind "analytics": the service it is meant for,
// its name and its parameters. Events are fire-and-forget and callable at any time,
// with or without an AnalyticsManager in the scene.
#include <cstdint>
#include <string_view>

#include "engine/scene/component.h"

namespace petloom {

class AnalyticsManager : public engine::Component {
 public:
  // Remote switches; they keep these creation values until a fetch succeeds.
  bool showOpenAds = true;
  bool inappReview = false;

  // The first instance created (it survives scene changes); none before.
  static AnalyticsManager* Instance() { return instance_; }

  void awake() override;
  void onDestroy() override;
  // Re-runs the start-up check of the analytics platform.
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
  static void PushEventMoneyIncome(int money);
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
  static inline AnalyticsManager* instance_ = nullptr;
};

}  // namespace petloom
