/*
 * Applies the shared obstacle hit, with the caller's hasCollide flag deciding whether a touch
 * counts.
 */
#include "game/runner/road_items/road_feedback.h"

#include "game/core/advanced_observer.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/audio/vibration_extension.h"

namespace petloom::road_feedback {

void Raise(const AudioMainEvent& sound) { AdvancedObserver::TriggerEvent(sound); }

bool HitObstacle(PlayerController& cart, bool& hasCollide, float stunTime, const AudioMainEvent& sound) {
  if (hasCollide) return false;
  VibrationExtension::VibHitObstacle();
  // The flag is set before the cart calls, so a touch reported from inside them would return early
  // instead of hitting twice.
  hasCollide = true;
  cart.DoRocking();
  cart.Parts().playerCartController.RemoveItemFromCart(kKnockOffCount);
  cart.StartStun(stunTime);
  Raise(sound);
  return true;
}

}  // namespace petloom::road_feedback
