#pragma once
// Owner-bound delayed calls and routines.
//
// Every call belongs to a GameObject. When that object is deactivated or destroyed,
// its pending calls and routines are dropped and never run, even if it becomes
// active again. Scaled waits stop at time scale 0; real-time waits and condition
// polls (tested once per frame) go on. A call scheduled during a frame is first
// considered in the next frame's routine pass.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/alloc/inline_function.h"
#include "engine/scene/handle.h"
#include "engine/time/routine.h"

namespace engine {

class GameObject;

struct CallHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  static Scheduler* current();

  CallHandle afterSeconds(GameObject& owner, double seconds, std::function<void()> action);
  CallHandle afterRealSeconds(GameObject& owner, double seconds, std::function<void()> action);
  CallHandle atEndOfFrame(GameObject& owner, std::function<void()> action);
  // Runs action in the first frame where condition is true (polled once per frame).
  CallHandle when(GameObject& owner, std::function<bool()> condition, std::function<void()> action);
  // Runs action in the first frame where condition has become false.
  CallHandle afterWhile(GameObject& owner, std::function<bool()> condition, std::function<void()> action);
  // Waits seconds of scaled time, then waits until condition holds, then runs action.
  CallHandle afterSecondsThenWhen(GameObject& owner, double seconds, std::function<bool()> condition,
                                  std::function<void()> action);

  // Starts a routine: its body runs to the first wait before this returns.
  CallHandle start(GameObject& owner, Routine routine);

  void cancel(CallHandle h);
  void cancelAll(GameObject& owner);
  bool isPending(CallHandle h) const;
  std::size_t pendingCount() const;

  // Loop phases.
  void runFrame();       // scaled/real/condition calls and routine resumption
  void runEndOfFrame();  // end-of-frame calls and routines waiting for it

 private:
  enum class Kind : std::uint8_t { Seconds, RealSeconds, EndOfFrame, Until, While, SecondsThenUntil, Routine };
  struct Entry {
    std::uint64_t id = 0;
    Kind kind = Kind::Seconds;
    Ref<GameObject> owner;
    std::uint32_t epoch = 0;
    double remaining = 0;
    bool waitingCondition = false;
    std::uint64_t scheduledFrame = 0;
    std::function<bool()> condition;
    std::function<void()> action;
    Routine::Handle routine{};
  };
  CallHandle add(Entry&& e);
  CallHandle schedule(GameObject& owner, Kind kind, double seconds, std::function<bool()> condition,
                      std::function<void()> action);
  // Runs entry i's action, or resumes its routine.
  void fire(std::size_t i);
  bool ownerAlive(const Entry& e) const;
  void drop(Entry& e);
  // Resumes a routine; returns true if it finished.
  bool resume(Entry& e);
  bool ready(Entry& e, bool endOfFramePass);
  void compact();

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  bool dirty_ = false;
  Scheduler* previous_ = nullptr;
};

// A queue other threads post actions to; drained once per frame on the main thread.
// The pending list is swapped out under the lock and run outside it, so an action may
// post again and posters never wait for actions to run. An action that captures no
// more than kActionBytes is kept in the queue itself and both lists keep their room,
// so posting and draining such actions allocates nothing once the queue has grown.
class MainThreadQueue {
 public:
  static constexpr std::size_t kActionBytes = 96;
  using Action = InlineFunction<void(), kActionBytes>;

  MainThreadQueue();

  // Sees every drain of every queue, in the order they run: a recorded run notes how
  // many actions each drain ran, a replay makes each drain run just as many.
  class Gate {
   public:
    virtual ~Gate() = default;
    // How many of the waiting actions this drain may run (it may wait for more to arrive).
    virtual std::size_t admit(const MainThreadQueue& queue) = 0;
    virtual void ran(std::size_t actions) = 0;
  };
  // One gate for the process, or none (the default: every drain runs all that waits).
  static void setGate(Gate* gate);

  void post(Action action);
  void drain();
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Action> pending_;
  std::vector<Action> running_;
};

}  // namespace engine
