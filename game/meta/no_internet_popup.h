#pragma once
// The popup the main HUD opens on IngameEvent NoInternetConnect: a card telling the
// player there is no connection, closed by its OK or close button. All of its behaviour
// is BasePopup's; the card's content is laid out by its builder (small_popups_setup).
#include "game/meta/base_popup.h"

namespace petloom {

class NoInternetPopup : public BasePopup {};

}  // namespace petloom
