#pragma once
// FOR THE ADVERT SERVICE'S MERGE: the game tests link this scripted stand-in for the
// advert facade instead of the "no network" one (this file's .cpp defines every
// facade function, so the library's no-network file is not linked into game_tests).
// With the real advert service, point the tests that set `ScriptedAdverts` at its
// scripted network and delete this pair of files.
//
// Default: no network (no reward ever ready; interstitial continuations run at once).
#include <functional>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

namespace scripted_adverts {

struct Script {
  bool rewardReady = false;  // ShowReward shows an advert (and keeps the reward until Finish)
  bool interReady = false;   // ShowInter shows an interstitial (and keeps the continuation until Close)
  int rewardRequests = 0;
  int interRequests = 0;
  struct Pending {
    std::function<void()> reward;
    engine::Ref<engine::GameObject> owner;
    bool hadOwner = false;
  };
  std::vector<Pending> pendingRewards;
  std::vector<std::function<void()>> pendingInters;
};

Script& Current();
void Reset();
// The shown rewarded advert ends watched: its reward runs (unless its owner is gone).
void FinishRewarded();
// The shown rewarded advert is closed early: its reward is dropped.
void CloseRewardedEarly();
void CloseInterstitial();

}  // namespace scripted_adverts
