#include "game/endgame/land_bot_choices.h"

namespace petloom {

WheelPress NextWheelPress(const WheelScreen& s) {
  if (s.advertShowing) return WheelPress::Wait;
  if (s.prizeShown) return s.prizeAnimating ? WheelPress::Wait : WheelPress::PrizeClaim;
  if (s.spinning) return WheelPress::Wait;
  if (s.offerShown) {
    // A disabled claim is a press still being answered (or the popup closing).
    if (s.offerAnimating || !s.claimEnabled) return WheelPress::Wait;
    if (s.claimPressed) return WheelPress::CloseOffer;  // given back: the advert did not reward
    if (s.advertReady) return WheelPress::OfferClaim;
    return s.advertWaitOver ? WheelPress::CloseOffer : WheelPress::Wait;
  }
  return s.claimPressed ? WheelPress::SpinOver : WheelPress::Wait;
}

ChestPress NextChestPress(const ChestScreen& s) {
  if (s.animating || s.chestOpening || s.advertShowing) return ChestPress::Wait;
  if (s.keyLit && s.chestClosed) return ChestPress::OpenChest;
  if (s.chestClosed && s.buyKeysEnabled && s.advertReady && !s.advertTaken) return ChestPress::BuyKeys;
  return ChestPress::Leave;
}

}  // namespace petloom
