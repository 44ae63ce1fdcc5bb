// Tween and Sequence handle operations: look the slot up, then act on it.
#include "engine/tween/tween.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"

namespace engine {

using tween_detail::Record;

namespace {
// With no manager this returns null, so the callers below turn into no-ops instead of crashing.
TweenManager* manager() { return TweenManager::currentOrWarn("tween calls do nothing"); }
Record* lookup(const Tween& t) {
  // A default handle has generation 0 and stops here, before the manager is asked for, so looking
  // up an empty handle does not log the missing-manager warning.
  if (t.generation() == 0) return nullptr;
  TweenManager* m = manager();
  return m ? m->find(t) : nullptr;
}
}  // namespace

Tween& Tween::ease(Ease e) {
  if (Record* r = lookup(*this)) r->ease = resolveEase(e);
  return *this;
}

Tween& Tween::delay(float seconds) {
  if (Record* r = lookup(*this)) {
    // NaN compares false with 0, so the range test alone would let it through and times computed
    // from the delay would become NaN.
    if (!std::isfinite(seconds) || seconds < 0) {
      Log::warnf("tween: bad delay {}, using 0", seconds);
      seconds = 0;
    }
    r->delay = seconds;
  }
  return *this;
}

Tween& Tween::loops(int n, Loop type) {
  if (Record* r = lookup(*this)) {
    // Valid counts are -1 and 1 upwards: 0 and -3 both become 1.
    if (n == 0 || n < -1) {
      Log::warnf("tween: loop count {} makes no sense, playing once", n);
      n = 1;
    }
    r->loops = n;
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::relative(bool on) {
  if (Record* r = lookup(*this)) r->relative = on;
  return *this;
}

Tween& Tween::from() {
  if (TweenManager* m = manager()) m->applyFrom(*this);
  return *this;
}

Tween& Tween::unscaled(bool on) {
  if (Record* r = lookup(*this)) r->unscaled = on;
  return *this;
}

Tween& Tween::autoKill(bool on) {
  if (Record* r = lookup(*this)) r->autoKill = on;
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  if (Record* r = lookup(*this)) r->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
  if (Record* r = lookup(*this)) r->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::target(GameObject& object) {
  if (Record* r = lookup(*this)) {
    // The reference tells whether the object still exists, bound tells a tween that lost its
    // object from one that never had any, and the raw address serves for comparison in killTarget.
    r->object.reset(&object);
    r->bound = true;
    r->objectKey = &object;
  }
  return *this;
}

Tween& Tween::target(Component& component) {
  if (Record* r = lookup(*this)) {
    r->component.reset(&component);
    r->boundComponent = true;
    r->componentKey = &component;
    // An object set earlier through target(GameObject&) is kept. The tween then depends on both
    // and ends when either one is gone.
    if (!r->bound) {
      r->object.reset(&component.gameObject());
      r->bound = true;
      r->objectKey = &component.gameObject();
    }
  }
  return *this;
}

Tween& Tween::key(const void* k) {
  if (Record* r = lookup(*this)) r->key = k;
  return *this;
}

void Tween::kill(bool complete) {
  // A successful lookup proves that a manager exists, so current() needs no null test here or in
  // the calls below built the same way.
  if (lookup(*this)) TweenManager::current()->kill(*this, complete);
}

void Tween::complete() {
  if (lookup(*this)) TweenManager::current()->complete(*this);
}

void Tween::pause() {
  if (Record* r = lookup(*this)) r->playing = false;
}

void Tween::play() {
  // Resumes from the stored elapsed time. A finished tween stays finished, because stepping also
  // tests completed; restart() is what clears that.
  if (Record* r = lookup(*this)) r->playing = true;
}

void Tween::restart() {
  if (lookup(*this)) TweenManager::current()->restart(*this);
}

bool Tween::isActive() const { return lookup(*this) != nullptr; }

bool Tween::isPlaying() const {
  const Record* r = lookup(*this);
  return r && r->playing && !r->completed;
}

bool Tween::isComplete() const {
  const Record* r = lookup(*this);
  return r && r->completed;
}

float Tween::duration() const {
  const Record* r = lookup(*this);
  if (!r) return 0;
  // A sequence is created with duration 0 and its length grows in seqDuration as steps are placed.
  return r->kind == tween_detail::Kind::Sequence ? static_cast<float>(r->seqDuration) : r->duration;
}

float Tween::elapsed() const {
  const Record* r = lookup(*this);
  return r ? static_cast<float>(r->elapsed) : 0;
}

// ---------------------------------------------------------------------------

Sequence& Sequence::append(Tween t) {
  // A negative time makes place() use the current end of the sequence.
  if (lookup(*this)) TweenManager::current()->place(*this, t, -1, false);
  return *this;
}

Sequence& Sequence::join(Tween t) {
  if (lookup(*this)) TweenManager::current()->place(*this, t, -1, true);
  return *this;
}

Sequence& Sequence::insert(float atSeconds, Tween t) {
  // Clamped because place() reads a negative time as the end: insert(-0.5f, t) starts at 0 rather
  // than after the last step.
  if (lookup(*this)) TweenManager::current()->place(*this, t, atSeconds < 0 ? 0 : atSeconds, false);
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  if (lookup(*this)) TweenManager::current()->appendInterval(*this, seconds);
  return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
  if (lookup(*this)) TweenManager::current()->prependInterval(*this, seconds);
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
  if (lookup(*this)) TweenManager::current()->placeCallback(*this, std::move(fn), -1);
  return *this;
}

Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> fn) {
  if (lookup(*this)) TweenManager::current()->placeCallback(*this, std::move(fn), atSeconds < 0 ? 0 : atSeconds);
  return *this;
}

}  // namespace engine
