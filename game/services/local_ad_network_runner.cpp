/*
 * Advances the network by unscaled frame time, whatever the game's time scale.
 */
#include "game/services/local_ad_network_runner.h"

#include "engine/time/time.h"

namespace petloom {

void LocalAdNetworkRunner::update() { network_->Tick(engine::Time::unscaledDeltaTime()); }

}  // namespace petloom
