/*
 * Launches the runner once per arming: a touch sets hasCollide, and later touches return early
 * until Init clears it.
 */
#include "game/runner/road_items/jump_pad.h"

#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/runner/player_controller.h"
#include "game/runner/road_items/road_feedback.h"
#include "game/audio/vibration_extension.h"

namespace petloom {

void JumpPad::Init(float moduleJump) {
  moduleDistanceJump = moduleJump;
  hasCollide = false;
}

void JumpPad::OnCollideWithPlayerCart(PlayerController& cart) {
  if (hasCollide) return;
  VibrationExtension::VibHitObstacle();
  cart.DoJump(moduleDistanceJump);
  hasCollide = true;
  if (engine::GameObject* model = padModel.get()) {
    // The old spring is ended before the new one starts, so two punches never drive the model's
    // scale together.
    spring_.kill(true);
    spring_ = engine::tw::punchScale(*model, engine::vec3(0.25f, 0.6f, 0.25f), 0.45f, 6, 0.7f);
  }
}

void JumpPad::onDisable() { spring_.kill(true); }

}  // namespace petloom
