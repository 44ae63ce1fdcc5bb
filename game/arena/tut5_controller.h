#pragma once
// The arena's first-visit hints: drag a fighter out of a card (hint 1), drop it on a
// slot (hint 2), then press start (hint 3). Each step moves the hints forward only from
// its own hint: a later drag while "press start" shows does not bring hint 2 back, and a
// drop that places nothing leaves hint 2 up. Hint 3 names the start button, so
// `CompleteSequence3` runs when that button starts the fight; only then is the tutorial
// stored as done, and the hints never show again. Leaving the arena earlier stores
// nothing, so the next visit shows hint 1 again.
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

namespace petloom {

class Tut5Controller : public engine::Component {
 public:
  engine::GameObject* rectTransform1 = nullptr;
  engine::GameObject* rectTransform2 = nullptr;
  engine::GameObject* rectTransform3 = nullptr;
  bool isTut = false;

  void Init();
  void StartSequence1() { ShowOnly(1); }
  void StartSequence2() { ShowOnly(2); }
  void StartSequence3() { ShowOnly(3); }
  void CompleteSequence1() {
    if (shown_ == 1) StartSequence2();
  }
  void CompleteSequence2() {
    if (shown_ == 2) StartSequence3();
  }
  void CompleteSequence3();
  // The hint shown now, 1 to 3; 0 for none.
  int ShownHint() const { return shown_; }

 private:
  void ShowOnly(int hint);
  void HideAll();
  int shown_ = 0;
};

}  // namespace petloom
