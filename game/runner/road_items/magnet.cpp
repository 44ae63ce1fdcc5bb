#include "game/runner/road_items/magnet.h"

#include "engine/scene/game_object.h"
#include "game/runner/player_controller.h"
#include "game/runner/road_items/road_feedback.h"
#include "game/audio/vibration_extension.h"

namespace petloom {

void Magnet::OnCollideWithPlayerCart(PlayerController& cart) {
  if (!gameObject().activeInHierarchy()) return;
  VibrationExtension::VibHitObstacle();
  cart.StartMagnetize(magnetTime);
  road_feedback::Raise(collideMagnet);
  // Taken copies go back to the pool; a copy outside any pool just hides.
  if (IsInUsed()) ReturnItemToPool();
  else gameObject().setActive(false);
}

}  // namespace petloom
