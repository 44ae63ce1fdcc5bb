#pragma once
// The tween service: a pool of tweens and sequences stepped once per frame in
// Phase::Tweens (scaled tweens first, then unscaled ones).
//
// The pool is reserved up front and grows in fixed chunks, so starting a tween on
// a running level allocates nothing while the pool has room. Slots never move:
// callbacks may start, kill or complete tweens (even their own) safely; slots
// killed during a callback are recycled once the callback returns.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/tween/tween_record.h"

namespace engine {

class Engine;

class TweenManager {
 public:
  static constexpr std::size_t kDefaultCapacity = 1024;

  explicit TweenManager(Engine& engine, std::size_t capacity = kDefaultCapacity);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  static TweenManager* current();
  // current(), or none with one warning per process naming what could not happen.
  static TweenManager* currentOrWarn(const char* whatFails);

  // Makes room for at least `capacity` tweens without further allocation.
  void reserve(std::size_t capacity);
  std::size_t capacity() const { return chunks_.size() * kChunk; }
  // Live top-level tweens and sequences (children of sequences not counted).
  std::size_t activeCount() const;

  // Kills every top-level tween or sequence bound to `target` (a GameObject, a
  // Component or a key). With complete, each jumps to its end and runs onComplete
  // first. Returns how many were stopped.
  int killTarget(const void* target, bool complete = false);
  int killAll(bool complete = false);

  // Steps all tweens by this frame's deltas. Registered with the engine; public
  // for hosts that drive the service by hand.
  void step();

  // --- used by the handles and the builders ---
  Tween create(tween_detail::Kind kind, float duration);
  Sequence createSequence();
  // The record a handle names, or none when the tween is gone.
  tween_detail::Record* find(const Tween& t);
  const tween_detail::Record* find(const Tween& t) const;

  void kill(const Tween& t, bool complete);
  void complete(const Tween& t);
  void restart(const Tween& t);
  void applyFrom(const Tween& t);
  // Places child in sequence at `at` (< 0: at the end; join: with the previous one).
  void place(const Sequence& seq, const Tween& child, double at, bool join);
  void placeCallback(const Sequence& seq, std::function<void()> fn, double at);
  void appendInterval(const Sequence& seq, double seconds);
  void prependInterval(const Sequence& seq, double seconds);

 private:
  static constexpr std::size_t kChunk = 256;
  using Record = tween_detail::Record;
  struct Entry {
    std::uint32_t index;
    std::uint32_t generation;
  };

  Record& rec(std::uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
  const Record& rec(std::uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
  bool alive(std::uint32_t i, std::uint32_t gen) const;
  std::uint32_t allocate(tween_detail::Kind kind);
  void killIndex(std::uint32_t i);
  void freeIndex(std::uint32_t i);
  void flushPending();
  void compact();
  bool targetAlive(const Record& r) const;
  bool nested(const Tween& t, const char* what);

  void stepOne(std::uint32_t i, double dt);
  void gotoTime(std::uint32_t i, double time, bool callbacks);
  void gotoElement(std::uint32_t i, double time, bool callbacks);
  void gotoSequence(std::uint32_t i, double time, bool callbacks);
  void advanceTo(std::uint32_t seq, double pos, bool callbacks);
  void rewindChildren(std::uint32_t seq);
  void completeIndex(std::uint32_t i);
  void restartIndex(std::uint32_t i);
  void call(std::uint32_t i, bool completion);
  double fullDuration(const Record& r) const;

  // Property access by kind.
  void capture(Record& r);
  vec4 read(Record& r);
  void write(Record& r, vec4 v);
  void apply(Record& r, int loop, float fraction);
  void shakeAdvance(Record& r, int segments);

  std::vector<std::unique_ptr<Record[]>> chunks_;
  std::vector<std::uint32_t> free_;
  std::vector<Entry> active_;
  std::vector<std::uint32_t> pending_;  // killed inside callbacks, freed afterwards
  int depth_ = 0;                       // callbacks / passes in progress
  bool grewWarned_ = false;
  Engine* engine_;
  int system_ = 0;
  TweenManager* previous_ = nullptr;
};

}  // namespace engine
