#pragma once
// Shows the app-open advert when the player comes back after leaving the game on their
// own, never right after one of the service's own full-screen adverts:
//   pause:  OpenAdsFlag 0 becomes 2 (left on their own); 1 (an advert had the screen) stays;
//   resume: with 2 the app-open advert shows if one is available; then the flag is 0.
#include "game/core/singleton.h"

namespace petloom {

class AppOpenAdLauncher : public Singleton<AppOpenAdLauncher> {
 public:
  void onApplicationPause(bool paused) override;

 protected:
  void OnCreatedSingleton() override;
};

}  // namespace petloom
