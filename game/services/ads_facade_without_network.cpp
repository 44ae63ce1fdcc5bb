// The advert facade with no advert network behind it: no rewarded advert is ever
// ready, and every interstitial continuation runs at once.
#include "game/services/ads_controller_extension.h"

namespace petloom {

bool AdsControllerExtension::ShowReward(std::function<void()>, engine::Ref<engine::GameObject>) { return false; }

bool AdsControllerExtension::ShowInter(std::function<void()> continuation) {
  if (continuation) continuation();
  return false;
}

void AdsControllerExtension::ShowBanner() {}
void AdsControllerExtension::HideBanner() {}

}  // namespace petloom
