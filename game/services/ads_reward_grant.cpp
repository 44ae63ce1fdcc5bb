/*
 * Hands the key and its full new value straight to the durable preferences write.
 */
#include "game/services/ads_reward_grant.h"

#include "engine/storage/prefs.h"

namespace petloom {

void GrantAfterReward(std::string_view key, int value) { engine::prefs().setIntDurable(key, value); }

}  // namespace petloom
