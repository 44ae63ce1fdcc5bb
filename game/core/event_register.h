#pragma once
// Entry points that listeners use: start listening in their enable step, stop in
// their disable step, so that they receive events exactly while active.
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
