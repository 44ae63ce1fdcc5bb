/*
 * Leads the player through the land's hints one step at a time, with the finished steps stored in
 * PreferencesManager and the current one in _currentTuts. StartEndgame picks the step from the
 * stored flags; after that a lesson from LandLessons::Learned, or the finish through
 * OnFinishReached, leads to MoveNextTut, which stores the flag and shows the next hint. PointArrow
 * ends each change of step and reads inVisit_ and _currentTuts, so both must be set before it
 * runs. Connect comes first, because the other calls work on the handles it fills.
 */
#include "game/endgame/endgame_tutorials.h"

#include "engine/scene/game_object.h"
#include "game/core/shown.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/land_lessons.h"
#include "game/meta/tut_indicator.h"

namespace petloom {

namespace {

using PM = PreferencesManager;
using Status = EndgameTutorials::EndgameTutorialStatus;

// Step 6 comes into the chain from this stored level on.
constexpr int kTrainerStepLevel = 9;

// At stored level 8 this is false, at 9 it is true until step 6 is marked done, then false for
// good.
bool TrainerStepDue() { return PM::Level() >= kTrainerStepLevel && !PM::IsCompleteTut6(); }

}  // namespace

void EndgameTutorials::Connect(const Parts& p) {
  tutorial2_.reset(p.tutorial2);
  tutorial3_.reset(p.tutorial3);
  donePanel_.reset(p.donePanel);
  tutorial4_.reset(p.tutorial4);
  tutorial6_.reset(p.tutorial6);
  indicator_.reset(p.indicator);
}

void EndgameTutorials::onEnable() {
  // A hook of 0 means not subscribed, so enabling twice adds no second callback that would
  // complete two steps for one lesson.
  if (!lessonHook_) {
    engine::Ref<EndgameTutorials> self(this);
    lessonHook_ = LandLessons::Learned.add([self](LandLesson l) {
      if (auto* t = self.get()) t->OnLesson(l);
    });
  }
}

void EndgameTutorials::onDisable() {
  if (lessonHook_) LandLessons::Learned.remove(lessonHook_);
  lessonHook_ = 0;
}

void EndgameTutorials::Init() {
  if (!PM::IsCompleteTut4() && PM::Level() > 0 && PM::IsCompleteTut2() && PM::IsCompleteTut3())
    PM::SetIsCompleteTut4(true);
  for (auto* o : {&tutorial2_, &tutorial3_, &tutorial4_, &donePanel_}) setShown(*o, false);
  _currentTuts = Status::Tut2;
  inVisit_ = false;
  PointArrow();
}

void EndgameTutorials::StartEndgame() {
  inVisit_ = true;
  // The trainer's hint stays up from a visit that ended on it; when this visit resumes
  // at another step it goes, so one hint shows at a time.
  setShown(tutorial6_, false);
  if (!PM::IsCompleteTut2()) {
    setShown(tutorial2_, true);
    _currentTuts = Status::Tut2;
  } else if (!PM::IsCompleteTut3()) {
    setShown(tutorial3_, true);
    _currentTuts = Status::Tut3;
  } else if (!PM::IsCompleteTut4()) {
    setShown(tutorial4_, true);
    setShown(donePanel_, true);
    _currentTuts = Status::Tut4;
  } else if (!TrainerStepDue()) {
    setShown(donePanel_, true);
    _currentTuts = Status::Finish;
  } else {
    setShown(tutorial6_, true);
    _currentTuts = Status::Tut6;
  }
  PointArrow();
}

void EndgameTutorials::MoveNextTut() {
  switch (_currentTuts) {
    case Status::Tut2:
      PM::SetIsCompleteTut2(true);
      setShown(tutorial2_, false);
      setShown(tutorial3_, true);
      _currentTuts = Status::Tut3;
      break;
    case Status::Tut3:
      PM::SetIsCompleteTut3(true);
      setShown(tutorial3_, false);
      // From step 3 a due trainer step comes ahead of step 4, whereas StartEndgame tests step 4
      // first.
      if (!TrainerStepDue()) {
        setShown(tutorial4_, true);
        setShown(donePanel_, true);
        _currentTuts = Status::Tut4;
      } else {
        setShown(tutorial6_, true);
        _currentTuts = Status::Tut6;
      }
      break;
    case Status::Tut4:
      PM::SetIsCompleteTut4(true);
      setShown(tutorial4_, false);
      // donePanel_ stays up here. A trainer step that is due by now is not shown until a later
      // StartEndgame picks it.
      _currentTuts = Status::Finish;
      break;
    case Status::Tut6:
      PM::SetIsCompleteTut6(true);
      setShown(tutorial6_, false);
      // Step 4 may already be stored from an earlier visit or by Init, so it is shown only if
      // still undone.
      if (PM::IsCompleteTut4()) {
        setShown(donePanel_, true);
        _currentTuts = Status::Finish;
      } else {
        setShown(tutorial4_, true);
        setShown(donePanel_, true);
        _currentTuts = Status::Tut4;
      }
      break;
    case Status::Finish: break;
  }
  PointArrow();
}

void EndgameTutorials::FinishEndgame() {
  inVisit_ = false;
  for (auto* o : {&tutorial2_, &tutorial3_, &tutorial4_, &donePanel_}) setShown(*o, false);
  PointArrow();
}

// Has to run before FinishEndgame, which clears inVisit_ and would leave step 4 undone.
void EndgameTutorials::OnFinishReached() {
  if (inVisit_ && _currentTuts == Status::Tut4) MoveNextTut();
}

// A lesson that doesn't match the step on show is dropped, not kept: an upgrade made during Tut2
// does not complete Tut3 later.
void EndgameTutorials::OnLesson(LandLesson lesson) {
  if (!inVisit_) return;
  const bool taught = (lesson == LandLesson::Feed && _currentTuts == Status::Tut2) ||
                      (lesson == LandLesson::Upgrade && _currentTuts == Status::Tut3) ||
                      (lesson == LandLesson::Fight && _currentTuts == Status::Tut6);
  if (taught) MoveNextTut();
}

engine::GameObject* EndgameTutorials::CurrentTarget() const {
  const engine::Ref<engine::GameObject>* hint = nullptr;
  switch (_currentTuts) {
    case Status::Tut2: hint = &tutorial2_; break;
    case Status::Tut3: hint = &tutorial3_; break;
    case Status::Tut4: hint = &tutorial4_; break;
    case Status::Tut6: hint = &tutorial6_; break;
    case Status::Finish: return nullptr;
  }
  return shown(*hint) ? hint->get() : nullptr;
}

void EndgameTutorials::PointArrow() {
  TutIndicator* arrow = indicator_.get();
  if (!arrow) return;
  engine::GameObject* target = inVisit_ ? CurrentTarget() : nullptr;
  arrow->tutTransform.reset(target);
  // The arrow needs both ends, so it also stays hidden while it has no playerTransform.
  arrow->gameObject().setActive(target != nullptr && arrow->playerTransform.get() != nullptr);
}

}  // namespace petloom
