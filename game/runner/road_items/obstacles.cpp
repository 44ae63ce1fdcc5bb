/*
 * Prepares a saw for its next showing by drawing a slide duration and clearing its spent flag.
 */
#include "game/runner/road_items/obstacles.h"

#include <algorithm>
#include <cmath>

#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/runner/road_items/looping_motion.h"
#include "game/runner/road_items/road_feedback.h"

namespace petloom {

void Saw::Init() {
  float lo = moveDurationInterval.x, hi = moveDurationInterval.y;
  // Testing the smaller end covers both, so (2.6, 1.6) passes and is swapped below, while (0, 2)
  // leaves the duration as it was.
  if (!std::isfinite(lo) || !std::isfinite(hi) || std::min(lo, hi) <= 0.0f) {
    engine::Log::warnf("Saw \"{}\": moveDurationInterval ({}, {}) is not a usable range; keeping the current duration",
                       gameObject().name(), lo, hi);
  } else if (MoveX* motion = moveX.get()) {
    if (lo > hi) std::swap(lo, hi);
    motion->moveDuration = engine::Rng::gameplay().range(lo, hi);
  }
  _hasCollide = false;
}

}  // namespace petloom
