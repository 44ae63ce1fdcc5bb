#pragma once
// A scripted ad network the tests answer by hand, the advert service put on an
// existing world with it, and a world holding just that service.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "game/services/ad_network.h"
#include "game/services/ads_controller.h"
#include "game/services/ads_settings.h"
#include "game/services/app_open_ad_manager.h"
#include "game/services/main_thread_dispatcher.h"
#include "game/services/mediation_adapter.h"
#include "tests/game/runner_test_support.h"

namespace ads_test {

using namespace petloom;

struct ScriptedNetwork : AdNetwork {
  struct Ad {
    AdTicket ticket = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    AdEvents events;
    bool loaded = false, shown = false, hidden = false, destroyed = false;
  };
  std::vector<Ad> ads;
  std::function<void()> initDone;
  bool paused = false;
  AdTicket next = 1;

  void Initialize(std::string_view, std::function<void()> done) override { initDone = std::move(done); }
  AdTicket Load(AdFormat f, std::string_view unit, AdEvents e) override {
    ads.push_back(Ad{next, f, std::string(unit), std::move(e)});
    return next++;
  }
  bool IsLoaded(AdTicket t) const override {
    for (const auto& a : ads)
      if (a.ticket == t) return a.loaded && !a.shown && !a.destroyed;
    return false;
  }
  bool Show(AdTicket t) override {
    Ad* a = byTicket(t);
    if (!a || !IsLoaded(t)) return false;
    if (a->format == AdFormat::Banner) return true;
    a->shown = true;
    if (a->events.opened) a->events.opened("opened");
    return true;
  }
  void Hide(AdTicket t) override {
    if (Ad* a = byTicket(t)) a->hidden = true;
  }
  void Destroy(AdTicket t) override {
    if (Ad* a = byTicket(t)) a->destroyed = true;
  }
  void SetPaused(bool p) override { paused = p; }

  Ad* byTicket(AdTicket t) {
    for (auto& a : ads)
      if (a.ticket == t) return &a;
    return nullptr;
  }
  // The latest load of a format.
  Ad* last(AdFormat f) {
    for (auto it = ads.rbegin(); it != ads.rend(); ++it)
      if (it->format == f) return &*it;
    return nullptr;
  }
  // How many adverts of a format were put on screen.
  int shows(AdFormat f) const {
    return static_cast<int>(
        std::count_if(ads.begin(), ads.end(), [f](const Ad& a) { return a.format == f && a.shown; }));
  }
  int loads(AdFormat f) const {
    return static_cast<int>(std::count_if(ads.begin(), ads.end(), [f](const Ad& a) { return a.format == f; }));
  }
  std::vector<std::string> units(AdFormat f) const {
    std::vector<std::string> out;
    for (const auto& a : ads)
      if (a.format == f) out.push_back(a.unit);
    return out;
  }
  void succeed(AdFormat f) {
    Ad* a = last(f);
    a->loaded = true;
    if (a->events.loaded) a->events.loaded("loaded");
  }
  void fail(AdFormat f) {
    Ad* a = last(f);
    if (a->events.failedToLoad) a->events.failedToLoad({3, "No fill."});
  }
  void close(AdFormat f) {
    Ad* a = last(f);
    if (a->events.closed) a->events.closed("closed");
  }
  void earn(AdFormat f) {
    Ad* a = last(f);
    if (a->events.earnedReward) a->events.earnedReward("earned");
  }
  void failToShow(AdFormat f) {
    Ad* a = last(f);
    if (a->events.failedToShow) a->events.failedToShow({2, "could not show"});
  }
};

inline AdsSettings TieredSettings(AdsType type = AdsType::TieredNetwork) {
  AdsSettings s;
  s.usable = true;
  s.adsType = type;
  s.TimeShowInter = 30.0f;
  s.interstitialIDs = {"inter-1", "inter-2", "inter-3"};
  s.rewardIDs = {"reward-1", "reward-2", "reward-3"};
  s.bannerIDs = {"banner-1", "banner-2", "banner-3"};
  s.openAdIDs = {"open-1", "open-2", "open-3"};
  s.mediationAppKey = "0a1b2c3d";
  return s;
}

// The advert service's objects, as the game puts them on one root object.
struct AdsService {
  MainThreadDispatcher* dispatcher = nullptr;
  AdsController* ads = nullptr;
  MediationAdapter* adapter = nullptr;
};

// Adds the advert service on `net` to a world that may already hold a scene. The
// network must outlive the world's objects.
inline AdsService AddAdsService(engine::World& w, ScriptedNetwork& net, AdsSettings settings = TieredSettings()) {
  AdsService s;
  auto& root = w.create("AdsController");
  s.dispatcher = &root.addComponent<MainThreadDispatcher>();
  MediationAdapterParts m;
  m.network = &net;
  m.inbox = s.dispatcher->inbox();
  m.appkey = settings.mediationAppKey;
  s.adapter = &root.addComponent<MediationAdapter>(std::move(m));
  AdsControllerParts parts;
  parts.settings = std::move(settings);
  parts.network = &net;
  parts.mediationAdapter = s.adapter;
  parts.dispatcher = s.dispatcher;
  s.ads = &root.addComponent<AdsController>(std::move(parts));
  return s;
}

// The advert service on a scripted network; Start() completes the network's start-up.
struct AdsWorld {
  ScriptedNetwork net;  // outlives the world's objects
  runner_test::World world;
  MainThreadDispatcher* dispatcher = nullptr;
  AdsController* ads = nullptr;
  MediationAdapter* adapter = nullptr;

  explicit AdsWorld(AdsSettings settings = TieredSettings()) {
    AppOpenAdManager::ResetForTests();
    const AdsService s = AddAdsService(world.w(), net, std::move(settings));
    dispatcher = s.dispatcher;
    ads = s.ads;
    adapter = s.adapter;
  }
  ~AdsWorld() { AppOpenAdManager::ResetForTests(); }

  void frame(float dt = 1.0f / 60.0f) { world.engine->frame(dt); }
  void Start() {
    if (net.initDone) net.initDone();
    frame();
  }
  // Start-up, then the first interstitial and rewarded loads filled.
  void StartLoaded() {
    Start();
    net.succeed(AdFormat::Interstitial);
    net.succeed(AdFormat::Rewarded);
    frame();
  }
};

}  // namespace ads_test
