// The local advert network (delays, fill, failures, its own seeded stream, real time)
// and its cards in the built service; the advert settings and their checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"
#include "game/services/ads_content_check.h"
#include "game/services/ads_controller.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/ads_services_setup.h"
#include "game/services/app_open_ad_manager.h"
#include "game/services/local_ad_network.h"
#include "tests/game/runner_test_support.h"
#include "tests/support/alloc_counter.h"

using namespace petloom;

namespace {

// Writes the network's callbacks into one list, so a test can check their order as well as their
// number. The callbacks keep the Recorder's address, so it must not be moved while the network can
// still answer; the tag is copied into each of them.
struct Recorder {
  std::vector<std::string> events;
  AdEvents make(const std::string& tag) {
    AdEvents e;
    e.loaded = [this, tag](const std::string&) { events.push_back(tag + " loaded"); };
    e.failedToLoad = [this, tag](const AdError& err) { events.push_back(tag + " failed: " + err.message); };
    e.opened = [this, tag](const std::string&) { events.push_back(tag + " opened"); };
    e.earnedReward = [this, tag](const std::string&) { events.push_back(tag + " reward"); };
    e.closed = [this, tag](const std::string&) { events.push_back(tag + " closed"); };
    return e;
  }
};

// Equal limits fix the load delay at exactly 0.5 seconds, which lets tests step just short of it
// and just past it. The start-up wait is switched off too.
LocalAdNetworkSettings quick() {
  LocalAdNetworkSettings s;
  s.loadDelayMin = s.loadDelayMax = 0.5f;
  s.initSeconds = 0.0f;
  return s;
}

}  // namespace

TEST(LocalAdNetwork, LoadsAnswerAfterTheirDelayFilledOrNotAsTheSettingsSay) {
  struct Case {
    const char* name;
    float fill;
    std::vector<std::string> failing;
    std::string expected;
  };
  const Case cases[] = {
      {"filled", 1.0f, {}, "a loaded"},
      {"no fill", 0.0f, {}, "a failed: No fill."},
      {"a failing unit", 1.0f, {"unit"}, "a failed: Request failed: this ad unit does not serve."},
  };
  // Unpaused time is 0.49 and then 0.02 seconds, 0.51 in all, which just passes the 0.5 second
  // delay. The 5 seconds spent paused must not count, or the answer would come too early.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAdNetworkSettings s = quick();
    s.fillRate = c.fill;
    s.failingUnitIds = c.failing;
    LocalAdNetwork net(s, 1);
    Recorder r;
    const AdTicket t = net.Load(AdFormat::Interstitial, "unit", r.make("a"));
    net.Tick(0.49);
    EXPECT_TRUE(r.events.empty());
    net.SetPaused(true);
    net.Tick(5.0);
    EXPECT_TRUE(r.events.empty()) << "nothing moves while paused";
    net.SetPaused(false);
    net.Tick(0.02);
    EXPECT_EQ(r.events, std::vector<std::string>{c.expected});
    // A ticket counts as loaded only in the filled case; both kinds of failure leave it unloaded.
    EXPECT_EQ(net.IsLoaded(t), c.expected == "a loaded");
  }
}

// Eight requests draw their delays and fills from the seed. As the events are listed in order of
// arrival and tagged with the request's number, a change in either a delay's rank or a fill shows
// up in the comparison.
TEST(LocalAdNetwork, TheSameSeedGivesTheSameDelaysAndFills) {
  auto run = [](std::uint64_t seed) {
    LocalAdNetworkSettings s;
    s.fillRate = 0.5f;
    s.loadDelayMin = 0.2f;
    s.loadDelayMax = 2.0f;
    LocalAdNetwork net(s, seed);
    Recorder r;
    for (int i = 0; i < 8; ++i) net.Load(AdFormat::Rewarded, "u", r.make(std::to_string(i)));
    // 150 steps of 0.02 make 3 seconds, longer than the largest delay of 2, so every request has
    // answered before the list is returned.
    for (int f = 0; f < 150; ++f) net.Tick(0.02);
    return r.events;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

// Plays the same card twice, once closed after 2 seconds and once left alone. A watched card
// reports the reward before it closes, and one closed early reports only the close.
TEST(LocalAdNetwork, ARewardedCardRewardsAtTheEndOfItsCountdownAndItsCloseForfeits) {
  for (bool closeEarly : {false, true}) {
    SCOPED_TRACE(closeEarly ? "closed early" : "watched");
    LocalAdNetwork net(quick(), 3);
    Recorder r;
    const AdTicket t = net.Load(AdFormat::Rewarded, "u", r.make("r"));
    net.Tick(0.5);
    ASSERT_TRUE(net.Show(t));
    ASSERT_NE(net.ShownCard(), nullptr);
    net.Tick(2.0);
    if (closeEarly) {
      EXPECT_TRUE(net.PressClose());
    }
    // Adds 6 seconds to the 2 already shown, enough for the watched card to finish its countdown
    // and close by itself. In the early case it shows that no late reward arrives.
    for (int i = 0; i < 300; ++i) net.Tick(0.02);
    EXPECT_EQ(net.ShownCard(), nullptr);
    const std::vector<std::string> watched = {"r loaded", "r opened", "r reward", "r closed"};
    const std::vector<std::string> forfeited = {"r loaded", "r opened", "r closed"};
    EXPECT_EQ(r.events, closeEarly ? forfeited : watched);
  }
}

TEST(LocalAdNetwork, AnInterstitialClosesOnlyAfterItsFirstMomentAndEndsByItself) {
  LocalAdNetwork net(quick(), 3);
  Recorder r;
  const AdTicket t = net.Load(AdFormat::Interstitial, "u", r.make("i"));
  net.Tick(0.5);
  ASSERT_TRUE(net.Show(t));
  net.Tick(1.0);
  // One second after showing, the press is refused and the card stays up; at two seconds the same
  // press is accepted.
  EXPECT_FALSE(net.PressClose());
  net.Tick(1.0);
  EXPECT_TRUE(net.PressClose());
  EXPECT_EQ(r.events.back(), "i closed");

  const AdTicket u = net.Load(AdFormat::Interstitial, "u", r.make("j"));
  net.Tick(0.5);
  ASSERT_TRUE(net.Show(u));
  // 260 steps of 0.02 are 5.2 seconds without any press, by which time the card must have closed
  // itself.
  for (int i = 0; i < 260; ++i) net.Tick(0.02);
  EXPECT_EQ(r.events.back(), "j closed");
}

// ---- The built service on the local network -------------------------------------

namespace {

// Builds the real advert service in a test world with a fixed seed. AppOpenAdManager keeps state
// outside that world, so it is reset both before the build and on destruction; otherwise one test
// could affect the next.
struct ServiceWorld {
  runner_test::World world;
  AdsController* ads = nullptr;
  explicit ServiceWorld(AdsSettings settings) {
    AppOpenAdManager::ResetForTests();
    AdsServicesOptions o;
    o.seed = 11;
    o.settings = &settings;
    ads = &BuildAdsServices(world.w(), o);
  }
  ~ServiceWorld() { AppOpenAdManager::ResetForTests(); }
  // Looks the card up afresh on every call and finds it while inactive as well, which the checks
  // for a closed card rely on.
  engine::GameObject* card() { return world.w().findPath("AdsController/AdCards/AdCard"); }
  engine::Button* close() {
    auto* o = world.w().findPath("AdsController/AdCards/AdCard/Panel/Close");
    // Returns null while there is no card object, so callers test the result or show an advert
    // first.
    return o ? o->getComponent<engine::Button>() : nullptr;
  }
};

// usable is set by hand because these settings do not pass through FromJson, where it is decided.
// Each format gets three identifiers, one per tier.
AdsSettings localSettings() {
  AdsSettings s;
  s.usable = true;
  s.TimeShowInter = 30.0f;
  s.interstitialIDs = {"i1", "i2", "i3"};
  s.rewardIDs = {"r1", "r2", "r3"};
  s.bannerIDs = {"b1", "b2", "b3"};
  s.openAdIDs = {"o1", "o2", "o3"};
  s.network = quick();
  return s;
}

}  // namespace

TEST(LocalAdCards, ARewardedCardShownAtTimeScaleZeroStillEndsAndRewards) {
  ServiceWorld s(localSettings());
  // One second is enough for the first loads, which answer after 0.5, so the card can be shown at
  // once.
  s.world.runFor(1.0f);
  int rewards = 0;
  ASSERT_TRUE(AdsControllerExtension::ShowReward([&] { ++rewards; }));
  s.world.runFor(0.1f);
  ASSERT_NE(s.card(), nullptr);
  EXPECT_TRUE(s.card()->activeSelf());
  // Stops game time but not the card, whose countdown follows real time. After 0.1 + 4 seconds no
  // reward is due yet; after 2 more it has been paid and the card is gone.
  engine::Time::setTimeScale(0.0f);
  s.world.runFor(4.0f);
  EXPECT_EQ(rewards, 0);
  s.world.runFor(2.0f);
  // The time scale is shared by the whole program, so it goes back to 1 before the checks and
  // before any later test.
  engine::Time::setTimeScale(1.0f);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(s.card()->activeSelf());
  EXPECT_FALSE(s.ads->FullScreenShowing());
}

TEST(LocalAdCards, TheCloseButtonTakesOnePressAndForfeitsTheReward) {
  ServiceWorld s(localSettings());
  s.world.runFor(1.0f);
  int rewards = 0;
  ASSERT_TRUE(AdsControllerExtension::ShowReward([&] { ++rewards; }));
  s.world.runFor(1.0f);
  engine::Button* close = s.close();
  ASSERT_NE(close, nullptr);
  close->click();
  EXPECT_FALSE(close->interactable) << "disabled on its first press";
  // A second press in the same frame must do nothing, as the first one already settled how the
  // card ends.
  close->click();
  // Eight seconds would cover a whole countdown, so a reward still pending after the early close
  // would show up here.
  s.world.runFor(8.0f);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(s.card()->activeSelf());
  // The next card starts with a working button.
  ASSERT_TRUE(AdsControllerExtension::ShowReward([&] { ++rewards; }));
  s.world.runFor(0.1f);
  EXPECT_TRUE(s.close()->interactable);
}

TEST(LocalAdCards, TheInterstitialCardsCloseButtonAppearsAfterItsFirstMoment) {
  ServiceWorld s(localSettings());
  s.world.runFor(1.0f);
  int restarts = 0;
  ASSERT_TRUE(AdsControllerExtension::ShowInter([&] { ++restarts; }));
  // The button is hidden at half a second and shown at two, in line with the moments at which the
  // network itself refuses and accepts a close.
  s.world.runFor(0.5f);
  EXPECT_FALSE(s.close()->gameObject().activeSelf());
  s.world.runFor(1.5f);
  ASSERT_TRUE(s.close()->gameObject().activeSelf());
  s.close()->click();
  s.world.runFor(0.1f);
  // The callback given to ShowInter runs once the card has closed, not when it opens.
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(s.card()->activeSelf());
}

// ---- Settings ------------------------------------------------------------------

TEST(AdsSettingsFile, ProblemsAreNamedAndLeaveTheServiceWithoutAdverts) {
  // The valid text that every case starts from. A single reward identifier is accepted here, while
  // the app-open list needs its full three.
  const engine::Json good = engine::Json::parse(R"({
    "adsType": "TieredNetwork", "TimeShowInter": 30,
    "interstitialIDs": ["a", "b", "c"], "rewardIDs": ["a"], "bannerIDs": ["a"], "openAdIDs": ["a", "b", "c"],
    "mediation": {"appkey": "secretkey"}})");
  struct Case {
    const char* name;
    std::function<void(engine::Json&)> edit;
    std::string message;  // empty: no problem
  };
  // Apart from the first, each case breaks one thing and expects one message naming the file and
  // the place in it. List positions count from zero, so the first reward identifier is
  // /rewardIDs/0.
  const Case cases[] = {
      {"the shipped shape", [](engine::Json&) {}, ""},
      {"unknown network", [](engine::Json& j) { j["adsType"] = "Other"; },
       "ads.json /adsType: expected TieredNetwork, SpareNetwork or MediatedNetwork"},
      {"no cooldown", [](engine::Json& j) { j.erase("TimeShowInter"); }, "ads.json /TimeShowInter: missing"},
      {"negative cooldown", [](engine::Json& j) { j["TimeShowInter"] = -1; },
       "ads.json /TimeShowInter: must not be negative"},
      {"two app-open tiers", [](engine::Json& j) { j["openAdIDs"] = {"a", "b"}; },
       "ads.json /openAdIDs: needs 3 identifiers, one per tier"},
      {"an identifier of the wrong type", [](engine::Json& j) { j["rewardIDs"] = {7}; },
       "ads.json /rewardIDs/0: expected text"},
      {"fill rate above 1", [](engine::Json& j) { j["network"] = {{"fillRate", 2}}; },
       "ads.json /network/fillRate: must be between 0 and 1"},
      {"mediated without its key",
       [](engine::Json& j) {
         j["adsType"] = "MediatedNetwork";
         j.erase("mediation");
       },
       "ads.json /mediation: missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case edits its own copy, so one case's fault does not carry over into the next.
    engine::Json j = good;
    c.edit(j);
    JsonReport report("ads.json", true);
    const AdsSettings s = AdsSettings::FromJson(j, report);
    EXPECT_EQ(s.usable, c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(report.messages().empty());
    } else {
      // Exactly one message is required, and the test stops otherwise because the next line reads
      // the first entry.
      ASSERT_EQ(report.messages().size(), 1u);
      EXPECT_EQ(report.messages()[0], c.message);
    }
    // Messages end up in logs, so none of them may repeat the mediation key from the settings.
    for (const auto& m : report.messages()) EXPECT_EQ(m.find("secretkey"), std::string::npos);
  }
}

TEST(AdsSettingsFile, TheShippedSettingsPassAndAMissingOrBrokenFileIsAnError) {
  std::vector<std::string> problems;
  EXPECT_EQ(CheckAdsContent(assetsDir(), problems), 0) << (problems.empty() ? "" : problems[0]);
  JsonReport shipped("ads.json", true);
  const AdsSettings s = AdsSettings::Load(assetsDir(), shipped);
  EXPECT_TRUE(s.usable);
  EXPECT_EQ(s.adsType, AdsType::TieredNetwork);

  const auto dir = std::filesystem::temp_directory_path() / "petloom_ads_settings_test";
  std::filesystem::create_directories(dir / "config");
  // A run that was cut short may have left the file behind, which would hide the missing-file
  // case.
  std::filesystem::remove(dir / "config/ads.json");
  problems.clear();
  EXPECT_EQ(CheckAdsContent(dir, problems), 1);
  EXPECT_EQ(problems, std::vector<std::string>{"config/ads.json /: file missing"});
  // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
  // before it is checked.
  std::ofstream(dir / "config/ads.json") << "{\"adsType\": ";
  problems.clear();
  EXPECT_EQ(CheckAdsContent(dir, problems), 1);
  EXPECT_EQ(problems, std::vector<std::string>{"config/ads.json /: not valid JSON"});

  // At run time: a warning and no adverts.
  setAssetsDir(dir);
  engine::LogCapture log;
  const AdsSettings broken = AdsSettings::LoadShipped();
  // The assets folder is a setting outside this test, so it is put back right after the load and
  // later tests do not read from the temporary folder.
  setAssetsDir({});
  EXPECT_FALSE(broken.usable);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "config/ads.json /: not valid JSON"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "adverts are off"));
  std::filesystem::remove_all(dir);
}

TEST(LocalAdCards, FramesWithTheBannerUpAndAdvertsLoadedAllocateNothing) {
  ServiceWorld s(localSettings());
  AdsControllerExtension::ShowBanner();
  // Loads and first-time setup happen in these two seconds, outside the measured part.
  s.world.runFor(2.0f);
  ASSERT_TRUE(s.world.w().findPath("AdsController/AdCards/Banner")->activeSelf());
  // Together with the banner check this makes sure the measured frames really have adverts up and
  // loaded; an idle service could pass without proving anything.
  ASSERT_TRUE(s.ads->InterstitialLoaded());
  // Only the difference between two readings matters, so allocations made while building the world
  // do not count.
  const auto before = alloc_counter::count();
  s.world.runFor(1.0f);
  EXPECT_EQ(alloc_counter::count() - before, 0u);
}
