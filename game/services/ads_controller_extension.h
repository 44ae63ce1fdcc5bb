#pragma once
// The one door every advert goes through. Callers pass what the advert grants or
// what follows it; the advert service never knows what that is.
#include <functional>

#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

namespace petloom {

class AdsControllerExtension {
 public:
  // Runs `reward` once, on the main thread, only after a rewarded advert was watched to the end.
  // A reward whose `owner` object is gone by then is dropped. Returns true while an advert is being
  // shown for this request; false when none is ready (then nothing runs: re-enable your button).
  static bool ShowReward(std::function<void()> reward, engine::Ref<engine::GameObject> owner = {});
  // Runs `continuation` after an interstitial closes, or at once when none is shown (cooldown,
  // adverts removed, none loaded, no network). Returns true when an interstitial is being shown.
  static bool ShowInter(std::function<void()> continuation);
  static void ShowBanner();
  static void HideBanner();
};

}  // namespace petloom
