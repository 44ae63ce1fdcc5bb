/*
 * Asks the preferences on each call and keeps no copy, then turns the answer into a multiplier.
 */
#include "game/core/reduced_motion.h"

#include "game/data/preferences_manager.h"

namespace petloom {

bool ReducedMotionOn() { return PreferencesManager::ReducedMotion(); }
float ShakeScale() { return ReducedMotionOn() ? kReducedShakeScale : 1.0f; }
float ConfettiScale() { return ReducedMotionOn() ? kReducedConfettiScale : 1.0f; }

}  // namespace petloom
