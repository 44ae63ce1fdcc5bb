/*
 * Applies one frame of drag to the holder's local x. The update refreshes the input before reading
 * DistanceX, so the two stay in step without depending on component order.
 */
#include "game/runner/player_movement_x_axis.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/runner/player_input.h"

namespace petloom {

void PlayerMovementXAxis::start() {
  // Checked before the order of the bounds, because a comparison with NaN is false and would let
  // it through.
  if (!std::isfinite(minXBound) || !std::isfinite(maxXBound)) {
    engine::Log::warnf("PlayerMovementXAxis \"{}\": steering bounds [{}, {}] are not numbers; using [-2.8, 2.8]",
                       gameObject().name(), minXBound, maxXBound);
    minXBound = -2.8f;
    maxXBound = 2.8f;
  }
  if (minXBound > maxXBound) {
    engine::Log::warnf("PlayerMovementXAxis \"{}\": minXBound {} is above maxXBound {}; swapping them",
                       gameObject().name(), minXBound, maxXBound);
    std::swap(minXBound, maxXBound);
  }
}

void PlayerMovementXAxis::update() {
  PlayerInput* input = playerInput.get();
  if (!input) return;
  input->UpdateInput();
  Steer(input->DistanceX);
}

void PlayerMovementXAxis::Steer(float d) {
  engine::GameObject* holder = modelHolder.get();
  // A NaN drag would pass through the clamp and stay in the position for good.
  if (!holder || !std::isfinite(d)) return;
  _distanceX = d;
  _signDistanceX = d > 0 ? 1.0f : (d < 0 ? -1.0f : 0.0f);
  auto& t = holder->transform();
  engine::vec3 p = t.localPosition();
  const float gain = std::clamp(offsetDistanceX, -1.0f, 1.0f);
  // The bounds are public and can change after start, and std::clamp needs low <= high, so they
  // are ordered again here.
  p.x = std::clamp(p.x + d * gain, std::min(minXBound, maxXBound), std::max(minXBound, maxXBound));
  t.setLocalPosition(p);
}

}  // namespace petloom
