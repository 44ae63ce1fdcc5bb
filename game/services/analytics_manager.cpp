#include "game/services/analytics_manager.h"

#include <string>

#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace petloom {

namespace {

constexpr std::string_view kAnalyticsService = "analytics";
constexpr std::string_view kAttributionService = "attribution";

void write(std::string_view service, std::string_view name, nlohmann::ordered_json params) {
  if (!engine::Trace::enabled()) return;
  nlohmann::ordered_json fields;
  fields["service"] = service;
  fields["name"] = name;
  fields["params"] = std::move(params);
  engine::Trace::write("analytics", fields);
}

void numbered(std::string_view prefix, int n) {
  if (!engine::Trace::enabled()) return;
  std::string name(prefix);
  name += std::to_string(n);
  AnalyticsManager::LogEvent(name);
}

}  // namespace

void AnalyticsManager::awake() {
  if (instance_ && instance_ != this) return;
  instance_ = this;
  if (!gameObject().parent()) gameObject().world().dontDestroyOnLoad(gameObject());
  InitService();
}

void AnalyticsManager::onDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void AnalyticsManager::InitService() {
  engine::Log::info("Analytics: no analytics platform in this build; events are written to the trace");
}

void AnalyticsManager::LogEvent(std::string_view name) { write(kAnalyticsService, name, nlohmann::ordered_json::object()); }

void AnalyticsManager::LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
  if (!engine::Trace::enabled()) return;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  params[std::string(parameter)] = value;
  write(kAnalyticsService, name, std::move(params));
}

void AnalyticsManager::SendAttributionEvent(std::string_view name) {
  write(kAttributionService, name, nlohmann::ordered_json::object());
}

void AnalyticsManager::PushEventLevelStart(int currentLv) { numbered("start_level_", currentLv); }
void AnalyticsManager::PushEventLevelLose(int currentLv) { numbered("lost_level_", currentLv); }
void AnalyticsManager::PushEventSelectCharacterAds() { LogEvent("select_character_ads"); }
void AnalyticsManager::PushEventWheelAds() { LogEvent("wheel_ads"); }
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
