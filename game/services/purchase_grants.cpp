/*
 * Builds each product's grant as callbacks that separate what must survive a kill from what the
 * player sees. The store step puts the product's preferences and the journal's granted mark in one
 * durable write, so neither is kept without the other.
 */
#include "game/services/purchase_grants.h"

#include "engine/log/log.h"
#include "game/core/gameplay_controller.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/pet_follow_nest_controller.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/analytics_manager.h"

namespace petloom {

using PM = PreferencesManager;

PurchaseGrant RemoveAdsGrant(RemoveAdsGrantParts parts) {
  PurchaseGrant g;
  g.store = [](const PurchaseJournal::GrantedMark& mark) {
    const engine::Prefs::IntWrite writes[] = {{PM::ADS_REMOVE, 1}, mark.write()};
    return PM::SetIntsDurable(writes);
  };
  g.show = [after = std::move(parts.afterGrant)] {
    AnalyticsManager::PushEventBuyNodAds();
    AdsControllerExtension::HideBanner();
    if (after) after();
  };
  return g;
}

PurchaseGrant MonsterPackGrant(MonsterPackGrantParts parts) {
  PurchaseGrant g;
  g.store = [](const PurchaseJournal::GrantedMark& mark) {
    // Named locals, because the writes below use views of these keys and need them alive until the
    // write is done.
    const PrefKey collected0(PM::ITEM_SKIN_COLLECTED, MonsterPack::ITEMS[0]);
    const PrefKey collected1(PM::ITEM_SKIN_COLLECTED, MonsterPack::ITEMS[1]);
    const PrefKey locked0(PM::ITEM_SKIN, MonsterPack::ITEMS[0]);
    const PrefKey locked1(PM::ITEM_SKIN, MonsterPack::ITEMS[1]);
    // For items 12 and 6 the collected key becomes 1 and the ITEM_SKIN key 0, which is how an
    // owned item is stored.
    const engine::Prefs::IntWrite writes[] = {
        {PM::HAS_IAP, 0},       {PM::NOTIFY_PET, 1},       {collected0.view(), 1},
        {collected1.view(), 1}, {locked0.view(), 0},       {locked1.view(), 0},
        {PM::CURRENT_PET_FOLLOW, MonsterPack::PET_ID},    mark.write()};
    return PM::SetIntsDurable(writes);
  };
  g.finish = [] {
    PetSO* pet = GameConfigsSO::Instance().Pet(MonsterPack::PET_ID);
    if (!pet) {
      engine::Log::warnf("IAPManager: the pack's pet {} is not in the catalogue; the pack gives its items only",
                         MonsterPack::PET_ID);
      // With no pet there is no file to save, so this does not count as a failed finish.
      return true;
    }
    // Unlocking again gives the same result, so this step may be repeated; the outcome of the save
    // is passed back.
    pet->SetIsPetUnlock(true);
    return pet->SaveData();
  };
  g.show = [parts = std::move(parts)] {
    if (parts.StartSelectPetFollow) parts.StartSelectPetFollow();
    AnalyticsManager::PushEventBuyMonsterIAP();
    PetFollowNestController::onChangePetFollowUnlock.invoke();
    GameplayController::PetFollowChangedAction.invoke(MonsterPack::PET_ID);
    if (parts.StopSelectPetFollow) parts.StopSelectPetFollow();
    if (parts.afterGrant) parts.afterGrant();
  };
  return g;
}

}  // namespace petloom
