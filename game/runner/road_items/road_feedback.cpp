#include "game/runner/road_items/road_feedback.h"

#include "engine/device/haptics.h"
#include "game/core/advanced_observer.h"
#include "game/data/preferences_manager.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"

namespace petloom::road_feedback {

void VibHitObstacle() {
  if (PreferencesManager::Vibration()) engine::haptics().vibrate(kObstacleVibrationMs);
}

void VibLastHit() {
  if (PreferencesManager::Vibration()) engine::haptics().vibrate(kObstacleVibrationMs);
}

void Raise(const AudioMainEvent& sound) { AdvancedObserver::TriggerEvent(sound); }

bool HitObstacle(PlayerController& cart, bool& hasCollide, float stunTime, const AudioMainEvent& sound) {
  if (hasCollide) return false;
  VibHitObstacle();
  hasCollide = true;
  cart.DoRocking();
  cart.Parts().playerCartController.RemoveItemFromCart(kKnockOffCount);
  cart.StartStun(stunTime);
  Raise(sound);
  return true;
}

}  // namespace petloom::road_feedback
