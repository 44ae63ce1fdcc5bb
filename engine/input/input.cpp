/*
 * Turns queued pointer, key and text events into a per-frame snapshot held in static state. The
 * injection calls append to pending buffers or set pending bits; beginFrame() ages the old
 * snapshot, swaps the buffers in and replays the pointer events through apply(). Negative ids
 * drive the mouse fields and other ids the touch table, which the mouse getters prefer while it
 * has entries. Direction keys bypass the queue and take effect at once.
 */
#include "engine/input/input.h"

#include <utility>

namespace engine {

Touch Input::touch(int i) {
  if (i < 0 || i >= touchCount_) return Touch{};
  return touches_[i];
}

vec2 Input::mousePosition() { return touchCount_ > 0 ? touches_[0].position : mousePos_; }

bool Input::mouseHeld() {
  // A lifted finger stays in the table as Ended until the next beginFrame(), so having a touch
  // does not by itself mean held.
  if (touchCount_ > 0) return touches_[0].phase != TouchPhase::Ended;
  return mouseHeld_;
}

bool Input::mouseDownThisFrame() {
  if (touchCount_ > 0) return touches_[0].phase == TouchPhase::Began;
  return mouseDown_;
}

bool Input::mouseUpThisFrame() {
  if (touchCount_ > 0) return touches_[0].phase == TouchPhase::Ended;
  return mouseUp_;
}

void Input::pointerDown(int id, vec2 px) { pending_.push_back({PointerEventRecord::Kind::Down, id, px}); }
void Input::pointerMove(int id, vec2 px) { pending_.push_back({PointerEventRecord::Kind::Move, id, px}); }
void Input::pointerUp(int id, vec2 px) { pending_.push_back({PointerEventRecord::Kind::Up, id, px}); }
// One bit per key: pressing the same key twice before a frame begins reports a single press.
void Input::pressKey(Key k) { keysPending_ |= 1u << static_cast<int>(k); }

void Input::setDirectionKey(Direction d, bool held) {
  const std::uint32_t bit = 1u << static_cast<int>(d);
  directionsHeld_ = held ? (directionsHeld_ | bit) : (directionsHeld_ & ~bit);
}

vec2 Input::directionKeys() {
  auto on = [](Direction d) { return (directionsHeld_ >> static_cast<int>(d)) & 1u ? 1.0f : 0.0f; };
  return {on(Direction::Right) - on(Direction::Left), on(Direction::Forward) - on(Direction::Back)};
}

void Input::typeText(std::string_view utf8) {
  if (utf8.empty()) return;
  // The offset is taken before the append and so marks where this text will start: typing "ab"
  // then "cde" records (0, 2) and (2, 3).
  pendingEdits_.push_back({TextEditRecord::Kind::Insert, static_cast<std::uint32_t>(pendingText_.size()),
                           static_cast<std::uint32_t>(utf8.size())});
  pendingText_.append(utf8);
}

void Input::eraseText() {
  pendingEdits_.push_back({TextEditRecord::Kind::Erase, 0, 0});
  pressKey(Key::Backspace);
}

void Input::submitText() {
  pendingEdits_.push_back({TextEditRecord::Kind::Submit, 0, 0});
  pressKey(Key::Enter);
}

vec2 Input::fromTopLeft(vec2 windowPx, int screenHeight) {
  return {windowPx.x, static_cast<float>(screenHeight) - windowPx.y};
}

int Input::findTouch(int id) {
  for (int i = 0; i < touchCount_; ++i)
    if (touches_[i].id == id) return i;
  return -1;
}

void Input::beginFrame() {
  // Age last frame's phases.
  int kept = 0;
  // Compacts the survivors in place; kept never passes i, so no unread entry is overwritten. If
  // touch 0 has ended and touch 1 is held, the latter moves to slot 0 and becomes the one the
  // mouse getters read.
  for (int i = 0; i < touchCount_; ++i) {
    if (touches_[i].phase == TouchPhase::Ended) continue;
    Touch t = touches_[i];
    t.phase = TouchPhase::Stationary;
    t.delta = vec2(0.0f);
    touches_[kept++] = t;
  }
  touchCount_ = kept;
  mouseDown_ = mouseUp_ = false;
  movedThisFrame_ = false;
  keysDown_ = std::exchange(keysPending_, 0u);

  // Apply what arrived since. The two buffers swap so neither allocates after warm-up.
  frameEvents_.clear();
  std::swap(frameEvents_, pending_);
  // Clearing before the swap hands empty buffers to the injection side. Edits and text must swap
  // together, because the edits' offsets index that text.
  frameEdits_.clear();
  frameText_.clear();
  std::swap(frameEdits_, pendingEdits_);
  std::swap(frameText_, pendingText_);
  for (const auto& e : frameEvents_) apply(e);
}

void Input::apply(const PointerEventRecord& e) {
  using K = PointerEventRecord::Kind;
  if (e.id < 0) {
    // A press and release in one batch leave both edge flags set and the held flag false, so a
    // quick click is still seen.
    if (e.kind == K::Down) {
      mouseHeld_ = true;
      mouseDown_ = true;
    } else if (e.kind == K::Up) {
      mouseHeld_ = false;
      mouseUp_ = true;
    }
    if (e.position != mousePos_) movedThisFrame_ = true;
    mousePos_ = e.position;
    return;
  }
  int i = findTouch(e.id);
  switch (e.kind) {
    case K::Down:
      // A known id restarts in its own slot, even if it ended earlier in this batch. A new finger
      // beyond kMaxTouches is dropped, and its later events find no touch and are ignored.
      if (i < 0) {
        if (touchCount_ >= kMaxTouches) return;
        i = touchCount_++;
      }
      touches_[i] = Touch{e.id, e.position, vec2(0.0f), TouchPhase::Began};
      break;
    case K::Move: {
      if (i < 0) return;
      Touch& t = touches_[i];
      if (t.phase == TouchPhase::Ended) return;
      const vec2 d = e.position - t.position;
      if (d == vec2(0.0f)) return;
      // Several moves in one frame add up: x going from 10 to 14 to 20 gives a delta of 10. Began
      // is kept over Moved, so a finger that lands and slides still reports its start.
      t.delta += d;
      t.position = e.position;
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
      movedThisFrame_ = true;
      break;
    }
    case K::Up: {
      if (i < 0) return;
      Touch& t = touches_[i];
      const vec2 d = e.position - t.position;
      if (d != vec2(0.0f)) movedThisFrame_ = true;
      t.delta += d;
      t.position = e.position;
      t.phase = TouchPhase::Ended;
      break;
    }
  }
}

void Input::reset() {
  touchCount_ = 0;
  mousePos_ = vec2(0.0f);
  mouseHeld_ = mouseDown_ = mouseUp_ = false;
  directionsHeld_ = 0;
  movedThisFrame_ = false;
  keysDown_ = keysPending_ = 0;
  pending_.clear();
  frameEvents_.clear();
  pending_.reserve(64);
  frameEvents_.reserve(64);
  pendingEdits_.clear();
  frameEdits_.clear();
  pendingText_.clear();
  frameText_.clear();
  pendingEdits_.reserve(32);
  frameEdits_.reserve(32);
  pendingText_.reserve(256);
  frameText_.reserve(256);
  textWanted_ = false;
}

}  // namespace engine
