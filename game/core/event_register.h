#pragma once
// Entry points that listeners use: start listening in their enable step, stop in
// their disable step, so that they receive events exactly while active.
//
// How the parts of the game talk, one way for each kind of message:
//  - Between subsystems that hold no reference to each other (game flow, HUD
//    updates, sound requests, arena flow, camera shakes): the bus, AdvancedObserver,
//    entered only through EventRegister and EventListener<T>. Nothing else goes on it.
//  - Selection screens telling the runner that a choice changed (skin, worn item,
//    follower pet, pet camera, a tap on a nest's pet): the static hooks on
//    GameplayController, raised through GameplayController::Invoke.
//  - A gate switching the kind of the items ahead: LevelController's class-level
//    _onDynamicObjChange, bound by the level being built.
//  - Inside one object tree (a touch field, an animation event, a contact relay):
//    that component's engine::Signal, connected by the scene builder.
//  - Everything else is a direct call on a part the scene builder handed over.
// Later calls go through the scheduler: BehaviourExtension's CallWithDelay... in game
// code (they forward to engine::Scheduler's afterSeconds, afterRealSeconds, when,
// afterWhile and atEndOfFrame, and check their arguments), engine::Scheduler directly
// only in engine code and engine demos. Both drop a call whose owner went inactive.
#include "game/core/advanced_observer.h"

namespace petloom {

class EventRegister {
 public:
  template <class T>
  static void EventStartListening(EventListener<T>* caller) {
    AdvancedObserver::AddListener<T>(caller);
  }
  template <class T>
  static void EventStopListening(EventListener<T>* caller) {
    AdvancedObserver::RemoveListener<T>(caller);
  }
};

}  // namespace petloom
