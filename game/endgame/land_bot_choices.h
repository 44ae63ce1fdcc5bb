#pragma once
// What the land bot presses next at the lucky wheel and at the chest popup, from what
// the screen shows at that frame. Nothing is pressed while a popup slides, a chest
// plays its opening, the wheel turns or an advert is on screen: the controls are
// disabled then too, but the bot does not lean on that, so a press never lands in
// such a moment however the frames fall.
//   Wheel: the prize's claim once the prize popup stands still; the offer's claim once
//   a rewarded advert is ready (a claim pressed once and given back means that advert
//   did not reward: the offer is closed and the wheel left); an offer with no advert
//   ready is waited on until `advertWaitOver`, then closed. With neither popup up and
//   the wheel at rest, a spin whose claim was pressed is over.
//   Chests: a closed chest while a key is lit; once the keys are gone, the three-keys
//   advert when it is offered, ready, and not yet taken in this popup; otherwise the
//   way out (no thanks, or close once every chest is open).
namespace petloom {

struct WheelScreen {
  bool prizeShown = false;
  bool prizeAnimating = false;
  bool spinning = false;
  bool offerShown = false;
  bool offerAnimating = false;
  bool advertShowing = false;  // a full-screen advert is on screen
  bool advertReady = false;    // a rewarded advert is loaded
  bool claimEnabled = false;   // the offer's claim shows and takes presses
  bool claimPressed = false;   // the claim was pressed for the spin under way
  bool advertWaitOver = false; // the offer has waited long enough for an advert to load
};

enum class WheelPress {
  Wait,             // nothing to press this frame
  OfferClaim,       // buy the spin with the advert
  PrizeClaim,       // take the food
  CloseOffer,       // the advert did not come or did not reward: leave the wheel
  SpinOver,         // the prize was claimed; nothing of this spin is left on screen
};

WheelPress NextWheelPress(const WheelScreen& s);

struct ChestScreen {
  bool animating = false;      // the popup slides in or out
  bool chestOpening = false;   // a chest plays its opening
  bool keyLit = false;         // a key of this popup is left
  bool chestClosed = false;    // some chest is still closed
  bool buyKeysEnabled = false; // the three-keys button shows and takes presses
  bool advertShowing = false;
  bool advertReady = false;
  bool advertTaken = false;    // the bot pressed the three-keys button in this popup
};

enum class ChestPress {
  Wait,
  OpenChest,  // the first closed chest
  BuyKeys,    // three keys for a rewarded advert
  Leave,      // no thanks, or close when every chest is open
};

ChestPress NextChestPress(const ChestScreen& s);

}  // namespace petloom
