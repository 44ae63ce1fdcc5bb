#pragma once
// What touching a road object does to the runner, shared by the road objects: the
// common obstacle hit.
#include "game/core/game_events.h"

namespace petloom {

class PlayerController;

namespace road_feedback {

inline constexpr int kKnockOffCount = 3;

void Raise(const AudioMainEvent& sound);

// The obstacle hit: unless already spent, vibrate, mark spent, rock the cart,
// knock three items off, stun for stunTime and raise the sound. Returns whether
// it hit.
bool HitObstacle(PlayerController& cart, bool& hasCollide, float stunTime, const AudioMainEvent& sound);

}  // namespace road_feedback
}  // namespace petloom
