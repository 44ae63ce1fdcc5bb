#include "game/endgame/rewarded_press.h"

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/core/behaviour_extension.h"
#include "game/services/ads_controller.h"
#include "game/services/ads_controller_extension.h"

namespace petloom {

void ShowRewardForPress(engine::Component& owner, std::function<void()> reward, std::function<void()> reenable) {
  auto granted = std::make_shared<bool>(false);
  const bool showing = AdsControllerExtension::ShowReward(
      [granted, reward = std::move(reward)] {
        if (*granted) return;
        *granted = true;
        if (reward) reward();
      },
      engine::Ref<engine::GameObject>(&owner.gameObject()));
  if (!showing) {
    if (reenable) reenable();
    return;
  }
  // The advert's reward and its close reach us through the main-thread queue, which
  // drains before delayed calls are polled: once nothing is on screen, a reward that
  // was earned has already run.
  BehaviourExtension::CallWithDelayWhile(
      owner,
      [] {
        const AdsController* ads = AdsController::instance();
        return ads && ads->FullScreenShowing();
      },
      [granted, reenable = std::move(reenable)] {
        if (!*granted && reenable) reenable();
      });
}

}  // namespace petloom
