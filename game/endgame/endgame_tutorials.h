#pragma once
// The land's hints for a new player, one step at a time, each step remembered by its
// flag (IsCompleteTut2/3/4/6) so that a later visit resumes at the first undone one:
//   Tut2  feed the pet: walk into a nest's feed area        (LandLesson::Feed)
//   Tut3  upgrade it: a nest's health or attack area        (LandLesson::Upgrade)
//   Tut6  from stored level 9: battle a nest's trainer      (LandLesson::Fight)
//   Tut4  finish: the finish pad, with donePanel on the complete button (the finish)
//   Finish nothing left; donePanel stays until the visit ends.
// Init() when the land is built: with Level > 0 and steps 2 and 3 done, step 4 is
// marked done; tutorial2/3/4 and donePanel hide; Tut2.
// StartEndgame(): shows the first undone step (2, 3, 4 with donePanel, then donePanel
// alone while Level < 9 or step 6 is done, else 6); tutorial6, left up by a visit that
// ended on it, hides unless it is that step.
// MoveNextTut(): completes the current step and shows the next, as listed above.
// FinishEndgame(): hides tutorial2/3/4 and donePanel (tutorial6 keeps its state).
// During a visit (StartEndgame to FinishEndgame) the step on show is completed by the
// lesson it teaches; OnFinishReached() completes Tut4. The ground arrow, when given,
// points from the runner at the hint of the step on show and hides without one.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
}

namespace petloom {

class TutIndicator;
enum class LandLesson;

class EndgameTutorials : public engine::Component {
 public:
  enum class EndgameTutorialStatus { Tut2 = 0, Tut3 = 1, Tut4 = 2, Tut6 = 3, Finish = 4 };

  struct Parts {
    engine::GameObject* tutorial2 = nullptr;
    engine::GameObject* tutorial3 = nullptr;
    engine::GameObject* donePanel = nullptr;  // points at the complete button
    engine::GameObject* tutorial4 = nullptr;
    engine::GameObject* tutorial6 = nullptr;
    TutIndicator* indicator = nullptr;  // the ground arrow; none: no arrow
  };
  // Once, by the land's builder.
  void Connect(const Parts& parts);

  void Init();
  void StartEndgame();
  void MoveNextTut();
  void FinishEndgame();
  // The finish of the visit (pad or complete button), before FinishEndgame().
  void OnFinishReached();

  EndgameTutorialStatus Current() const { return _currentTuts; }
  bool InVisit() const { return inVisit_; }
  // The hint the arrow points at; none in Finish.
  engine::GameObject* CurrentTarget() const;

  void onEnable() override;
  void onDisable() override;

 private:
  void OnLesson(LandLesson lesson);
  void PointArrow();

  engine::Ref<engine::GameObject> tutorial2_, tutorial3_, donePanel_, tutorial4_, tutorial6_;
  engine::Ref<TutIndicator> indicator_;
  EndgameTutorialStatus _currentTuts = EndgameTutorialStatus::Tut2;
  bool inVisit_ = false;
  int lessonHook_ = 0;
};

}  // namespace petloom
