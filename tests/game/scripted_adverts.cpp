/*
 * Answers the advert facade from one shared script: each Show call counts its request and, if the
 * script says an advert is ready, parks the callback until a test ends the advert. Finishing runs
 * the parked rewards, while closing early drops them. The script is static and outlives a test, so
 * Reset is needed between tests.
 */
#include "tests/game/scripted_adverts.h"

#include "game/services/ads_controller_extension.h"

namespace scripted_adverts {

Script& Current() {
  static Script s;
  return s;
}

void Reset() { Current() = Script{}; }

void FinishRewarded() {
  // The list is emptied before the rewards run, so a reward that asks for another advert adds to a
  // fresh list instead of the one being walked.
  auto pending = std::move(Current().pendingRewards);
  Current().pendingRewards.clear();
  for (auto& p : pending)
    if (p.reward && (!p.hadOwner || p.owner.get())) p.reward();
}

void CloseRewardedEarly() { Current().pendingRewards.clear(); }

void CloseInterstitial() {
  auto pending = std::move(Current().pendingInters);
  Current().pendingInters.clear();
  for (auto& c : pending)
    if (c) c();
}

}  // namespace scripted_adverts

namespace petloom {

bool AdsControllerExtension::ShowReward(std::function<void()> reward, engine::Ref<engine::GameObject> owner) {
  auto& s = scripted_adverts::Current();
  ++s.rewardRequests;
  if (!s.rewardReady) return false;
  // Remembered now because a null owner later could mean either "never had one", which still pays,
  // or "gone since", which does not.
  const bool hadOwner = owner.get() != nullptr;
  s.pendingRewards.push_back({std::move(reward), owner, hadOwner});
  return true;
}

bool AdsControllerExtension::ShowInter(std::function<void()> continuation) {
  auto& s = scripted_adverts::Current();
  ++s.interRequests;
  if (!s.interReady) {
    if (continuation) continuation();
    return false;
  }
  s.pendingInters.push_back(std::move(continuation));
  return true;
}

void AdsControllerExtension::ShowBanner() {}
void AdsControllerExtension::HideBanner() {}

}  // namespace petloom
