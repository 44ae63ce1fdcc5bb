#pragma once
// Handles to pooled tweens and sequences.
//
// A Tween is a small value (slot index + generation) into the TweenManager's pool.
// It is safe to keep after the tween is gone: every query then reads false and
// every control does nothing. Settings chain: tw::move(obj, p, 1).ease(Ease::Linear).loops(-1, Loop::Yoyo).
//
// Semantics:
//   kill()      stops where it is, no callbacks.
//   complete()  jumps to the end values now and runs onComplete synchronously.
//   A tween bound to a GameObject dies silently (no callbacks) once that object is
//   destroyed; deactivating the object does not pause it.
//   With autoKill(false) a finished tween keeps its slot: isActive() stays true,
//   isPlaying() reads false, restart() plays it again.
// Start values are read when the tween first runs (after its delay), so tweens
// appended to a sequence start from wherever the previous step left the value.
#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace engine {

class GameObject;
class Component;

enum class Loop { Restart, Yoyo, Incremental };
// Shortest: quaternion slerp the short way. Beyond360: interpolate the Euler
// components, so (-360, 0, 0) turns a full circle.
enum class RotateMode { Shortest, Beyond360 };

class Tween {
 public:
  Tween() = default;

  Tween& ease(Ease e);
  Tween& delay(float seconds);
  // n loops (-1 = forever). Incremental adds the change again on every loop.
  Tween& loops(int n, Loop type = Loop::Restart);
  // The end value is a delta from the start value.
  Tween& relative(bool on = true);
  // Starts at the builder's end value (applied at once) and goes to the current value.
  // With relative() set first, the start is current + the given value.
  Tween& from();
  // Runs on unscaled time: keeps going at time scale 0.
  Tween& unscaled(bool on = true);
  // false: keep the handle valid after finishing (reports not playing).
  Tween& autoKill(bool on);
  Tween& onComplete(std::function<void()> fn);
  Tween& onUpdate(std::function<void()> fn);
  // Binds the tween's life to an object (or a component and its object): it dies
  // silently with it, and killTarget(&object) / killTarget(&component) find it.
  Tween& target(GameObject& object);
  Tween& target(Component& component);
  // An extra key for killTarget (any address, e.g. a widget).
  Tween& key(const void* k);

  void kill(bool complete = false);
  void complete();
  void pause();
  void play();
  void restart();

  bool isActive() const;   // the handle names a live tween
  bool isPlaying() const;  // live, not paused, not finished
  bool isComplete() const;
  float duration() const;  // one loop, without the delay (a sequence: its length)
  float elapsed() const;   // time run so far, delay included
  explicit operator bool() const { return isActive(); }
  bool operator==(const Tween&) const = default;

  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }

 protected:
  friend class TweenManager;
  Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0 never names a live tween
};

// A timeline of tweens and callbacks. Children are placed at times on the
// sequence's own clock; the sequence owns them (control the sequence, not them).
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the current end of the sequence.
  Sequence& append(Tween t);
  // At the start time of the previously appended / inserted tween.
  Sequence& join(Tween t);
  Sequence& insert(float atSeconds, Tween t);
  Sequence& appendInterval(float seconds);
  // Shifts everything placed so far later by seconds.
  Sequence& prependInterval(float seconds);
  Sequence& appendCallback(std::function<void()> fn);
  Sequence& insertCallback(float atSeconds, std::function<void()> fn);

  // Same settings as Tween, returning the sequence for chaining.
  Sequence& loops(int n, Loop type = Loop::Restart) { Tween::loops(n, type); return *this; }
  Sequence& delay(float s) { Tween::delay(s); return *this; }
  Sequence& unscaled(bool on = true) { Tween::unscaled(on); return *this; }
  Sequence& autoKill(bool on) { Tween::autoKill(on); return *this; }
  Sequence& onComplete(std::function<void()> fn) { Tween::onComplete(std::move(fn)); return *this; }
  Sequence& onUpdate(std::function<void()> fn) { Tween::onUpdate(std::move(fn)); return *this; }
  Sequence& target(GameObject& o) { Tween::target(o); return *this; }
  Sequence& key(const void* k) { Tween::key(k); return *this; }

 private:
  friend class TweenManager;
  Sequence(std::uint32_t index, std::uint32_t generation) : Tween(index, generation) {}
};

}  // namespace engine
