#pragma once
// A press paid with a rewarded advert, for controls that were made non-interactable at
// the press (so a second tap during the advert, or in the same press window, does
// nothing). `reward` runs once, only when the advert was watched to the end.
// `reenable` runs when no advert could be shown, or when the advert went away without
// rewarding; after a reward it does not run (the caller's reward closes its popup).
// Both are dropped when `owner` is gone.
#include <functional>

namespace engine {
class Component;
}

namespace petloom {

void ShowRewardForPress(engine::Component& owner, std::function<void()> reward, std::function<void()> reenable);

}  // namespace petloom
