// The advert service on a scripted network: interstitial pacing and continuations,
// rewards bound to one advert, tier rotation, the app-open advert and its age rule,
// work handed to the main thread, and the settings' fallbacks.
#include <gtest/gtest.h>

#include <thread>

#include "engine/app/window_presence.h"
#include "engine/device/fake_clock.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "game/data/preferences_manager.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/app_open_ad_launcher.h"
#include "tests/game/ads_test_support.h"

using namespace petloom;
using ads_test::AdsWorld;
using ads_test::TieredSettings;

namespace {

// The callback from fn() keeps a pointer to this counter, so the counter must stay in place and in
// scope for as long as the service may still call it.
struct Counter {
  int runs = 0;
  std::function<void()> fn() {
    return [this] { ++runs; };
  }
};

}  // namespace

// Drives the whole pacing cycle: show, close, refusal within the cooldown, then a show once it has
// run out. ShowInter returns true only when an advert takes the screen and holds the continuation
// back; false means the continuation has already run.
TEST(AdsInterstitial, FirstRestartShowsTheLoadedAdvertAndASecondWithinTheCooldownGoesOnAtOnce) {
  AdsWorld a;
  a.StartLoaded();
  Counter restart;
  EXPECT_TRUE(AdsControllerExtension::ShowInter(restart.fn()));
  EXPECT_EQ(restart.runs, 0) << "the restart waits for the advert";
  // The flag is up while the interstitial covers the game.
  // LeavingDuringAnInterstitialShowsNoAppOpenAdvertOnReturn checks the other half: after a pause
  // and resume it is 0 again and no app-open advert was shown.
  EXPECT_EQ(AppOpenAdManager::OpenAdsFlag, 1);
  a.net.close(AdFormat::Interstitial);
  EXPECT_EQ(restart.runs, 0) << "a network event only enqueues";
  a.frame();
  EXPECT_EQ(restart.runs, 1);
  // The frame that handles the close may already take its own 1/60 s (about 0.017) off the 30 s,
  // hence the tolerance of 0.05.
  EXPECT_NEAR(a.ads->timeShowInterValue(), 30.0f, 0.05f) << "the cooldown starts when the advert closes";
  EXPECT_EQ(a.net.loads(AdFormat::Interstitial), 2) << "the next interstitial is requested on close";

  // Fills the load requested on close, so that only the cooldown can be the reason for the refusal
  // below.
  a.net.succeed(AdFormat::Interstitial);
  a.frame();
  Counter second;
  EXPECT_FALSE(AdsControllerExtension::ShowInter(second.fn()));
  EXPECT_EQ(second.runs, 1) << "within the cooldown the flow goes on at once";
  EXPECT_TRUE(a.ads->InterstitialLoaded()) << "and the loaded advert is kept for later";

  // Half a second more than the 30 s of TieredSettings, and the advert kept from the refused call
  // is the one that can now be shown.
  a.world.runFor(30.5f, 0.05f);
  Counter third;
  EXPECT_TRUE(AdsControllerExtension::ShowInter(third.fn()));
  EXPECT_EQ(third.runs, 0);
}

TEST(AdsInterstitial, TheCooldownCountsScaledTime) {
  AdsWorld a;
  a.StartLoaded();
  AdsControllerExtension::ShowInter([] {});
  a.net.close(AdFormat::Interstitial);
  a.frame();
  // Read after the frame that handled the close, because the cooldown has not started before it.
  const float left = a.ads->timeShowInterValue();
  engine::Time::setTimeScale(0.0f);
  a.world.runFor(5.0f);
  // The scale is set through a static call, not on this test's world, so it is put back to 1
  // before the test ends.
  engine::Time::setTimeScale(1.0f);
  EXPECT_FLOAT_EQ(a.ads->timeShowInterValue(), left);
}

// One reason for not showing an interstitial. Each case gets a fresh world built from `settings`,
// and `arrange` brings it to the point just before the ShowInter under test.
struct NoAdvertCase {
  const char* name;
  std::function<void(AdsWorld&)> arrange;
  AdsSettings settings = TieredSettings();
};

TEST(AdsInterstitial, TheContinuationRunsOnceAtOnceWheneverNoInterstitialIsShown) {
  // Keeps all the tiered identifiers and changes only the `usable` flag, so the flag alone must
  // stop the adverts.
  AdsSettings unusable = TieredSettings();
  unusable.usable = false;
  const NoAdvertCase cases[] = {
      {"none loaded yet", [](AdsWorld& a) { a.Start(); }},
      {"adverts removed",
       [](AdsWorld& a) {
         a.StartLoaded();
         PreferencesManager::SetIsAdsRemoved(true);
       }},
      {"cooldown running",
       [](AdsWorld& a) {
         // Shows and closes one interstitial to start the cooldown, then fills the next load.
         // Without that second fill the case would only repeat "none loaded yet".
         a.StartLoaded();
         AdsControllerExtension::ShowInter([] {});
         a.net.close(AdFormat::Interstitial);
         a.frame();
         a.net.succeed(AdFormat::Interstitial);
         a.frame();
       }},
      {"another advert on screen",
       [](AdsWorld& a) {
         a.StartLoaded();
         // An ASSERT inside a lambda leaves only the lambda: on failure the test is marked failed,
         // but the loop below still goes on with this case.
         ASSERT_TRUE(AdsControllerExtension::ShowReward([] {}));
       }},
      {"spare network (no network behind it)", [](AdsWorld& a) { a.Start(); }, TieredSettings(AdsType::SpareNetwork)},
      {"settings unusable", [](AdsWorld& a) { a.Start(); }, unusable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld a(c.settings);
    c.arrange(a);
    Counter flow;
    EXPECT_FALSE(AdsControllerExtension::ShowInter(flow.fn()));
    EXPECT_EQ(flow.runs, 1);
    // Whatever the network does afterwards, the flow never runs twice.
    if (auto* inter = a.net.last(AdFormat::Interstitial)) {
      // The events are called directly, behind the null check on `last`, because the network's
      // close() and failToShow() expect that a load of the format exists.
      if (inter->events.closed) inter->events.closed("closed");
      if (inter->events.failedToShow) inter->events.failedToShow({2, "x"});
    }
    // The second frame catches work that the first one queued again, since an action enqueued
    // while the queue runs waits for the next frame.
    a.frame();
    a.frame();
    EXPECT_EQ(flow.runs, 1);
  }
}

// No AdsWorld is built here, so the helpers find no controller. The two kinds then differ: the
// game flow must go on, so the interstitial's continuation runs, while a reward nobody watched an
// advert for is not given.
TEST(AdsInterstitial, NoServiceInTheProcessMeansNoAdverts) {
  ASSERT_EQ(AdsController::instance(), nullptr);
  Counter flow, reward;
  EXPECT_FALSE(AdsControllerExtension::ShowInter(flow.fn()));
  EXPECT_EQ(flow.runs, 1);
  EXPECT_FALSE(AdsControllerExtension::ShowReward(reward.fn()));
  EXPECT_EQ(reward.runs, 0);
}

// The network has already accepted the show when the failure arrives, so ShowInter has returned
// true and the continuation is waiting. The failure must release it, and the later close must find
// nothing left to run.
TEST(AdsInterstitial, AFailureToShowStillRunsTheContinuationOnce) {
  AdsWorld a;
  a.StartLoaded();
  Counter flow;
  ASSERT_TRUE(AdsControllerExtension::ShowInter(flow.fn()));
  a.net.failToShow(AdFormat::Interstitial);
  a.frame();
  EXPECT_EQ(flow.runs, 1);
  EXPECT_FALSE(a.ads->FullScreenShowing());
  a.net.close(AdFormat::Interstitial);  // a stray close of the same advert
  a.frame();
  EXPECT_EQ(flow.runs, 1);
}

TEST(AdsInterstitial, LeavingDuringAnInterstitialShowsNoAppOpenAdvertOnReturn) {
  AdsWorld a;
  a.world.w().create("Launcher").addComponent<AppOpenAdLauncher>();
  a.StartLoaded();
  // StartLoaded fills only the interstitial and rewarded loads. The app-open advert is filled
  // separately, so that one is ready and its absence on return is not merely for lack of an
  // advert.
  a.net.succeed(AdFormat::AppOpen);
  a.frame();
  ASSERT_TRUE(AppOpenAdManager::Instance().IsAdAvailable());
  AdsControllerExtension::ShowInter([] {});
  a.world.engine->setPaused(true);
  a.world.engine->setPaused(false);
  EXPECT_FALSE(a.net.last(AdFormat::AppOpen)->shown);
  EXPECT_EQ(AppOpenAdManager::OpenAdsFlag, 0);
}

TEST(AdsRewarded, TheRewardRunsOnlyWhenWatchedToTheEndAndStartsTheCooldown) {
  AdsWorld a;
  a.StartLoaded();
  Counter reward;
  ASSERT_TRUE(AdsControllerExtension::ShowReward(reward.fn()));
  a.frame();
  EXPECT_EQ(reward.runs, 0);
  a.net.earn(AdFormat::Rewarded);
  a.frame();
  EXPECT_EQ(reward.runs, 1);
  // The limit of 29 leaves room for the frame time already taken off the 30 s.
  EXPECT_GT(a.ads->timeShowInterValue(), 29.0f) << "a reward starts the interstitial cooldown";
  a.net.close(AdFormat::Rewarded);
  a.frame();
  EXPECT_FALSE(a.ads->FullScreenShowing());
  EXPECT_EQ(a.net.loads(AdFormat::Rewarded), 2) << "the next rewarded advert is requested on close";
}

TEST(AdsRewarded, ClosedEarlyGivesNothingEvenIfALateRewardEventArrives) {
  AdsWorld a;
  a.StartLoaded();
  Counter reward;
  ASSERT_TRUE(AdsControllerExtension::ShowReward(reward.fn()));
  auto* shown = a.net.last(AdFormat::Rewarded);
  shown->events.closed("closed");
  a.frame();
  shown->events.earnedReward("late");
  a.frame();
  EXPECT_EQ(reward.runs, 0);
  // The cooldown is tied to the reward being granted, not to the advert being shown, so an advert
  // closed early leaves it at zero.
  EXPECT_FLOAT_EQ(a.ads->timeShowInterValue(), 0.0f);
}

// Covers both ways a duplicate can come: two events waiting in the same frame's queue, and a third
// arriving after the reward was already granted.
TEST(AdsRewarded, ARewardEventArrivingTwiceGrantsOnce) {
  AdsWorld a;
  a.StartLoaded();
  Counter reward;
  ASSERT_TRUE(AdsControllerExtension::ShowReward(reward.fn()));
  a.net.earn(AdFormat::Rewarded);
  a.net.earn(AdFormat::Rewarded);
  a.frame();
  a.net.earn(AdFormat::Rewarded);
  a.frame();
  EXPECT_EQ(reward.runs, 1);
}

// The owner passed to ShowReward is destroyed while the advert is on screen. The reward is then
// dropped even though the advert was watched to the end, so a callback never acts for an object
// that is gone.
TEST(AdsRewarded, ARewardWhoseOwnerIsGoneIsDropped) {
  AdsWorld a;
  a.StartLoaded();
  auto& button = a.world.w().create("ClaimButton");
  Counter reward;
  ASSERT_TRUE(AdsControllerExtension::ShowReward(reward.fn(), engine::Ref<engine::GameObject>(&button)));
  a.world.w().destroy(button);
  a.frame();
  a.net.earn(AdFormat::Rewarded);
  a.frame();
  EXPECT_EQ(reward.runs, 0);
}

// The failed first load is not retried by itself; the press that finds nothing makes the second
// request. The callback of that press is not kept, so the final count is 1 and not 2.
TEST(AdsRewarded, NothingLoadedGivesNothingAndRequestsOneThatALaterPressShows) {
  AdsWorld a;
  a.Start();
  Counter reward;
  a.net.fail(AdFormat::Rewarded);
  a.frame();
  EXPECT_FALSE(AdsControllerExtension::ShowReward(reward.fn()));
  EXPECT_EQ(a.net.loads(AdFormat::Rewarded), 2);
  a.net.succeed(AdFormat::Rewarded);
  a.frame();
  EXPECT_TRUE(AdsControllerExtension::ShowReward(reward.fn()));
  a.net.earn(AdFormat::Rewarded);
  a.frame();
  EXPECT_EQ(reward.runs, 1);
}

TEST(AdsRemoved, NoBannerInterstitialOrAppOpenButRewardedAdvertsStay) {
  AdsWorld a;
  a.world.w().create("Launcher").addComponent<AppOpenAdLauncher>();
  // Set before start-up, so the app-open advert is not even requested, rather than loaded and then
  // held back.
  PreferencesManager::SetIsAdsRemoved(true);
  a.StartLoaded();
  EXPECT_EQ(a.net.loads(AdFormat::AppOpen), 0);
  AdsControllerExtension::ShowBanner();
  EXPECT_EQ(a.net.loads(AdFormat::Banner), 0);
  Counter flow, reward;
  EXPECT_FALSE(AdsControllerExtension::ShowInter(flow.fn()));
  EXPECT_EQ(flow.runs, 1);
  EXPECT_TRUE(AdsControllerExtension::ShowReward(reward.fn()));
  a.net.earn(AdFormat::Rewarded);
  a.frame();
  EXPECT_EQ(reward.runs, 1);
}

TEST(AdsTiers, ThreeFailedLoadsWalkThroughTheTiersAndBackAndALoadResetsThem) {
  struct Case {
    AdFormat format;
    // Calling the show function with nothing loaded is what makes the service request another
    // load.
    std::function<void(AdsWorld&)> request;  // asks for the next load
    std::function<int(const AdsController&)> tier;
    const char* prefix;
  };
  const Case cases[] = {
      {AdFormat::Interstitial, [](AdsWorld&) { AdsControllerExtension::ShowInter([] {}); },
       [](const AdsController& c) { return c.inter_tier(); }, "inter-"},
      {AdFormat::Rewarded, [](AdsWorld&) { AdsControllerExtension::ShowReward([] {}); },
       [](const AdsController& c) { return c.reward_tier(); }, "reward-"},
      {AdFormat::Banner, [](AdsWorld&) { AdsControllerExtension::ShowBanner(); },
       [](const AdsController& c) { return c.banner_tier(); }, "banner-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    AdsWorld a;
    a.Start();
    // Start-up requests the interstitial and rewarded adverts but no banner, so the banner's first
    // load has to be asked for here.
    if (c.format == AdFormat::Banner) c.request(a);
    std::vector<int> tiers;
    // Starting at tier 0 with unit 1: the first failure moves to tier 1 and requests unit 2, the
    // second to tier 2 and unit 3, the third back to tier 0 and unit 1. That makes four loads, the
    // first one included.
    for (int i = 0; i < 3; ++i) {
      a.net.fail(c.format);
      a.frame();
      tiers.push_back(c.tier(*a.ads));
      c.request(a);
    }
    EXPECT_EQ(tiers, (std::vector<int>{1, 2, 0}));
    const std::string p = c.prefix;
    EXPECT_EQ(a.net.units(c.format), (std::vector<std::string>{p + "1", p + "2", p + "3", p + "1"}))
        << "no automatic retry: one load per request";
    // The walk ended at tier 0, where a reset would not show. One more failure moves the tier to
    // 1, so the 0 after the successful load proves the reset.
    a.net.fail(c.format);
    a.frame();
    c.request(a);
    a.net.succeed(c.format);
    a.frame();
    EXPECT_EQ(c.tier(*a.ads), 0);
  }
}

TEST(AdsThreads, NetworkEventsFromAnotherThreadChangeNothingUntilTheMainThreadRunsThem) {
  AdsWorld a;
  a.StartLoaded();
  Counter reward;
  ASSERT_TRUE(AdsControllerExtension::ShowReward(reward.fn()));
  std::thread network([&] {
    for (int i = 0; i < 50; ++i) a.net.earn(AdFormat::Rewarded);
    a.net.close(AdFormat::Rewarded);
  });
  // Joining first means that all 51 events have been sent before anything is checked, so the
  // unchanged state shows that they wait for a frame and not that they were late.
  network.join();
  EXPECT_EQ(reward.runs, 0);
  EXPECT_FLOAT_EQ(a.ads->timeShowInterValue(), 0.0f);
  EXPECT_TRUE(a.ads->FullScreenShowing());
  a.frame();
  EXPECT_EQ(reward.runs, 1);
  EXPECT_FALSE(a.ads->FullScreenShowing());
}

// The queue runs only what it held when the frame began. Draining it until empty would give 1, 2,
// 3 in one frame, and an action that enqueues itself again would never let the frame end.
TEST(AdsThreads, AQueuedActionMayEnqueueAgainAndItRunsInTheNextFrame) {
  AdsWorld a;
  std::vector<int> order;
  a.dispatcher->Enqueue([&] {
    order.push_back(1);
    a.dispatcher->Enqueue([&] { order.push_back(3); });
  });
  a.dispatcher->Enqueue([&] { order.push_back(2); });
  a.frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  a.frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(AdsMediated, InterstitialAndRewardGoThroughTheAdapter) {
  AdsWorld a(TieredSettings(AdsType::MediatedNetwork));
  a.Start();
  a.net.succeed(AdFormat::Interstitial);
  a.net.succeed(AdFormat::Rewarded);
  a.frame();
  EXPECT_TRUE(a.adapter->rewardedVideoAvailability);
  Counter flow;
  ASSERT_TRUE(AdsControllerExtension::ShowInter(flow.fn()));
  a.net.close(AdFormat::Interstitial);
  // Leaves a few frames for the event to pass through the adapter to the controller, without
  // fixing how many it takes. Three frames cost about 0.05 s of the cooldown, well within the
  // check against 29.
  for (int i = 0; i < 3; ++i) a.frame();
  EXPECT_EQ(flow.runs, 1);
  EXPECT_GT(a.ads->timeShowInterValue(), 29.0f);
  EXPECT_EQ(a.net.loads(AdFormat::AppOpen), 0) << "only the tiered network serves app-open adverts";

  Counter reward;
  // The interstitial's cooldown is still running here, but it does not hold back rewarded adverts.
  ASSERT_TRUE(AdsControllerExtension::ShowReward(reward.fn()));
  a.net.earn(AdFormat::Rewarded);
  a.net.earn(AdFormat::Rewarded);
  a.net.close(AdFormat::Rewarded);
  for (int i = 0; i < 3; ++i) a.frame();
  EXPECT_EQ(reward.runs, 1);
  EXPECT_FALSE(a.ads->FullScreenShowing());
}

// ---- App-open advert ----------------------------------------------------------

TEST(AdsAppOpen, LoadsFailingAtTiersOneToThreeTryEachOnceThenWaitForTheNextLoad) {
  AdsWorld a;
  a.Start();
  // Unlike the other formats, a failed app-open load requests the next tier by itself, so nothing
  // is asked for between the failures. After the third tier it stops.
  for (int i = 0; i < 3; ++i) {
    a.net.fail(AdFormat::AppOpen);
    a.frame();
  }
  EXPECT_EQ(a.net.units(AdFormat::AppOpen), (std::vector<std::string>{"open-1", "open-2", "open-3"}));
  a.world.runFor(1.0f);
  EXPECT_EQ(a.net.loads(AdFormat::AppOpen), 3) << "no attempt until the next LoadAd";
  // This index counts from 1, while inter_tier() and its siblings count from 0; 1 means the walk
  // is back at the first tier.
  EXPECT_EQ(AppOpenAdManager::Instance().tierIndex(), 1);
  AppOpenAdManager::Instance().LoadAd();
  EXPECT_EQ(a.net.units(AdFormat::AppOpen).back(), "open-1");
}

TEST(AdsAppOpen, ShownOnReturnOnlyWhileYoungerThanFourHoursOnTheMonotonicClock) {
  struct Case {
    const char* name;
    double monotonicHours;  // time passed on the monotonic clock
    double wallHours;       // how far the wall clock moved meanwhile
    bool shown;
  };
  const Case cases[] = {
      {"loaded 3 h ago", 3, 3, true},
      {"loaded 5 h ago", 5, 5, false},
      {"3 h, wall clock set back a day", 3, -24, true},
      {"1 h, wall clock set ahead 6 h", 1, 6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::FakeClock clock;
    // The clock is replaced before the world is built, so the load time is taken from it. The
    // inner block ends the world before the device clock is put back and the fake one goes out of
    // scope.
    engine::setDeviceClock(&clock);
    {
      AdsWorld a;
      a.world.w().create("Launcher").addComponent<AppOpenAdLauncher>();
      a.Start();
      a.net.succeed(AdFormat::AppOpen);
      a.frame();
      clock.advance(engine::TimeSpan::fromHours(c.monotonicHours));
      // Advancing the clock moves the wall time too, so only the difference is added. For 3 h with
      // the wall set back a day, that is -24 - 3 = -27 h, leaving the wall clock 24 h behind its
      // start.
      clock.setUtc(clock.nowUtc() + engine::TimeSpan::fromHours(c.wallHours - c.monotonicHours));
      a.world.engine->setPaused(true);  // the player leaves from the menu
      a.world.engine->setPaused(false);
      // Looks at the first load of the start-up, the app-open advert filled above, because last()
      // would return a newer load if the advert had been replaced.
      EXPECT_EQ(a.net.ads[0].shown, c.shown);
      EXPECT_EQ(AppOpenAdManager::OpenAdsFlag, 0);
    }
    engine::setDeviceClock(nullptr);
  }
}

TEST(AdsAppOpen, OnlyAMinimisedWindowCountsAsLeavingTheGame) {
  using T = engine::WindowEvent::Type;
  struct Case {
    const char* name;
    std::vector<T> events;
    bool shown;
  } cases[] = {
      {"alt-tab away and back", {T::FocusLost, T::FocusGained}, false},
      {"minimised and restored", {T::FocusLost, T::Minimised, T::Restored, T::FocusGained}, true},
      {"restored after a maximise", {T::Restored}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld a;
    a.world.w().create("Launcher").addComponent<AppOpenAdLauncher>();
    a.Start();
    a.net.succeed(AdFormat::AppOpen);
    a.frame();
    // Turns window events into pausing and resuming the engine. Losing focus alone does not count,
    // and a Restored without an earlier Minimised is not a return to the game.
    engine::WindowPresence presence(*a.world.engine, nullptr);
    for (T t : c.events) {
      engine::WindowEvent e;
      e.type = t;
      presence.apply(e);
      a.frame();
    }
    EXPECT_EQ(a.net.ads[0].shown, c.shown);
    EXPECT_EQ(AppOpenAdManager::OpenAdsFlag, 0);
  }
}

TEST(AdsAppOpen, DismissedAdvertIsReplaced) {
  AdsWorld a;
  a.world.w().create("Launcher").addComponent<AppOpenAdLauncher>();
  a.Start();
  a.net.succeed(AdFormat::AppOpen);
  a.frame();
  a.world.engine->setPaused(true);
  a.world.engine->setPaused(false);
  a.frame();
  EXPECT_TRUE(AppOpenAdManager::Instance().isShowingAd());
  a.net.close(AdFormat::AppOpen);
  a.frame();
  EXPECT_FALSE(AppOpenAdManager::Instance().isShowingAd());
  // One load at start-up and one requested when the advert was dismissed.
  EXPECT_EQ(a.net.loads(AdFormat::AppOpen), 2);
}

#ifndef NDEBUG
TEST(AdsDebug, DontShowForTestRewardsAndContinuesAtOnce) {
  AdsSettings s = TieredSettings();
  s.dontShowForTest = true;
  AdsWorld a(s);
  a.StartLoaded();
  Counter reward, flow;
  EXPECT_TRUE(AdsControllerExtension::ShowReward(reward.fn()));
  // Checked without running a frame: with this setting the reward is granted inside the call
  // instead of waiting for a network event.
  EXPECT_EQ(reward.runs, 1);
  AdsControllerExtension::ShowInter(flow.fn());
  EXPECT_EQ(flow.runs, 1);
  AdsControllerExtension::ShowBanner();
  EXPECT_EQ(a.net.loads(AdFormat::Banner), 0);
  for (const auto& ad : a.net.ads) EXPECT_FALSE(ad.shown);
}

TEST(AdsDebug, TestAdsUseTheTestIdentifiers) {
  AdsSettings s = TieredSettings();
  s.testAds = true;
  s.testInterstitialID = "test-inter";
  s.testRewardID = "test-reward";
  s.testOpenAdID = "test-open";
  AdsWorld a(s);
  a.Start();
  // Comparing the whole list also proves that no tiered identifier such as "inter-1" was requested
  // beside the test one.
  EXPECT_EQ(a.net.units(AdFormat::Interstitial), std::vector<std::string>{"test-inter"});
  EXPECT_EQ(a.net.units(AdFormat::Rewarded), std::vector<std::string>{"test-reward"});
  EXPECT_EQ(a.net.units(AdFormat::AppOpen), std::vector<std::string>{"test-open"});
}
#endif

TEST(AdsLog, StartUpAndHandlerLinesAreTheServiceTextsAndNeverCarryIdentifiers) {
  // Opened before the world exists, to catch the first start-up line, and read only after the
  // inner block has destroyed the world, so lines written while it shuts down are searched as
  // well.
  engine::LogCapture log;
  {
    AdsWorld a;
    a.StartLoaded();
    AdsControllerExtension::ShowInter([] {});
    a.net.close(AdFormat::Interstitial);
    a.frame();
    // This fails the replacement load requested on close, which produces the "No fill." line
    // expected below.
    a.net.fail(AdFormat::Interstitial);
    a.frame();
  }
  const auto lines = log.texts(engine::LogLevel::Info);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "CORVANE: ie_InitalAds");
  const std::vector<std::string> expected = {"Start request Open App Ads Tier 1", "Corvane: HandleOnAdLoaded: loaded",
                                             "Corvane: HandleRewardedAdLoaded: loaded", "Corvane: HandleOnAdOpened: opened",
                                             "Corvane: HandleOnAdClosed: closed", "Corvane: HandleOnAdFailedToLoad: No fill."};
  // Only the presence of these lines is checked, not their order; the first start-up line is the
  // one with a fixed place.
  for (const auto& e : expected) EXPECT_NE(std::find(lines.begin(), lines.end(), e), lines.end()) << e;
  // Searches the lines of every level, not just Info, for the unit prefixes and the mediation key
  // that TieredSettings puts in.
  for (const auto& l : log.lines())
    for (const char* secret : {"inter-", "reward-", "banner-", "open-", "0a1b2c3d"})
      EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
}
