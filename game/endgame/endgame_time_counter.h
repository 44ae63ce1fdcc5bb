#pragma once
// The land's clock: while enabled it tells every subscriber the device clock's
// local time at once and then after every second of real time (the game's time
// scale does not slow it). Subscribers are kept in the order they came; one may add
// or remove subscribers from inside its call (the change applies from the next tick).
#include <functional>
#include <vector>

#include "engine/device/date_time.h"
#include "game/core/singleton.h"

namespace petloom {

class EndgameTimeCounter : public Singleton<EndgameTimeCounter> {
 public:
  static constexpr float TIME_DELAY_COUNTER = 1.0f;
  using OnEventTime = std::function<void(engine::DateTime)>;

  EndgameTimeCounter();
  // Returns the subscription's id (for removal); an empty callback is not added (0).
  int AddEventCounterCallBack(OnEventTime onEventTimeCallBack);
  void RemoveEventCounterCallBack(int id);
  int Subscribers() const { return static_cast<int>(_subscribers.size()); }

  void onEnable() override;
  void update() override;

 private:
  struct Subscriber {
    int id;
    OnEventTime call;
  };
  void Tick();
  std::vector<Subscriber> _subscribers;
  std::vector<Subscriber> added_;  // added during a tick; joins after it
  bool inTick_ = false;
  float sinceTick_ = 0.0f;
  int nextId_ = 1;
};

}  // namespace petloom
