/*
 * Moves an index along the children of the path's object: TryNextPoint steps it to a neighbour
 * through NextIndex, and GetCurrentPoint turns it into the waypoint to walk to.
 */
#include "game/endgame/pet_follow_path.h"

#include <algorithm>

#include "engine/device/rng.h"
#include "engine/scene/game_object.h"

namespace petloom {

int PetFollowPath::NextIndex(int current, int count, bool loop, int r) {
  if (count <= 1) return 0;
  int next = current + (r % 2 != 0 ? -1 : 1);
  if (loop) {
    if (next < 0) next = count - 1;
    else if (next >= count) next = 0;
  } else {
    // With two waypoints both draws lead to the other one: from 1, odd gives 0, and even gives 2,
    // which becomes 0.
    if (next < 0) next = 1;
    else if (next >= count) next = count - 2;
  }
  return next;
}

int PetFollowPath::Count() const { return static_cast<int>(gameObject().childCount()); }

// On an empty path the inner max keeps the upper bound at 0 instead of -1.
void PetFollowPath::SetCurrentIndex(int index) { current_ = std::clamp(index, 0, std::max(0, Count() - 1)); }

engine::GameObject* PetFollowPath::GetCurrentPoint() const {
  return gameObject().child(static_cast<std::size_t>(std::max(0, current_)));
}

void PetFollowPath::TryNextPoint() { TryNextPoint(engine::Rng::gameplay().range(0, 100)); }

void PetFollowPath::TryNextPoint(int r) { current_ = NextIndex(current_, Count(), loop, r); }

float PetFollowPath::RemainDistanceToCurrentPoint(const engine::GameObject& character) const {
  const engine::GameObject* point = GetCurrentPoint();
  if (!point) return 0.0f;
  const engine::vec3 d = point->transform().position() - character.transform().position();
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace petloom
