/*
 * Advances pooled tweens and sequences by moving each record to a new absolute time. step() walks
 * active_ and hands live top-level records to stepOne(); a sequence turns its time into a position
 * and drives its children from there through advanceTo(). Killing and freeing are separate:
 * killIndex() makes handles stale at once, while depth_ holds back recycling until the outermost
 * pass or callback ends. Because user code can run inside a time change, the stepping functions
 * save a record's generation beforehand and check it with alive() afterwards. Children are reached
 * through their sequence's linked list, not through active_.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {

using tween_detail::Kind;
using tween_detail::Record;
using tween_detail::State;

namespace {
TweenManager*& currentManager() {
  static TweenManager* m = nullptr;
  return m;
}
// Generations are unique across managers so a handle from an old pool never names a
// tween of a new one.
std::uint32_t nextGeneration() {
  static std::uint32_t g = 0;
  // 0 is reserved for empty handles and dead records, so the counter skips it when it wraps.
  if (++g == 0) ++g;
  return g;
}
// Float frame steps add up to slightly less than the nominal time; this much short
// of the end still counts as the end.
constexpr double kEndSlack = 1e-5;

}  // namespace

// Managers nest: the new one becomes current and the one it displaces is put back by the
// destructor. The registered system captures this, so the destructor has to unregister it, and the
// engine must outlive the manager.
TweenManager::TweenManager(Engine& engine, std::size_t capacity) : engine_(&engine) {
  reserve(capacity < kChunk ? kChunk : capacity);
  previous_ = currentManager();
  currentManager() = this;
  system_ = engine.addSystem(Phase::Tweens, [this] { step(); });
}

TweenManager::~TweenManager() {
  engine_->removeSystem(system_);
  if (currentManager() == this) currentManager() = previous_;
}

TweenManager* TweenManager::current() { return currentManager(); }

void TweenManager::reserve(std::size_t want) {
  const std::size_t chunks = (want + kChunk - 1) / kChunk;
  if (chunks <= chunks_.size()) return;
  chunks_.reserve(chunks);
  while (chunks_.size() < chunks) {
    const auto base = static_cast<std::uint32_t>(chunks_.size() * kChunk);
    chunks_.push_back(std::make_unique<Record[]>(kChunk));
    // Lower indices are handed out first.
    for (std::size_t k = kChunk; k-- > 0;) free_.push_back(base + static_cast<std::uint32_t>(k));
  }
  const std::size_t cap = capacity();
  free_.reserve(cap);
  // Stale entries are compacted away; leave room for a frame's worth of churn.
  active_.reserve(cap * 2);
  pending_.reserve(cap);
}

std::size_t TweenManager::activeCount() const {
  std::size_t n = 0;
  for (const Entry& e : active_)
    if (alive(e.index, e.generation) && rec(e.index).parent < 0) ++n;
  return n;
}

// The index alone proves nothing, as slots are reused; the generation must match too. Generation 0
// is refused first because dead records carry it.
bool TweenManager::alive(std::uint32_t i, std::uint32_t gen) const {
  if (gen == 0 || i >= capacity()) return false;
  const Record& r = rec(i);
  return r.state == State::Alive && r.generation == gen;
}

Record* TweenManager::find(const Tween& t) {
  return alive(t.index(), t.generation()) ? &rec(t.index()) : nullptr;
}
const Record* TweenManager::find(const Tween& t) const {
  return alive(t.index(), t.generation()) ? &rec(t.index()) : nullptr;
}

std::uint32_t TweenManager::allocate(Kind kind) {
  if (free_.empty()) {
    if (!grewWarned_) {
      Log::warnf("tween: pool of {} is full, growing (reserve more to avoid allocating)", capacity());
      grewWarned_ = true;
    }
    reserve(capacity() + kChunk);
  }
  const std::uint32_t i = free_.back();
  free_.pop_back();
  Record& r = rec(i);
  r = Record{};
  r.generation = nextGeneration();
  r.state = State::Alive;
  r.kind = kind;
  r.ease = defaultEase();
  return i;
}

Tween TweenManager::create(Kind kind, float duration) {
  if (!std::isfinite(duration) || duration < 0) {
    Log::warnf("tween: bad duration {}, using 0", duration);
    duration = 0;
  }
  const std::uint32_t i = allocate(kind);
  Record& r = rec(i);
  r.duration = duration;
  if (active_.size() == active_.capacity()) compact();
  active_.push_back({i, r.generation});
  return Tween(i, r.generation);
}

Sequence TweenManager::createSequence() {
  Tween t = create(Kind::Sequence, 0);
  return Sequence(t.index(), t.generation());
}

// Handles stop matching as soon as the generation is 0, and a second kill returns early because
// the state is no longer Alive. Children go with their sequence. No callback is called from here.
void TweenManager::killIndex(std::uint32_t i) {
  Record& r = rec(i);
  if (r.state != State::Alive) return;
  r.state = State::Dead;
  r.generation = 0;
  for (std::int32_t c = r.firstChild; c >= 0;) {
    const std::int32_t next = rec(static_cast<std::uint32_t>(c)).next;
    killIndex(static_cast<std::uint32_t>(c));
    c = next;
  }
  // While a callback or pass is running, the slot may hold the very function being executed, so it
  // is only queued and flushPending() frees it later.
  if (depth_ > 0)
    pending_.push_back(i);
  else
    freeIndex(i);
}

void TweenManager::freeIndex(std::uint32_t i) {
  Record& r = rec(i);
  r.onComplete = nullptr;
  r.onUpdate = nullptr;
  r.access = std::monostate{};
  r.object.reset();
  r.component.reset();
  r.state = State::Free;
  free_.push_back(i);
}

void TweenManager::flushPending() {
  for (std::uint32_t i : pending_) freeIndex(i);
  pending_.clear();
}

void TweenManager::compact() {
  std::erase_if(active_, [this](const Entry& e) {
    return !alive(e.index, e.generation) || rec(e.index).parent >= 0;
  });
}

bool TweenManager::targetAlive(const Record& r) const {
  return (!r.bound || r.object.get()) && (!r.boundComponent || r.component.get());
}

bool TweenManager::nested(const Tween& t, const char* what) {
  const Record* r = find(t);
  if (!r || r->parent < 0) return false;
  Log::warnf("tween: {} on a tween inside a sequence is ignored; control the sequence", what);
  return true;
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. Endless counts
// as one loop, which keeps the result finite.
double TweenManager::fullDuration(const Record& r) const {
  const double one = r.kind == Kind::Sequence ? r.seqDuration : r.duration;
  return r.delay + one * (r.loops < 0 ? 1 : std::max(r.loops, 1));
}

void TweenManager::call(std::uint32_t i, bool completion) {
  Record& r = rec(i);
  std::function<void()>& fn = completion ? r.onComplete : r.onUpdate;
  if (!fn) return;
  // Raising depth_ keeps fn's slot from being freed if the callback kills its own tween. Only the
  // outermost level flushes.
  ++depth_;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::errorf("tween: {} callback failed: {}", completion ? "onComplete" : "onUpdate", e.what());
  }
  if (--depth_ == 0) flushPending();
}

// ---------------------------------------------------------------------------
// Stepping

void TweenManager::step() {
  ++depth_;
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  // Tweens started by callbacks during this pass first run next frame.
  const std::size_t n = active_.size();
  for (int pass = 0; pass < 2; ++pass) {
    const bool wantUnscaled = pass == 1;
    for (std::size_t k = 0; k < n; ++k) {
      const Entry e = active_[k];
      if (!alive(e.index, e.generation)) continue;
      const Record& r = rec(e.index);
      if (r.parent >= 0 || r.unscaled != wantUnscaled) continue;
      stepOne(e.index, wantUnscaled ? unscaled : scaled);
    }
  }
  --depth_;
  if (depth_ == 0) flushPending();
  compact();
}

void TweenManager::stepOne(std::uint32_t i, double dt) {
  Record& r = rec(i);
  // Checked before the playing flag, so a paused or finished tween is also removed once its target
  // is gone.
  if (!targetAlive(r)) {
    killIndex(i);
    return;
  }
  if (!r.playing || r.completed) return;
  const std::uint32_t gen = r.generation;
  gotoTime(i, r.elapsed + dt, true);
  // onComplete may have called restart(), which clears completed; the tween is then kept. The
  // generation was saved before because a kill sets it to 0.
  if (alive(i, gen) && r.completed && r.autoKill) killIndex(i);
}

void TweenManager::gotoTime(std::uint32_t i, double time, bool callbacks) {
  if (rec(i).kind == Kind::Sequence)
    gotoSequence(i, time, callbacks);
  else
    gotoElement(i, time, callbacks);
}

void TweenManager::gotoElement(std::uint32_t i, double time, bool callbacks) {
  Record& r = rec(i);
  const std::uint32_t gen = r.generation;
  r.elapsed = time;
  double t = time - r.delay;
  if (t < 0) {
    if (!r.started) return;  // still waiting out the delay
    // The start values were read earlier (after a restart or rewind), so the tween is held at time
    // 0 instead of being left untouched during the delay.
    t = 0;
  }
  if (!r.started) capture(r);

  const bool finite = r.loops >= 0;
  const int total = std::max(r.loops, 1);
  int loop = 0;
  double fraction = 1;
  bool finished = false;
  if (r.duration <= 0) {
    loop = finite ? total - 1 : 0;
    finished = true;  // a zero-length tween (even looping) ends at once
  } else {
    const double q = t / r.duration;
    // q counts loops, so the slack is a share of one loop: with duration 2 and 3 loops the end is
    // reached from q = 2.99999, t = 5.99998.
    if (finite && q >= total - kEndSlack) {
      loop = total - 1;
      finished = true;
    } else {
      loop = static_cast<int>(std::floor(q));
      fraction = q - loop;
      if (fraction >= 1.0 - 1e-9) fraction = 1;
    }
  }
  apply(r, loop, static_cast<float>(fraction));
  if (callbacks) {
    call(i, false);
    if (!alive(i, gen)) return;
  }
  if (finished && !r.completed) {
    // Set before the callback runs, so that a restart() from onComplete can clear it and not be
    // overwritten.
    r.completed = true;
    // A child keeps its playing flag: rewinding a sequence resets only completed.
    if (r.parent < 0) r.playing = false;
    if (callbacks) call(i, true);
  }
}

void TweenManager::gotoSequence(std::uint32_t i, double time, bool callbacks) {
  Record& s = rec(i);
  const std::uint32_t gen = s.generation;
  s.elapsed = time;
  const double t = time - s.delay;
  if (t < 0) return;
  if (!s.started) {
    s.started = true;
    s.seqLoop = 0;
    s.seqPos = 0;
  }
  const double D = s.seqDuration;
  const bool finite = s.loops >= 0;
  const int total = std::max(s.loops, 1);
  int loop = 0;
  double local = D;
  bool finished = false;
  if (D <= 0) {
    finished = true;
  } else {
    const double q = t / D;
    if (finite && q >= total - kEndSlack) {
      loop = total - 1;
      finished = true;
    } else {
      loop = static_cast<int>(std::floor(q));
      local = (q - loop) * D;
    }
  }
  const bool yoyo = s.loopType == Loop::Yoyo;
  // Loops skipped by a long frame are played out in turn so their callbacks run: with D = 1 and t
  // = 2.5 from loop 0, two full loops are advanced, then position 0.5.
  while (s.seqLoop < loop) {
    const bool backward = yoyo && (s.seqLoop % 2 == 1);
    advanceTo(i, backward ? 0 : D, callbacks);
    if (!alive(i, gen)) return;
    ++s.seqLoop;
    // A yoyo loop ends where the next one begins, so only the other loop types jump back.
    if (!yoyo) rewindChildren(i);
  }
  const bool backward = yoyo && (loop % 2 == 1);
  // On an odd yoyo loop the position is mirrored: D = 2 and t = 2.5 give loop 1, local 0.5,
  // position 1.5.
  advanceTo(i, backward ? D - local : local, callbacks);
  if (!alive(i, gen)) return;
  if (callbacks) {
    call(i, false);
    if (!alive(i, gen)) return;
  }
  if (finished && !s.completed) {
    s.completed = true;
    if (s.parent < 0) s.playing = false;
    if (callbacks) call(i, true);
  }
}

void TweenManager::advanceTo(std::uint32_t seq, double pos, bool callbacks) {
  Record& s = rec(seq);
  const std::uint32_t gen = s.generation;
  const double from = s.seqPos;
  s.seqPos = pos;
  if (pos >= from) {
    for (std::int32_t c = s.firstChild; c >= 0; c = rec(static_cast<std::uint32_t>(c)).next) {
      const auto ci = static_cast<std::uint32_t>(c);
      Record& ch = rec(ci);
      // Children are visited in the order they were added, not by start time. Completed ones are
      // passed over, which is what keeps a callback from firing again on each step.
      if (ch.completed || pos + kEndSlack < ch.placedAt) continue;
      if (ch.kind == Kind::Callback) {
        ch.completed = true;
        if (callbacks) call(ci, true);
      } else if (!targetAlive(ch)) {
        ch.completed = true;  // its object is gone: the step is skipped silently
      } else {
        // Clamping lands a child exactly on its end even when the frame overshoots: placed at 1
        // with length 0.5, position 1.7 gives 0.7, cut to 0.5.
        gotoTime(ci, std::clamp(pos - ch.placedAt, 0.0, fullDuration(ch)), callbacks);
      }
      if (!alive(seq, gen)) return;
    }
  } else {
    // Going back (yoyo): later steps first, so the earliest step's values win.
    for (std::int32_t c = s.lastChild; c >= 0; c = rec(static_cast<std::uint32_t>(c)).prev) {
      const auto ci = static_cast<std::uint32_t>(c);
      Record& ch = rec(ci);
      if (ch.kind == Kind::Callback) {
        // Callbacks do not fire on the way back; they are re-armed for the next forward loop once
        // the position is before them.
        if (pos < ch.placedAt) ch.completed = false;
        continue;
      }
      const double full = fullDuration(ch);
      const double end = ch.placedAt + full;
      // A step is touched only if it lies partly within the stretch just travelled and has run
      // before; its callbacks stay silent.
      if (from >= ch.placedAt && pos <= end && ch.started && targetAlive(ch))
        gotoTime(ci, std::clamp(pos - ch.placedAt, 0.0, full), false);
      // A child that ends at 2 reopens at position 1.5, so the next forward loop plays it again.
      ch.completed = pos >= end;
      if (!alive(seq, gen)) return;
    }
  }
}

void TweenManager::rewindChildren(std::uint32_t seq) {
  Record& s = rec(seq);
  // Last to first, so the earliest step writes last. With one step going 0 to 5 and the next 5 to
  // 10 on the same value, 5 is written, then 0.
  for (std::int32_t c = s.lastChild; c >= 0; c = rec(static_cast<std::uint32_t>(c)).prev) {
    const auto ci = static_cast<std::uint32_t>(c);
    Record& ch = rec(ci);
    if (ch.kind != Kind::Callback && ch.started && targetAlive(ch)) gotoElement(ci, 0, false);
    ch.completed = false;
  }
  s.seqPos = 0;
}

void TweenManager::completeIndex(std::uint32_t i) {
  Record& r = rec(i);
  const std::uint32_t gen = r.generation;
  if (!r.completed && targetAlive(r)) {
    if (r.loops >= 0) {
      gotoTime(i, fullDuration(r), true);
    } else if (r.kind == Kind::Sequence) {
      // Endless: finish the loop in progress.
      if (!r.started) gotoSequence(i, r.delay, true);
      if (!alive(i, gen)) return;
      // An odd yoyo loop runs backward, so its end is position 0.
      const bool backward = r.loopType == Loop::Yoyo && (r.seqLoop % 2 == 1);
      advanceTo(i, backward ? 0 : r.seqDuration, true);
      if (!alive(i, gen)) return;
      r.completed = true;
      r.playing = false;
      call(i, true);
    } else {
      if (!r.started) capture(r);
      const double t = std::max(0.0, r.elapsed - r.delay);
      const int loop = r.duration > 0 ? static_cast<int>(std::floor(t / r.duration)) : 0;
      apply(r, loop, 1.0f);
      r.completed = true;
      r.playing = false;
      call(i, true);
    }
  }
  if (alive(i, gen) && r.autoKill) killIndex(i);
}

void TweenManager::restartIndex(std::uint32_t i) {
  Record& r = rec(i);
  if (r.kind == Kind::Sequence) {
    if (r.started) rewindChildren(i);
    r.seqLoop = 0;
    r.seqPos = 0;
  } else if (r.started) {
    r.shakeLoop = -1;
    apply(r, 0, 0.0f);
  }
  // The delay runs again, but started stays set, so the start values read on the first run are
  // used again.
  r.elapsed = 0;
  r.completed = false;
  r.playing = true;
}

// ---------------------------------------------------------------------------
// Public controls

void TweenManager::kill(const Tween& t, bool complete) {
  if (!find(t) || nested(t, "kill")) return;
  if (complete) {
    this->complete(t);
    // complete() leaves tweens with autoKill(false) alive, so they are killed here; find() fails
    // if the tween is already gone.
    if (find(t)) killIndex(t.index());
    return;
  }
  killIndex(t.index());
}

void TweenManager::complete(const Tween& t) {
  if (!find(t) || nested(t, "complete")) return;
  ++depth_;
  completeIndex(t.index());
  if (--depth_ == 0) flushPending();
}

void TweenManager::restart(const Tween& t) {
  if (!find(t) || nested(t, "restart")) return;
  restartIndex(t.index());
}

int TweenManager::killTarget(const void* target, bool complete) {
  // Unset keys are null, so a null target would match tweens that have no target.
  if (!target) return 0;
  int count = 0;
  ++depth_;
  const std::size_t n = active_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Entry e = active_[k];
    if (!alive(e.index, e.generation)) continue;
    const Record& r = rec(e.index);
    if (r.parent >= 0) continue;
    if (r.objectKey != target && r.componentKey != target && r.key != target) continue;
    if (complete) completeIndex(e.index);
    if (alive(e.index, e.generation)) killIndex(e.index);
    ++count;
  }
  if (--depth_ == 0) flushPending();
  return count;
}

int TweenManager::killAll(bool complete) {
  int count = 0;
  ++depth_;
  const std::size_t n = active_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Entry e = active_[k];
    if (!alive(e.index, e.generation) || rec(e.index).parent >= 0) continue;
    if (complete) completeIndex(e.index);
    if (alive(e.index, e.generation)) killIndex(e.index);
    ++count;
  }
  if (--depth_ == 0) flushPending();
  return count;
}

// ---------------------------------------------------------------------------
// Sequences

void TweenManager::place(const Sequence& seq, const Tween& child, double at, bool join) {
  Record* s = find(seq);
  if (!s || s->kind != Kind::Sequence) {
    Log::warn("tween: append to a sequence that is gone is ignored");
    return;
  }
  Record* c = find(child);
  if (!c) {
    Log::warn("tween: a tween that is gone cannot be added to a sequence");
    return;
  }
  if (c == s || c->parent >= 0 || c->kind == Kind::Sequence) {
    Log::warn("tween: a sequence takes plain tweens that are not in another sequence");
    return;
  }
  if (c->loops < 0) {
    Log::warn("tween: endless loops inside a sequence play once");
    c->loops = 1;
  }
  if (join)
    at = s->lastPlacedAt;
  else if (at < 0)
    at = s->seqDuration;
  // Catches NaN and infinity from insert(), which its test for negative times lets through.
  if (!std::isfinite(at)) at = s->seqDuration;
  const auto seqIndex = static_cast<std::int32_t>(seq.index());
  const auto ci = static_cast<std::int32_t>(child.index());
  c->parent = seqIndex;
  c->placedAt = at;
  c->playing = true;
  c->prev = s->lastChild;
  c->next = -1;
  if (s->lastChild >= 0)
    rec(static_cast<std::uint32_t>(s->lastChild)).next = ci;
  else
    s->firstChild = ci;
  s->lastChild = ci;
  s->lastPlacedAt = at;
  // The length is fixed from the child's delay, duration and loops as they are now; changing them
  // on the child later does not update it. Length 2 with a step of 0.5 inserted at 1 stays 2.
  s->seqDuration = std::max(s->seqDuration, at + fullDuration(*c));
  // A sequence without its own target lives and dies with its first bound step.
  if (!s->bound && !s->boundComponent && (c->bound || c->boundComponent)) {
    s->object = c->object;
    s->bound = c->bound;
    s->component = c->component;
    s->boundComponent = c->boundComponent;
    s->objectKey = c->objectKey;
    s->componentKey = c->componentKey;
  }
}

void TweenManager::placeCallback(const Sequence& seq, std::function<void()> fn, double at) {
  Record* s = find(seq);
  if (!s || s->kind != Kind::Sequence) return;
  if (at < 0 || !std::isfinite(at)) at = s->seqDuration;
  // Allocated without create(), so a callback never enters active_ and is reached only through the
  // sequence's list.
  const std::uint32_t i = allocate(Kind::Callback);
  Record& c = rec(i);
  s = find(seq);  // the pool may have grown
  c.onComplete = std::move(fn);
  c.parent = static_cast<std::int32_t>(seq.index());
  c.placedAt = at;
  c.prev = s->lastChild;
  if (s->lastChild >= 0)
    rec(static_cast<std::uint32_t>(s->lastChild)).next = static_cast<std::int32_t>(i);
  else
    s->firstChild = static_cast<std::int32_t>(i);
  // lastPlacedAt is left alone, so join() after a callback still lines up with the last placed
  // tween.
  s->lastChild = static_cast<std::int32_t>(i);
  s->seqDuration = std::max(s->seqDuration, at);
}

void TweenManager::appendInterval(const Sequence& seq, double seconds) {
  Record* s = find(seq);
  // Written as a negation so that NaN is turned away too.
  if (!s || s->kind != Kind::Sequence || !(seconds > 0)) return;
  s->seqDuration += seconds;
}

void TweenManager::prependInterval(const Sequence& seq, double seconds) {
  Record* s = find(seq);
  if (!s || s->kind != Kind::Sequence || !(seconds > 0)) return;
  for (std::int32_t c = s->firstChild; c >= 0; c = rec(static_cast<std::uint32_t>(c)).next)
    rec(static_cast<std::uint32_t>(c)).placedAt += seconds;
  s->seqDuration += seconds;
  // Shifted as well, so that a later join() still starts with the tween it refers to.
  s->lastPlacedAt += seconds;
}

TweenManager* TweenManager::currentOrWarn(const char* whatFails) {
  TweenManager* m = current();
  // One flag for the whole process: the first caller's text is logged and later calls stay silent,
  // whatever they pass.
  static bool warned = false;
  if (!m && !warned) {
    warned = true;
    Log::warn(std::string("tween: no TweenManager is running; ") + whatFails);
  }
  return m;
}

}  // namespace engine
