#include "game/services/ads_controller_extension.h"

#include "game/services/ads_controller.h"

namespace petloom {

// Without a service in the process there are no adverts: nothing is rewarded and
// every flow goes on at once.
bool AdsControllerExtension::ShowReward(std::function<void()> reward, engine::Ref<engine::GameObject> owner) {
  AdsController* c = AdsController::instance();
  return c ? c->ShowReward(std::move(reward), owner) : false;
}

bool AdsControllerExtension::ShowInter(std::function<void()> continuation) {
  if (AdsController* c = AdsController::instance()) return c->ShowInter(std::move(continuation));
  if (continuation) continuation();
  return false;
}

void AdsControllerExtension::ShowBanner() {
  if (AdsController* c = AdsController::instance()) c->RequestBanner();
}

void AdsControllerExtension::HideBanner() {
  if (AdsController* c = AdsController::instance()) c->HideBanner();
}

}  // namespace petloom
