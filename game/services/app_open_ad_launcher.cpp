/*
 * Decides on resume whether to ask for the app-open advert, from what OpenAdsFlag recorded at the
 * pause.
 */
#include "game/services/app_open_ad_launcher.h"

#include "game/services/app_open_ad_manager.h"

namespace petloom {

void AppOpenAdLauncher::OnCreatedSingleton() {
  if (!gameObject().parent()) gameObject().world().dontDestroyOnLoad(gameObject());
}

void AppOpenAdLauncher::onApplicationPause(bool paused) {
  int& flag = AppOpenAdManager::OpenAdsFlag;
  if (paused) {
    if (flag == 0) flag = 2;
    return;
  }
  if (flag == 2) AppOpenAdManager::Instance().ShowAdIfAvailable();
  // A 1 therefore holds back one return only.
  flag = 0;
}

}  // namespace petloom
