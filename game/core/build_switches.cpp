/*
 * Two start-up components that act as soon as they awake: one turns logging off, the other
 * destroys its own object.
 */
#include "game/core/build_switches.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace petloom {

void DontLogIfProd::awake() { engine::Log::setEnabled(false); }

void DestroyIfProd::awake() { gameObject().world().destroy(gameObject()); }

}  // namespace petloom
