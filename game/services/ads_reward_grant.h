#pragma once
// Every grant after a rewarded advert writes its stored value through here, so the
// grant is kept before the player sees it: the durable write, which also survives a
// power cut.
#include <string_view>

namespace petloom {

void GrantAfterReward(std::string_view key, int value);

}  // namespace petloom
