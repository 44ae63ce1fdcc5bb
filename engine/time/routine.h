#pragma once
// Multi-step routines as C++20 coroutines, owned by a GameObject and resumed by the
// Scheduler. A routine body co_awaits one of the waits below:
//
//   Routine blink(Light& l) {
//     for (;;) { l.toggle(); co_await wait(0.5f); }
//   }
//   scheduler.start(owner, blink(light));
//
// Starting runs the body up to its first wait before start() returns. Deactivating
// or destroying the owner drops the routine for good (its frame is destroyed).
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, Seconds, RealSeconds, Until, While, NextFrame, EndOfFrame };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double remaining = 0;
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  Handle release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_{};
};

// Awaitable that records what the routine waits for.
struct RoutineWait {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    auto& w = h.promise().wait;
    w.kind = kind;
    w.remaining = seconds;
    w.predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

inline RoutineWait wait(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline RoutineWait waitRealtime(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline RoutineWait waitUntil(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p)}; }
inline RoutineWait waitWhile(std::function<bool()> p) { return {WaitKind::While, 0, std::move(p)}; }
inline RoutineWait nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline RoutineWait endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }

}  // namespace engine
