#include "game/endgame/endgame_time_counter.h"

#include "engine/device/clock.h"
#include "engine/time/time.h"

namespace petloom {

EndgameTimeCounter::EndgameTimeCounter() {
  _subscribers.reserve(32);
  added_.reserve(8);
  // The first subscriber does nothing, so the list is never empty.
  _subscribers.push_back({nextId_++, [](engine::DateTime) {}});
}

int EndgameTimeCounter::AddEventCounterCallBack(OnEventTime onEventTimeCallBack) {
  if (!onEventTimeCallBack) return 0;
  const int id = nextId_++;
  (inTick_ ? added_ : _subscribers).push_back({id, std::move(onEventTimeCallBack)});
  return id;
}

void EndgameTimeCounter::RemoveEventCounterCallBack(int id) {
  if (id == 0) return;
  for (auto* list : {&_subscribers, &added_}) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->id != id) continue;
      // During a tick the entry is only marked: the call running may be this one.
      if (inTick_) it->id = 0;
      else list->erase(it);
      return;
    }
  }
}

void EndgameTimeCounter::onEnable() {
  sinceTick_ = 0.0f;
  Tick();
}

void EndgameTimeCounter::update() {
  sinceTick_ += engine::Time::unscaledDeltaTime();
  if (sinceTick_ + 1e-6f < TIME_DELAY_COUNTER) return;
  sinceTick_ -= TIME_DELAY_COUNTER;
  if (sinceTick_ > TIME_DELAY_COUNTER) sinceTick_ = 0.0f;  // after a stall: one tick, not a burst
  Tick();
}

void EndgameTimeCounter::Tick() {
  const engine::DateTime now = engine::deviceClock().nowLocal();
  inTick_ = true;
  for (std::size_t i = 0; i < _subscribers.size(); ++i)
    if (_subscribers[i].id != 0) _subscribers[i].call(now);
  inTick_ = false;
  std::erase_if(_subscribers, [](const Subscriber& s) { return s.id == 0; });
  std::erase_if(added_, [](const Subscriber& s) { return s.id == 0; });
  for (Subscriber& s : added_) _subscribers.push_back(std::move(s));
  added_.clear();
}

}  // namespace petloom
