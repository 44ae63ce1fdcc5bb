// The lucky wheel's station on the real land and runner in a headless world: two
// advert-paid spins a level with the prize onto the cart, the weighted draw, a second
// press while the advert plays, adverts that do not reward, and a wheel that cannot
// spin. Adverts come from the real advert service on a network the tests answer by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/camera/virtual_camera.h"
#include "engine/device/rng.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/path/spline_path.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/prize_wheel.h"
#include "engine/ui/ui_service.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"
#include "game/endgame/base_interaction.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/land_autoplay.h"
#include "game/endgame/land_scene_setup.h"
#include "game/meta/lucky_wheel_popups.h"
#include "game/meta/lucky_wheel_settings.h"
#include "game/meta/pokemon_lucky_spin.h"
#include "game/meta/prize_wheel_view.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "game/runner/content_check.h"
#include "game/services/ads_controller.h"
#include "tests/game/ads_test_support.h"
#include "tests/game/content_copy.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using engine::vec3;

namespace {

// Plays the wheel station by hand, step by step, on a built runner and land. Build makes the
// world, then Arrive starts the visit, StandOnThePad opens the offer, BuyASpin pays for it with an
// advert and LetItStop waits for the prize popup. The steps depend on one another in that order,
// and an advert must have loaded before the claim is pressed. The tests read the outcome from the
// spin count, the cart, the popups, the prompt and the live camera. Fixtures further down change
// only the land options or add a bot that does the pressing.
class LuckyWheelTest : public ::testing::Test {
 protected:
  ads_test::ScriptedNetwork net;  // outlives the world's objects
  runner_test::World world;
  ads_test::AdsService ads;
  // Built on the engine that world owns. Members are destroyed in reverse order, so standing after
  // world makes the UI go first.
  std::unique_ptr<engine::UI> ui;
  runner_test::TestPools pools;
  RunnerSetup runner;
  LandSetup land;
  // Kept from Build so that Rebuild can put the player back on the same paths for another level.
  std::vector<engine::SplinePath*> paths_;

  void SetUp() override { Build({}); }
  void TearDown() override { AppOpenAdManager::ResetForTests(); }

  // Runs once for a test, from SetUp; derived fixtures call it with their own options instead of
  // the defaults. The advert service comes up first, and the land comes after the runner because
  // it needs the runner's player.
  void Build(const LandSetupOptions& options) {
    AppOpenAdManager::ResetForTests();
    ads = ads_test::AddAdsService(w(), net);
    // The network does not finish its initialisation by itself: the test calls the stored
    // callback, if one was set, and the frame after it runs before the UI and the scenes are
    // built.
    if (net.initDone) net.initDone();
    Frame();
    ui = std::make_unique<engine::UI>(*world.engine);
    pools = runner_test::AddTestPools(w());
    runner = BuildRunner(w(), nullptr, nullptr);
    land = BuildEndgameLand(w(), nullptr, *runner.player, options);
    land.root->transform().setPosition(vec3(0, 0, 100));
    paths_ = world.straightPaths(2);
    Rebuild();
  }
  engine::World& w() { return world.w(); }
  void Frame() { world.engine->frame(1.0f / 60.0f); }
  // Starts a level in the existing world: the player is set up before the land, which takes it as
  // an argument. The spin count returns to 2 here, while the prompt waits for the visit.
  void Rebuild() {
    player().Init(paths_, {}, {});
    land.controller->InitEndgame(player());
  }
  // A failed ASSERT in this or another helper returns from the helper only; the test that called
  // it carries on with the failure recorded.
  void Arrive() {
    land.controller->PreStartEndgame();
    world.runFor(2.0f);
    ASSERT_TRUE(land.controller->InVisit());
  }
  // Answers a load the service has already asked for, hence the null check; it does not request
  // one. The frame afterwards lets the game take in the result.
  void RewardedReady() {
    ads_test::ScriptedNetwork::Ad* ad = net.last(AdFormat::Rewarded);
    ASSERT_NE(ad, nullptr);
    net.succeed(AdFormat::Rewarded);
    Frame();
  }
  // Looks at the latest rewarded advert only, so it is false before the first request and also
  // when a newer advert has been requested but not shown.
  bool RewardedOnScreen() {
    ads_test::ScriptedNetwork::Ad* ad = net.last(AdFormat::Rewarded);
    return ad && ad->shown;
  }
  // The reward is earned before the advert closes. CloseRewardedEarly differs only in leaving out
  // that step, which is what separates a paid spin from an unpaid one.
  void FinishRewarded() {
    ASSERT_TRUE(RewardedOnScreen());
    net.earn(AdFormat::Rewarded);
    net.close(AdFormat::Rewarded);
    Frame();
  }
  void CloseRewardedEarly() {
    ASSERT_TRUE(RewardedOnScreen());
    net.close(AdFormat::Rewarded);
    Frame();
  }

  PlayerController& player() { return *runner.player; }
  PlayerCartController& cart() { return *runner.cart; }
  PokemonLuckySpin& spin() { return *land.wheel.spin; }
  LuckyWheelPopup& offer() { return *land.wheel.offerPopup; }
  LuckyWheelPrizePopup& prize() { return *land.wheel.prizePopup; }
  bool FigureShown() { return player().Parts().playerModelTrans.activeSelf(); }
  // False as well when no camera is live. The wheel's camera is recognised by its object's name,
  // so renaming that object breaks the check.
  bool WheelCameraLive() {
    engine::VirtualCamera* live = engine::VirtualCamera::selectLive();
    return live && live->gameObject().name() == "WheelCamp";
  }

  // The cart stands on the pad until its ring is full: the offer opens.
  void StandOnThePad() {
    // The cart is not driven there: the collision is reported directly. The wait is read from the
    // pad's own countdown, so retuning it does not break the test, and 0.6 s is added for the
    // offer to open.
    spin().Area()->OnCollideWithPlayerCart(player());
    world.runFor(spin().Area()->CountdownTime() + 0.6f);
    ASSERT_TRUE(offer().IsShown());
  }
  // The offer's claim, paid with a watched advert.
  void BuyASpin() {
    // The offer must be open already. The advert is made ready before the press, because a claim
    // without one buys nothing.
    RewardedReady();
    offer().OnClaimButtonClick();
    FinishRewarded();
  }
  // Until the wheel stops and the prize popup has opened.
  void LetItStop() {
    // Follows the wheel's own duration plus a margin, then checks both ends of the step: the spin
    // is over and the prize can be claimed.
    world.runFor(spin().Wheel()->spinDuration + 0.6f);
    ASSERT_FALSE(spin().IsSpinning());
    ASSERT_TRUE(prize().IsShown());
  }
};

// Prizes and cart items are separate enumerations; CartKindOf translates, so the count is taken in
// the cart's terms.
int CountOf(PlayerCartController& cart, PrizeType kind) { return cart.CountOf(CartKindOf(kind)); }

TEST_F(LuckyWheelTest, TwoSpinsALevelEachPutTheWonPieceOnTheCartAndThePromptStaysHiddenAfterTheSecond) {
  Arrive();
  ASSERT_TRUE(spin().PromptShown()) << "the prompt shows with the visit";
  EXPECT_EQ(spin().SpinLeft(), PokemonLuckySpin::SPIN_PER_LEVEL);
  // Fixes the draws so that a failure can be repeated. No particular piece is expected: the checks
  // below read whichever one the wheel drew.
  engine::Rng::gameplay().seed(77);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    StandOnThePad();
    BuyASpin();
    ASSERT_TRUE(spin().IsSpinning());
    // Round 1 leaves 2 - 1 = 1 spin and round 2 leaves 0.
    EXPECT_EQ(spin().SpinLeft(), 2 - round);
    EXPECT_FALSE(FigureShown()) << "the runner is hidden while the wheel turns";
    EXPECT_FALSE(spin().PromptShown());
    EXPECT_TRUE(WheelCameraLive());
    // A popup still playing its closing animation counts as shown, so only one that is shown and
    // at rest fails here.
    EXPECT_FALSE(offer().IsShown() && !offer().IsAnimating()) << "the offer closes once the spin is paid";
    LetItStop();

    const engine::PrizeWheel& wheel = *spin().Wheel();
    ASSERT_GE(wheel.result(), 0);
    EXPECT_EQ(wheel.pieceUnderPointer(), wheel.result()) << "the wheel stops on the piece it drew";
    const engine::PrizeWheel::Piece won = wheel.pieces[static_cast<std::size_t>(wheel.result())];
    EXPECT_EQ(prize().NumberText(), "+ " + std::to_string(won.amount));
    EXPECT_EQ(static_cast<int>(prize().ShownKind()), won.kind);
    const PrizeType kind = static_cast<PrizeType>(won.kind);
    // Read just before the claim, since in round 2 the cart already carries the first prize. The
    // checks compare differences: the kind and the total must both grow by exactly the won amount,
    // so nothing else may be added or lost.
    const int before = CountOf(cart(), kind), total = cart().TotalItemCount();
    prize().OnButtonClaimClick();
    EXPECT_EQ(CountOf(cart(), kind), before + won.amount) << "the prize goes onto the cart at once";
    EXPECT_EQ(cart().TotalItemCount(), total + won.amount);
    EXPECT_TRUE(FigureShown());
    EXPECT_FALSE(WheelCameraLive());
    EXPECT_EQ(spin().PromptShown(), round == 1) << "the prompt comes back only while a spin is left";
    world.runFor(0.6f);
  }
  // Calls the station directly, without pad or advert, to show that the limit is kept by Spin
  // itself and not just by the hidden prompt.
  EXPECT_FALSE(spin().Spin(player())) << "no third spin";
  EXPECT_EQ(spin().SpinLeft(), 0);

  // The next level counts its spins anew.
  land.controller->FinishEndgameEvent();
  EXPECT_FALSE(spin().PromptShown());
  Rebuild();
  EXPECT_EQ(spin().SpinLeft(), 2);
  EXPECT_FALSE(spin().PromptShown()) << "hidden until the visit starts";
  Arrive();
  EXPECT_TRUE(spin().PromptShown());
}

TEST_F(LuckyWheelTest, ASecondPressWhileTheAdvertPlaysBuysOneSpin) {
  Arrive();
  StandOnThePad();
  RewardedReady();
  engine::Button& claim = *land.wheel.offerClaim;
  offer().OnClaimButtonClick();
  EXPECT_FALSE(claim.interactable) << "disabled at the press";
  // Calling the handler goes around the disabled button, while click() below goes through it.
  // Neither route may buy a second spin, so the count drops from 2 to 1 and no further.
  offer().OnClaimButtonClick();
  claim.click();
  FinishRewarded();
  EXPECT_EQ(spin().SpinLeft(), 1);
  EXPECT_FALSE(spin().Spin(player())) << "a spin under way ignores another";
  EXPECT_EQ(spin().SpinLeft(), 1);
  LetItStop();
  prize().OnButtonClaimClick();
  // A repeated claim of the prize must not touch the spin count either.
  prize().OnButtonClaimClick();
  EXPECT_EQ(spin().SpinLeft(), 1);
}

TEST_F(LuckyWheelTest, AnAdvertThatDoesNotRewardLeavesTheSpinsAndGivesTheClaimBack) {
  struct Case {
    const char* name;
    bool advertReady;  // false: none could be shown at the press
  };
  for (const Case& c : {Case{"no advert ready", false}, Case{"closed before its reward", true}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one world, so each starts a fresh level with 2 spins.
    Rebuild();
    Arrive();
    StandOnThePad();
    if (c.advertReady) RewardedReady();
    // With no advert loaded the attempt ends within the press, so the button is usable again
    // without a frame passing. With one loaded it stays disabled until the advert closes.
    offer().OnClaimButtonClick();
    if (c.advertReady) {
      EXPECT_FALSE(land.wheel.offerClaim->interactable) << "held while the advert plays";
      CloseRewardedEarly();
      world.runFor(0.1f);
    }
    EXPECT_TRUE(land.wheel.offerClaim->interactable) << "the player may try again";
    EXPECT_TRUE(offer().IsShown());
    EXPECT_FALSE(spin().IsSpinning());
    EXPECT_EQ(spin().SpinLeft(), 2);
    EXPECT_TRUE(FigureShown());
    offer().Close();
    world.runFor(0.6f);
    // Takes the cart off the pad, so that the next case starts its countdown from a new arrival.
    spin().Area()->OnLeaveCollideWithPlayerCart(player());
  }
}

TEST_F(LuckyWheelTest, TheVisitsEndClosesAnOpenOfferAndALateRewardSpinsNothing) {
  Arrive();
  StandOnThePad();
  RewardedReady();
  offer().OnClaimButtonClick();
  // The visit ends while the advert is still on screen, so the reward below arrives late. The
  // count is still 2 afterwards because a spin is taken when the reward starts it, not when the
  // claim is pressed.
  land.controller->FinishEndgameEvent();
  FinishRewarded();
  world.runFor(0.6f);
  EXPECT_FALSE(offer().IsShown()) << "it would cover the complete panel";
  EXPECT_FALSE(spin().IsSpinning());
  EXPECT_EQ(spin().SpinLeft(), 2);
  EXPECT_TRUE(FigureShown());
}

TEST_F(LuckyWheelTest, TheDrawFollowsTheChancesAndAPieceWithAllTheWeightAlwaysWins) {
  struct Case {
    const char* name;
    std::vector<float> chances;
  };
  const Case cases[] = {
      {"shipped weights", {30, 20, 25, 8, 25, 10, 20, 2}},
      {"one piece holds all the weight", {0, 0, 5, 0}},
      {"two equal pieces and a dead one", {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LuckyWheelSettings s;
    s.pieces.clear();
    // Label, kind and amount are the same throughout; only the chance differs, so the index that
    // pick returns is all that matters.
    for (float chance : c.chances) s.pieces.push_back({"x1", PrizeType::Fish, 1, chance});
    auto& holder = w().create("Holder");
    engine::PrizeWheel& wheel = DrawPrizeWheel(w(), holder, s, 400.0f);
    float sum = 0;
    for (float chance : c.chances) sum += chance;
    engine::Rng::gameplay().seed(2024);
    std::vector<int> counts(c.chances.size(), 0);
    // Enough draws for the 0.01 tolerance: at a share of 0.5 the standard deviation is sqrt(0.25 /
    // 40000) = 0.0025, a quarter of it. The shipped weights add up to 140, so the last piece is
    // expected at 2 / 140, about 0.014.
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) {
      const int k = wheel.pick();
      ASSERT_GE(k, 0);
      ++counts[static_cast<std::size_t>(k)];
    }
    for (std::size_t i = 0; i < c.chances.size(); ++i) {
      // Checked exactly, because a tolerance of 0.01 would let a dead piece win up to 400 of the
      // 40000 draws.
      if (c.chances[i] == 0.0f) EXPECT_EQ(counts[i], 0) << "piece " << i << " has no chance";
      else EXPECT_NEAR(counts[i] / double(kDraws), c.chances[i] / sum, 0.01) << "piece " << i;
    }
    w().destroy(holder);
  }
}

TEST_F(LuckyWheelTest, TheSameSeedDrawsTheSamePieces) {
  engine::PrizeWheel& wheel = *spin().Wheel();
  // Reseeds inside the lambda, so both calls start from the same generator state whichever one the
  // comparison evaluates first.
  auto draws = [&] {
    engine::Rng::gameplay().seed(9);
    std::vector<int> out;
    for (int i = 0; i < 30; ++i) out.push_back(wheel.pick());
    return out;
  };
  EXPECT_EQ(draws(), draws());
}

// A wheel without a piece it can land on: one case per build of the land.
class LuckyWheelCannotSpinTest : public LuckyWheelTest, public ::testing::WithParamInterface<std::vector<float>> {
 protected:
  // Replaces the base SetUp, so the land is built once, with these pieces. The capture has to
  // surround Build, where the warning is logged, and the lines are copied out because the capture
  // ends with this function.
  void SetUp() override {
    LandSetupOptions options;
    options.luckyWheel.pieces.clear();
    for (float chance : GetParam()) options.luckyWheel.pieces.push_back({"x5", PrizeType::Meat, 5, chance});
    engine::LogCapture log;
    Build(options);
    warnings = log.warnings();
  }
  std::vector<std::string> warnings;
};

TEST_P(LuckyWheelCannotSpinTest, IsHiddenWithOneWarningAndNeverSpins) {
  int named = 0;
  for (const auto& line : warnings) named += line.find("the wheel station stays hidden") != std::string::npos;
  EXPECT_EQ(named, 1);
  Arrive();
  EXPECT_FALSE(land.wheel.root->activeSelf());
  EXPECT_FALSE(spin().PromptShown());
  EXPECT_FALSE(spin().Spin(player()));
  // A refused spin is not used up.
  EXPECT_EQ(spin().SpinLeft(), 2);
  EXPECT_TRUE(FigureShown());
}

INSTANTIATE_TEST_SUITE_P(NoPiecesOrNoWeight, LuckyWheelCannotSpinTest,
                         ::testing::Values(std::vector<float>{}, std::vector<float>{0.0f, 0.0f, 0.0f}));

// ---------------------------------------------------------------- content

bool Mentions(const std::vector<std::string>& out, std::string_view what) {
  // Matches part of a line, so the tests pin down the file, field or key phrase and leave the rest
  // of the wording free.
  for (const auto& line : out)
    if (line.find(what) != std::string::npos) return true;
  return false;
}

// Ties the shipped file to the defaults in code: changing a kind, amount or chance in one and not
// the other fails here.
TEST(LuckyWheelContentTest, ShippedPiecesPassAndMatchTheBuiltInOnes) {
  std::vector<std::string> out;
  EXPECT_EQ(CheckLuckyWheelContent(assetsDir(), out), 0) << (out.empty() ? "" : out.front());
  std::vector<std::string> problems;
  const LuckyWheelSettings shipped = LoadLuckyWheelSettings(assetsDir(), problems, true);
  const LuckyWheelSettings builtIn;
  ASSERT_EQ(shipped.pieces.size(), builtIn.pieces.size());
  for (std::size_t i = 0; i < shipped.pieces.size(); ++i) {
    EXPECT_EQ(shipped.pieces[i].prizeType, builtIn.pieces[i].prizeType) << i;
    EXPECT_EQ(shipped.pieces[i].Amount, builtIn.pieces[i].Amount) << i;
    EXPECT_FLOAT_EQ(shipped.pieces[i].Chance, builtIn.pieces[i].Chance) << i;
  }
}

TEST(LuckyWheelContentTest, EachBrokenWheelIsANamedError) {
  struct Case {
    const char* name;
    std::function<void(LuckyWheelSettings&)> breakIt;
    const char* mentions;
  };
  const Case cases[] = {
      {"no pieces", [](LuckyWheelSettings& s) { s.pieces.clear(); }, "no pieces"},
      {"zero total", [](LuckyWheelSettings& s) { for (auto& p : s.pieces) p.Chance = 0; }, "add up to 0"},
      {"too many", [](LuckyWheelSettings& s) { s.pieces.resize(kMaxWheelPieces + 1, s.pieces.front()); }, "has room for"},
      {"no items", [](LuckyWheelSettings& s) { s.pieces[3].Amount = 0; }, "/pieces/3/Amount"},
      {"negative weight", [](LuckyWheelSettings& s) { s.pieces[1].Chance = -2; }, "/pieces/1/Chance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the built-in pieces and spoils one thing, so the expected message can be put
    // down to that change. The indices used above need at least four built-in pieces.
    LuckyWheelSettings s;
    c.breakIt(s);
    std::vector<std::string> out;
    // At least one, because a single change may break several rules.
    EXPECT_GE(CheckLuckyWheelSettings(s, out), 1);
    EXPECT_TRUE(Mentions(out, c.mentions)) << (out.empty() ? "no message" : out.front());
    EXPECT_TRUE(Mentions(out, kLuckyWheelFile));
  }
}

TEST(LuckyWheelContentTest, TheContentCheckNamesAWheelThatCannotLand) {
  struct Case {
    const char* name;
    const char* pieces;
    const char* mentions;
  };
  const Case cases[] = {
      {"no pieces", "[]", "no pieces"},
      {"zero total", R"([{"prizeType": "Fish", "Amount": 5, "Chance": 0}, {"prizeType": "Pig", "Amount": 5, "Chance": 0}])",
       "add up to 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case its own copy name, wheel_none or wheel_zero, chosen by the first letter of
    // the case name. A new case starting with neither meaning needs this expression changed.
    content_test::ContentCopy copy(std::string("wheel_") + (c.name[0] == 'n' ? "none" : "zero"));
    copy.edit(kLuckyWheelFile, [&](engine::Json& j) { j["pieces"] = engine::Json::parse(c.pieces); });
    std::vector<std::string> errors;
    EXPECT_GE(checkContentIn(copy.dir(), errors), 1);
    EXPECT_TRUE(Mentions(errors, std::string(kLuckyWheelFile) + " /pieces: ")) << content_test::joined(errors);
    EXPECT_TRUE(Mentions(errors, c.mentions)) << content_test::joined(errors);
  }
}

TEST(LuckyWheelContentTest, ABadFieldIsNamedAndTheRestOfThePieceIsKept) {
  const auto json = engine::Json::parse(R"({"pieces": [
      {"Label": "x5", "prizeType": "Pig", "Amount": 5, "Chance": -1},
      {"prizeType": "Goat", "Amount": 0, "Chance": 3},
      "not a piece"]})");
  JsonReport report("scenes/LuckyWheel.json", true);
  const LuckyWheelSettings s = ReadLuckyWheelSettings(json, report);
  // Three entries give two pieces. Messages still use the index from the file, which is why the
  // skipped string is reported as /pieces/2. The second piece shows the fallbacks: the unknown
  // Goat becomes Meat, the amount 0 becomes 10 and the absent label becomes x10.
  ASSERT_EQ(s.pieces.size(), 2u) << "a piece that is not an object is skipped";
  EXPECT_EQ(s.pieces[0].prizeType, PrizeType::Pig);
  EXPECT_EQ(s.pieces[0].Chance, 0.0f) << "a negative weight is never drawn";
  EXPECT_EQ(s.pieces[1].prizeType, PrizeType::Meat);
  EXPECT_EQ(s.pieces[1].Amount, 10) << "keeps its default";
  EXPECT_EQ(s.pieces[1].Label, "x10");
  const auto& m = report.messages();
  EXPECT_TRUE(Mentions(m, "/pieces/0/Chance"));
  EXPECT_TRUE(Mentions(m, "/pieces/1/prizeType"));
  EXPECT_TRUE(Mentions(m, "/pieces/1/Amount"));
  EXPECT_TRUE(Mentions(m, "/pieces/2"));
}

}  // namespace

namespace {

// The land bot at the wheel, through the real buttons.
class LuckyWheelBotTest : public LuckyWheelTest {
 protected:
  void SetUp() override {
    LandSetupOptions options;
    options.autoplay = true;
    Build(options);
  }
  // The wheel turns or an advert is on screen: no press of the bot may go down then.
  bool Busy() {
    // Without an advert controller only the wheel can make it busy.
    const AdsController* a = AdsController::instance();
    return spin().IsSpinning() || (a && a->FullScreenShowing());
  }
  // A press the bot puts down in a frame shows as a down in the next one; one that
  // went down between two busy frames is counted.
  void WatchedFrame() {
    Frame();
    // Runs before the history is shifted: busy_[1] is then the state after the previous frame,
    // where the press was made, and busy_[0] the state before that frame. The press that itself
    // starts the advert or the spin finds busy_[0] false and is not counted.
    if (engine::Input::mouseDownThisFrame() && busy_[0] && busy_[1]) ++pressesWhileBusy;
    busy_[0] = busy_[1];
    busy_[1] = Busy();
  }
  // Runs frames until `done` or `seconds` pass; false on the timeout.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    // Waits in frames of 1/60 s, so 4 seconds is at most 240. The condition is tested before each
    // frame and once more after the last. A condition that is always false simply lets the time
    // pass, with presses still watched.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      WatchedFrame();
    }
    return done();
  }
  // The bot buys the spin of `round` with a watched advert and claims its prize.
  void BotSpins(int round) {
    // Needs a running visit and a loaded advert. For round 1 the count goes from 3 - 1 = 2 before
    // the reward to 2 - 1 = 1 after it; for round 2 from 1 to 0.
    ASSERT_TRUE(RunUntil([&] { return RewardedOnScreen(); }, 15.0f)) << "the bot never bought spin " << round;
    EXPECT_EQ(spin().SpinLeft(), 3 - round) << "not before the advert rewards";
    // Gives the bot 60 frames in which a stray press would be noticed.
    RunUntil([] { return false; }, 1.0f);  // the advert plays a while
    FinishRewarded();
    EXPECT_EQ(spin().SpinLeft(), 2 - round);
    ASSERT_TRUE(RunUntil([&] { return land.bot->WheelPrizes() == round; }, 10.0f)) << "prize " << round << " never claimed";
  }
  int pressesWhileBusy = 0;

 private:
  // Oldest first: the state after the frame before last, then after the last watched frame.
  bool busy_[2] = {false, false};
};

TEST_F(LuckyWheelBotTest, TakesBothSpinsOfALevelAndPressesNothingWhileTheWheelTurnsOrAnAdvertShows) {
  ASSERT_NE(land.bot, nullptr);
  // Loaded before the visit starts, because the bot passes the wheel by when no advert is ready.
  RewardedReady();
  Arrive();
  int items = cart().TotalItemCount();
  BotSpins(1);
  EXPECT_GT(cart().TotalItemCount(), items);
  items = cart().TotalItemCount();
  // It stays on the pad: the offer opens again and waits for the next advert to load.
  ASSERT_TRUE(RunUntil([&] { return offer().IsShown() && !offer().IsAnimating(); }, 4.0f));
  // The next load is still unanswered during this second. A pending advert keeps the offer open; a
  // failed one makes the bot close it, as the next test shows.
  RunUntil([] { return false; }, 1.0f);
  EXPECT_TRUE(offer().IsShown()) << "it waits for the advert";
  RewardedReady();
  BotSpins(2);
  EXPECT_GT(cart().TotalItemCount(), items);
  EXPECT_EQ(spin().SpinLeft(), 0);
  EXPECT_FALSE(spin().PromptShown()) << "no spin is left";
  RunUntil([] { return false; }, 3.0f);
  EXPECT_FALSE(offer().IsShown());
  EXPECT_EQ(net.shows(AdFormat::Rewarded), 2) << "one advert a spin";
  EXPECT_EQ(land.bot->WheelPrizes(), 2);
  EXPECT_EQ(pressesWhileBusy, 0);
}

TEST_F(LuckyWheelBotTest, WhenTheNextAdvertDoesNotLoadItClosesTheOfferAndLeavesTheWheel) {
  RewardedReady();
  Arrive();
  BotSpins(1);
  ASSERT_TRUE(RunUntil([&] { return offer().IsShown(); }, 4.0f)) << "the ring fills again under the cart";
  // Answers the pending load with a failure while the offer is open. The spin that is left stays
  // unused, and the bot must move on to another step instead of waiting at the wheel.
  net.fail(AdFormat::Rewarded);
  EXPECT_TRUE(RunUntil([&] { return !offer().IsShown(); }, 6.0f)) << "an offer without an advert is closed";
  RunUntil([] { return false; }, 2.0f);
  EXPECT_FALSE(offer().IsShown()) << "and not reopened";
  EXPECT_EQ(spin().SpinLeft(), 1);
  EXPECT_EQ(land.bot->WheelPrizes(), 1);
  EXPECT_NE(land.bot->CurrentStep(), LandAutoplay::Step::AtWheel);
}

TEST_F(LuckyWheelBotTest, AnOfferItDoesNotWantIsClosed) {
  // Set before the visit. It limits the bot, not the station, so one spin is still left at the end
  // and only one advert has been shown.
  land.bot->wheelSpinsPerVisit = 1;
  RewardedReady();
  Arrive();
  BotSpins(1);
  // The cart still stands on the pad, so the offer opens again; the bot closes it.
  RunUntil([&] { return offer().IsShown(); }, 3.0f);
  EXPECT_TRUE(RunUntil([&] { return !offer().IsShown(); }, 3.0f)) << "an untaken offer would cover every button";
  EXPECT_EQ(spin().SpinLeft(), 1);
  EXPECT_EQ(net.shows(AdFormat::Rewarded), 1);
}

TEST_F(LuckyWheelBotTest, WithoutAReadyAdvertTheBotLeavesTheWheel) {
  Arrive();
  // The rewarded load is left unanswered for the whole wait, so the bot has to give up the wheel
  // without buying anything.
  world.runFor(6.0f);
  EXPECT_EQ(land.bot->WheelPrizes(), 0);
  EXPECT_EQ(spin().SpinLeft(), 2);
  EXPECT_NE(land.bot->CurrentStep(), LandAutoplay::Step::ToWheel);
  EXPECT_NE(land.bot->CurrentStep(), LandAutoplay::Step::AtWheel);
}

}  // namespace
