#pragma once
// Every grant paid for by a rewarded advert is written to the store here and only
// here, so all of them get the same write (and the same guarantee) before they show.
#include <cstdint>

namespace petloom {

enum class RewardGrant {
  Coin,        // `value` money added (saturating)
  AttachItem,  // attach item `value` owned and worn
  CharacterSkin,  // character skin `value` worn
};

// Returns the new balance for Coin, else 0.
int GrantAfterReward(RewardGrant grant, std::int64_t value);

}  // namespace petloom
