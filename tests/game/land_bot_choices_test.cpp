// The land bot's next press at the lucky wheel and at the chest popup, from what the
// screen shows: never during a spin, an advert, a sliding popup or a chest's opening,
// the advert offers taken only when an advert is ready, and each left by its way out.
#include <gtest/gtest.h>

#include "game/endgame/land_bot_choices.h"

using namespace petloom;

namespace {

// Both tests are tables that feed a snapshot of screen flags to NextWheelPress or NextChestPress
// and compare the single press that comes back. The snapshot is the only argument, so what
// happened earlier has to be carried in flags such as claimPressed, advertWaitOver and
// advertTaken. Many rows set flags that pull in different directions, which fixes their priority:
// a spin, a slide or a showing advert gives Wait even when a press would otherwise be due.
TEST(LandBotChoices, AtTheWheelItPressesOnlyWhatStandsStillAndNeverDuringASpinOrAnAdvert) {
  using P = WheelPress;
  struct Case {
    const char* what;
    WheelScreen screen;
    P press;
  };
  // The rows about the open offer start from this state and change only what they name, so a
  // different press comes from that change.
  WheelScreen offer;  // the offer open and still, its claim enabled, an advert ready
  offer.offerShown = true;
  offer.claimEnabled = true;
  offer.advertReady = true;
  // Takes the screen by value, so an edit never reaches the shared offer or another row.
  auto with = [](WheelScreen s, auto edit) {
    edit(s);
    return s;
  };
  const Case cases[] = {
      {"the offer with an advert ready", offer, P::OfferClaim},
      {"the offer still sliding in", with(offer, [](WheelScreen& s) { s.offerAnimating = true; }), P::Wait},
      {"the claim's press being answered", with(offer, [](WheelScreen& s) { s.claimEnabled = false; }), P::Wait},
      {"the advert on screen over the offer", with(offer, [](WheelScreen& s) { s.advertShowing = true; }), P::Wait},
      {"no advert loaded yet", with(offer, [](WheelScreen& s) { s.advertReady = false; }), P::Wait},
      {"no advert loaded after the wait",
       with(offer, [](WheelScreen& s) {
         // A missing advert alone gives Wait; only together with advertWaitOver does it give
         // CloseOffer.
         s.advertReady = false;
         s.advertWaitOver = true;
       }), P::CloseOffer},
      {"the claim given back after its press (no reward)",
       with(offer, [](WheelScreen& s) { s.claimPressed = true; }), P::CloseOffer},
      {"the wheel turning while the offer closes",
       with(offer, [](WheelScreen& s) {
         // With claimPressed alone the row above expects CloseOffer; the turning wheel and the
         // sliding popup hold that press back.
         s.spinning = true;
         s.offerAnimating = true;
         s.claimPressed = true;
       }), P::Wait},
      {"the wheel turning", {.spinning = true, .claimPressed = true}, P::Wait},
      {"the prize popup sliding in", {.prizeShown = true, .prizeAnimating = true, .claimPressed = true}, P::Wait},
      {"the prize popup still", {.prizeShown = true, .claimPressed = true}, P::PrizeClaim},
      {"an advert over the prize popup", {.prizeShown = true, .advertShowing = true, .claimPressed = true}, P::Wait},
      {"all closed after the claim", {.advertReady = true, .claimPressed = true}, P::SpinOver},
      {"all closed before the ring filled", {.advertReady = true}, P::Wait},
  };
  for (const Case& c : cases) EXPECT_EQ(NextWheelPress(c.screen), c.press) << c.what;
}

TEST(LandBotChoices, AtTheChestsItSpendsItsKeysThenTakesTheAdvertKeysOnceThenLeaves) {
  using P = ChestPress;
  struct Case {
    const char* what;
    ChestScreen screen;
    P press;
  };
  // OpenChest needs both a lit key and a closed chest. Unlike the wheel, a missing advert is not
  // waited for: the answer is Leave at once. advertTaken rules out a second BuyKeys but not the
  // use of the keys it brought, so a lit key still gives OpenChest.
  const Case cases[] = {
      {"a key lit and a closed chest", {.keyLit = true, .chestClosed = true}, P::OpenChest},
      {"a chest opening", {.chestOpening = true, .keyLit = true, .chestClosed = true}, P::Wait},
      {"the popup sliding in", {.animating = true, .keyLit = true, .chestClosed = true}, P::Wait},
      {"keys gone, the offer up, an advert ready",
       {.chestClosed = true, .buyKeysEnabled = true, .advertReady = true}, P::BuyKeys},
      {"keys gone, no advert ready", {.chestClosed = true, .buyKeysEnabled = true}, P::Leave},
      {"the offer already taken in this popup",
       {.chestClosed = true, .buyKeysEnabled = true, .advertReady = true, .advertTaken = true}, P::Leave},
      {"the keys advert on screen",
       {.chestClosed = true, .advertShowing = true, .advertTaken = true}, P::Wait},
      {"the advert's keys lit", {.keyLit = true, .chestClosed = true, .advertTaken = true}, P::OpenChest},
      {"the offer's button taken by its press", {.chestClosed = true, .advertReady = true}, P::Leave},
      {"every chest open", {.advertReady = true}, P::Leave},
      {"a lit key but every chest open", {.keyLit = true, .advertReady = true}, P::Leave},
  };
  for (const Case& c : cases) EXPECT_EQ(NextChestPress(c.screen), c.press) << c.what;
}

}  // namespace
