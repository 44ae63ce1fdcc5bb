/*
 * Runs delayed calls and coroutine routines from one list of entries, and runs actions that other
 * threads post to a queue. Scheduling appends an entry stamped with an id, the frame and its
 * owner's activation epoch; runFrame tests the entries and fires the ready ones, and runEndOfFrame
 * fires those waiting for the frame's end. An entry dies when its id becomes 0, and compact takes
 * it out after the pass, so indices stay valid while user code runs. MainThreadQueue shares only
 * the exception guard with the scheduler.
 */
#include "engine/time/scheduler.h"

#include <atomic>
#include <cstdint>
#include <iterator>

#include <exception>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace engine {

// Logs and swallows the exception. Returning normally sends the coroutine to its final suspend
// point, so the failure does not reach whoever called resume().
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::error("Routine failed with an unknown exception");
  }
}

namespace {
Scheduler*& currentScheduler() {
  static Scheduler* s = nullptr;
  return s;
}

template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::error(std::string("Delayed call failed: ") + e.what());
  } catch (...) {
    Log::error("Delayed call failed with an unknown exception");
  }
}
}  // namespace

Scheduler::Scheduler() {
  entries_.reserve(1024);
  // Schedulers nest: the newest becomes current and remembers the one before it, which the
  // destructor puts back.
  previous_ = currentScheduler();
  currentScheduler() = this;
}

Scheduler::~Scheduler() {
  // Calls still waiting are dropped without running, but a suspended routine's frame has to be
  // destroyed by hand or it would leak.
  for (auto& e : entries_)
    if (e.routine) e.routine.destroy();
  if (currentScheduler() == this) currentScheduler() = previous_;
}

Scheduler* Scheduler::current() { return currentScheduler(); }

CallHandle Scheduler::add(Entry&& e) {
  // Ids count up from 1, because 0 marks both an empty handle and a dead entry.
  e.id = nextId_++;
  e.scheduledFrame = Time::frameCount();
  std::uint64_t id = e.id;
  entries_.push_back(std::move(e));
  return CallHandle{id};
}

CallHandle Scheduler::schedule(GameObject& owner, Kind kind, double seconds, std::function<bool()> condition,
                               std::function<void()> action) {
  if (!owner.activeInHierarchy()) return {};  // an inactive owner's calls would never run
  Entry e;
  e.kind = kind;
  e.owner.reset(&owner);
  // ownerAlive compares this epoch with the owner's current one, so an owner whose epoch has moved
  // on counts as gone even while it is active.
  e.epoch = owner.activationEpoch();
  e.remaining = seconds;
  e.condition = std::move(condition);
  e.action = std::move(action);
  return add(std::move(e));
}

CallHandle Scheduler::afterSeconds(GameObject& owner, double seconds, std::function<void()> action) {
  return schedule(owner, Kind::Seconds, seconds, {}, std::move(action));
}

CallHandle Scheduler::afterRealSeconds(GameObject& owner, double seconds, std::function<void()> action) {
  return schedule(owner, Kind::RealSeconds, seconds, {}, std::move(action));
}

CallHandle Scheduler::atEndOfFrame(GameObject& owner, std::function<void()> action) {
  return schedule(owner, Kind::EndOfFrame, 0, {}, std::move(action));
}

CallHandle Scheduler::when(GameObject& owner, std::function<bool()> condition, std::function<void()> action) {
  return schedule(owner, Kind::Until, 0, std::move(condition), std::move(action));
}

CallHandle Scheduler::afterWhile(GameObject& owner, std::function<bool()> condition, std::function<void()> action) {
  return schedule(owner, Kind::While, 0, std::move(condition), std::move(action));
}

CallHandle Scheduler::afterSecondsThenWhen(GameObject& owner, double seconds, std::function<bool()> condition,
                                           std::function<void()> action) {
  return schedule(owner, Kind::SecondsThenUntil, seconds, std::move(condition), std::move(action));
}

CallHandle Scheduler::start(GameObject& owner, Routine routine) {
  // The scheduler owns the coroutine frame from here on, so the early return for an inactive owner
  // must destroy it.
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (!owner.activeInHierarchy()) {
    Log::warn("Routine not started: \"" + owner.name() + "\" is inactive");
    h.destroy();
    return {};
  }
  Entry e;
  e.kind = Kind::Routine;
  e.owner.reset(&owner);
  e.epoch = owner.activationEpoch();
  e.routine = h;
  CallHandle handle = add(std::move(e));
  // The body may schedule more calls and make entries_ reallocate, so the entry is found again by
  // index after resume(). A reference taken before it could dangle.
  std::size_t index = entries_.size() - 1;
  // Run to the first wait now; the entry stays if the body suspended on a wait.
  h.resume();
  Entry& after = entries_[index];
  // The body may have finished or deactivated its own owner. Either way the entry is only marked
  // here, and compact destroys the frame.
  if (h.done() || !ownerAlive(after)) {
    after.id = 0;
    dirty_ = true;
  } else {
    after.scheduledFrame = Time::frameCount();
  }
  return h.done() ? CallHandle{} : handle;
}

// Only marks the entry. It may be called from an action in the middle of a pass, or by a routine
// cancelling itself, so neither the list nor the running frame can be torn down here.
void Scheduler::cancel(CallHandle h) {
  if (!h) return;
  for (auto& e : entries_)
    if (e.id == h.id) {
      e.id = 0;
      dirty_ = true;
      return;
    }
}

void Scheduler::cancelAll(GameObject& owner) {
  for (auto& e : entries_)
    if (e.id && e.owner.get() == &owner) {
      e.id = 0;
      dirty_ = true;
    }
}

bool Scheduler::isPending(CallHandle h) const {
  if (!h) return false;
  for (auto& e : entries_)
    if (e.id == h.id) return ownerAlive(e);
  return false;
}

std::size_t Scheduler::pendingCount() const {
  std::size_t n = 0;
  // Entries whose owner is gone keep their id until the next pass sweeps them, so they are
  // filtered out here.
  for (auto& e : entries_)
    if (e.id && ownerAlive(e)) ++n;
  return n;
}

bool Scheduler::ownerAlive(const Entry& e) const {
  GameObject* o = e.owner.get();
  return o && o->activeInHierarchy() && o->activationEpoch() == e.epoch;
}

bool Scheduler::ready(Entry& e, bool endPass) {
  const float dt = Time::deltaTime();
  const float udt = Time::unscaledDeltaTime();
  switch (e.kind) {
    case Kind::Seconds:
      if (endPass) return false;
      e.remaining -= dt;
      return e.remaining <= Time::kWaitTolerance;
    case Kind::RealSeconds:
      if (endPass) return false;
      e.remaining -= udt;
      return e.remaining <= Time::kWaitTolerance;
    case Kind::EndOfFrame:
      return endPass;
    case Kind::Until:
      return !endPass && e.condition();
    case Kind::While:
      return !endPass && !e.condition();
    case Kind::SecondsThenUntil:
      if (endPass) return false;
      if (!e.waitingCondition) {
        e.remaining -= dt;
        if (e.remaining > Time::kWaitTolerance) return false;
        // Latches the end of the countdown, so later frames poll only the condition. The first
        // poll happens in the same frame the time runs out.
        e.waitingCondition = true;
      }
      return e.condition();
    case Kind::Routine: {
      WaitState& w = e.routine.promise().wait;
      switch (w.kind) {
        case WaitKind::EndOfFrame:
          return endPass;
        case WaitKind::None:
        case WaitKind::NextFrame:
          return !endPass;
        case WaitKind::Seconds:
          if (endPass) return false;
          w.remaining -= dt;
          return w.remaining <= Time::kWaitTolerance;
        case WaitKind::RealSeconds:
          if (endPass) return false;
          w.remaining -= udt;
          return w.remaining <= Time::kWaitTolerance;
        case WaitKind::Until:
          // A wait without a predicate counts as over, so the routine goes on at the next pass.
          return !endPass && (!w.predicate || w.predicate());
        case WaitKind::While:
          return !endPass && (!w.predicate || !w.predicate());
      }
      return false;
    }
  }
  return false;
}

void Scheduler::runFrame() {
  const std::uint64_t frame = Time::frameCount();
  // The count is fixed up front, so entries added by user code during the pass are left for a
  // later one.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!entries_[i].id) continue;
    if (!ownerAlive(entries_[i])) {
      entries_[i].id = 0;
      dirty_ = true;
      continue;
    }
    if (entries_[i].scheduledFrame == frame && entries_[i].kind != Kind::EndOfFrame) continue;
    bool go = false;
    // If a condition throws, go stays false: the error is logged and the entry is polled again
    // next frame.
    guarded([&] { go = ready(entries_[i], false); });
    if (!go) continue;
    fire(i);
  }
  compact();
}

// Does not look at scheduledFrame, so an end-of-frame call made earlier in this frame still runs
// in it. One made by an action of this very pass lies beyond n and waits for the next frame's end.
void Scheduler::runEndOfFrame() {
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!entries_[i].id) continue;
    Kind k = entries_[i].kind;
    bool endWaiter = k == Kind::EndOfFrame ||
                     (k == Kind::Routine && entries_[i].routine.promise().wait.kind == WaitKind::EndOfFrame);
    if (!endWaiter) continue;
    if (!ownerAlive(entries_[i])) {
      entries_[i].id = 0;
      dirty_ = true;
      continue;
    }
    fire(i);
  }
  compact();
}

void Scheduler::fire(std::size_t i) {
  if (entries_[i].kind == Kind::Routine) {
    Routine::Handle h = entries_[i].routine;
    // Clears the finished wait before the body runs, so a spent countdown does not carry over into
    // the next wait.
    h.promise().wait = WaitState{};
    h.resume();
    Entry& e = entries_[i];  // re-fetch: the body may have scheduled more
    if (h.done()) {
      e.id = 0;
      dirty_ = true;
    } else {
      e.scheduledFrame = Time::frameCount();
    }
  } else {
    // The action is moved out and the entry marked dead before the call. The action may grow
    // entries_, which would move the function while it runs, and isPending already answers false
    // inside it.
    auto action = std::move(entries_[i].action);
    entries_[i].id = 0;
    dirty_ = true;
    if (action) guarded(action);
  }
}

// Slides live entries down over dead ones and keeps their order, so calls that are ready together
// fire in the order they were scheduled. With ids 5, 0, 7 the last moves to slot 1 and one slot is
// popped.
void Scheduler::compact() {
  if (!dirty_) return;
  dirty_ = false;
  std::size_t w = 0;
  for (std::size_t r = 0; r < entries_.size(); ++r) {
    if (entries_[r].id) {
      if (w != r) entries_[w] = std::move(entries_[r]);
      ++w;
    } else if (entries_[r].routine) {
      entries_[r].routine.destroy();
      entries_[r].routine = {};
    }
  }
  while (entries_.size() > w) entries_.pop_back();
}

MainThreadQueue::MainThreadQueue() {
  // Room for a frame's worth of posts, so the first busy frame does not grow the lists.
  pending_.reserve(64);
  running_.reserve(64);
}

void MainThreadQueue::post(Action action) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(std::move(action));
}

namespace {
std::atomic<MainThreadQueue::Gate*> g_drainGate{nullptr};
}  // namespace

// The gate is not owned, so it must outlive its use by every drain.
void MainThreadQueue::setGate(Gate* gate) { g_drainGate.store(gate); }

void MainThreadQueue::drain() {
  Gate* gate = g_drainGate.load();
  // Asked before the lock is taken, because a gate that calls size() on the queue would otherwise
  // deadlock on the same mutex.
  const std::size_t admitted = gate ? gate->admit(*this) : SIZE_MAX;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // With 5 actions waiting and 2 admitted, the first 2 move to running_ and 3 stay. Without a
    // gate the limit is SIZE_MAX, so the lists are simply swapped.
    if (admitted >= pending_.size()) {
      running_.swap(pending_);
    } else {
      // The rest waits for a later drain, in its order.
      const auto cut = pending_.begin() + static_cast<std::ptrdiff_t>(admitted);
      std::move(pending_.begin(), cut, std::back_inserter(running_));
      pending_.erase(pending_.begin(), cut);
    }
  }
  // Reported before the actions run, and empty actions count too.
  if (gate) gate->ran(running_.size());
  for (auto& a : running_)
    if (a) guarded(a);
  running_.clear();
}

std::size_t MainThreadQueue::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.size();
}

}  // namespace engine
