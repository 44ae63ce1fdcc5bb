#pragma once
// What the land's hints teach, raised where the player does it: the nests raise Feed
// when a feeding pass starts at a feed area, Upgrade when a health or attack pass
// starts, Fight when a trainer's battle opens. The finish is told by the endgame flow
// itself. EndgameTutorials listens during a visit.
#include "engine/ui/signal.h"

namespace petloom {

enum class LandLesson { Feed, Upgrade, Fight };

struct LandLessons {
  static inline engine::Signal<LandLesson> Learned;
  static void Raise(LandLesson lesson) {
    if (!Learned.empty()) Learned.invoke(lesson);
  }
};

}  // namespace petloom
