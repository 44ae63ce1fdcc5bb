/*
 * Builds the jump as a rise followed by a fall on the lifted node's local height, and shakes the
 * cart as a separate tween. The ground height is kept between jumps so that a chain started in
 * mid-air still ends on the road.
 */
#include "game/runner/player_tween_animation.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/data/constants.h"

namespace petloom {

float PlayerTweenAnimation::JumpHalfTime(float moduleJumpCount, float speed) {
  // Keeps a standing runner from dividing by zero. Otherwise, if the modules take 2 s to cross,
  // each half lasts (2 + 0.5) / 2 = 1.25 s.
  if (speed == 0.0f || !std::isfinite(speed)) return 0.1f;
  return (moduleJumpCount * Constants::MODULE_LENGTH / speed + 0.5f) * 0.5f;
}

void PlayerTweenAnimation::DoJump(float moduleJumpCount, float speed, std::function<void()> onLanded) {
  engine::GameObject* lifted = cartModel.get();
  // Read before the kill, after which the old jump no longer counts as playing.
  const bool chained = jumpSequence_.isPlaying();
  jumpSequence_.kill();
  if (!lifted) {
    // With nothing to lift the landing is reported at once, so the caller is not left waiting.
    if (onLanded) onLanded();
    return;
  }
  const float y0 = lifted->transform().localPosition().y;
  // Deliberately lands on the road, not at the mid-air height a chained jump took off from.
  if (!chained) groundY_ = y0;
  const float half = JumpHalfTime(moduleJumpCount, speed);
  jumpSequence_ = engine::tw::sequence();
  // The rise is measured from the current height: a chained jump at 12 over ground 0 peaks at 42
  // with the default height, then falls to 0.
  jumpSequence_.append(engine::tw::moveLocalAxis(*lifted, 1, y0 + jumpHeight, half).ease(engine::Ease::OutCubic))
      .append(engine::tw::moveLocalAxis(*lifted, 1, groundY_, half).ease(engine::Ease::InCubic))
      .target(gameObject())
      .onComplete(std::move(onLanded));
}

void PlayerTweenAnimation::CompleteJump() {
  if (jumpSequence_.isPlaying()) jumpSequence_.complete();
}

void PlayerTweenAnimation::DoRocking() {
  engine::GameObject* model = rockingModel.get();
  if (!model) return;
  if (rocking_.isPlaying()) rocking_.complete();
  rocking_ = engine::tw::shakeRotation(*model, rockingDuration, engine::vec3(rockingStrength), rockingVibration,
                                       rockingRandomness, true);
}

void PlayerTweenAnimation::onDestroy() {
  jumpSequence_.kill();
  rocking_.kill();
}

}  // namespace petloom
