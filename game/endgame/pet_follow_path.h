#pragma once
// The waypoints a roaming pet walks: the children of the path's object, in order.
// At a waypoint the pet waits waitingTime seconds, then TryNextPoint picks a
// neighbour: r is drawn from the gameplay random stream in 0..99, an odd r steps
// back and an even one forward.
//   loop:     before the first wraps to the last, past the last wraps to the first.
//   no loop:  before the first turns back to the second, past the last to the last
//             but one (a path of one waypoint stays on it).
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

namespace petloom {

class PetFollowPath : public engine::Component {
 public:
  float speed = 2.0f;        // units per second
  float waitingTime = 2.0f;  // seconds at each waypoint
  bool loop = true;

  // The waypoint after `current` of `count` for the draw r (0..99).
  static int NextIndex(int current, int count, bool loop, int r);

  int Count() const;
  int CurrentIndex() const { return current_; }
  void SetCurrentIndex(int index);
  // The current waypoint; none on a path without children.
  engine::GameObject* GetCurrentPoint() const;
  void TryNextPoint();
  void TryNextPoint(int r);
  // The squared distance from character to the current waypoint (0 without one).
  float RemainDistanceToCurrentPoint(const engine::GameObject& character) const;
  float GetWaitingTime() const { return waitingTime; }

 private:
  int current_ = 0;
};

}  // namespace petloom
