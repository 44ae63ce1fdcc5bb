#pragma once
// Pointer, touch and key state of the current frame.
//
// Coordinates are screen pixels with the origin at the BOTTOM-LEFT, y up.
// Pointer ids: the mouse is -1, fingers are 0, 1, 2, ... Touches are fingers only;
// while any finger is down the mouse position (and held state) mirrors touch 0.
//
// Events are injected (by the window host, the script player or tests) into a
// queue and applied at the start of the next frame by Input::beginFrame(), which
// the InputSystem service calls from Phase::Input: first the phases of the last
// frame age (Began/Moved -> Stationary, Ended touches are dropped), then the queued
// events are applied in order. The applied events stay readable for the rest of
// the frame through frameEvents(), which the interface's event system consumes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;
  vec2 position{0.0f};
  vec2 delta{0.0f};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Ended;
};

// Tab moves the keyboard focus on, BackTab (Shift+Tab) back.
enum class Key : std::uint8_t { Escape, Back, Backspace, Enter, Space, Tab, BackTab };

// One edit of typed text, in arrival order: UTF-8 inserted, one character erased
// (backspace) or the text submitted (enter).
struct TextEditRecord {
  enum class Kind : std::uint8_t { Insert, Erase, Submit };
  Kind kind = Kind::Insert;
  std::uint32_t offset = 0;  // Insert: bytes in Input::frameText()
  std::uint32_t length = 0;
};

struct PointerEventRecord {
  enum class Kind : std::uint8_t { Down, Move, Up };
  Kind kind = Kind::Down;
  int id = -1;
  vec2 position{0.0f};
};

class Input {
 public:
  static constexpr int kMouseId = -1;
  static constexpr int kMaxTouches = 10;

  // --- state of the current frame ---------------------------------------
  static int touchCount() { return touchCount_; }
  // Touch i in the order fingers went down; a default (Ended) record when out of range.
  static Touch touch(int i);
  // Mouse position, or touch 0 while fingers are down.
  static vec2 mousePosition();
  static bool mouseHeld();
  static bool mouseDownThisFrame();
  static bool mouseUpThisFrame();
  // Some pointer (mouse or finger) moved during this frame.
  static bool movedThisFrame() { return movedThisFrame_; }
  static bool keyDown(Key k) { return (keysDown_ >> static_cast<int>(k)) & 1u; }
  // Escape or the platform back key went down this frame.
  static bool backPressed() { return keyDown(Key::Escape) || keyDown(Key::Back); }
  // The held direction keys (arrows or WASD on desktop) as a direction: x to the
  // right, y forward, each -1, 0 or 1 (opposite keys cancel).
  static vec2 directionKeys();

  // --- injection (applied at the start of the next frame) ----------------
  static void pointerDown(int id, vec2 px);
  static void pointerMove(int id, vec2 px);
  static void pointerUp(int id, vec2 px);
  static void pressKey(Key k);
  enum class Direction : std::uint8_t { Left, Right, Forward, Back };
  // A direction key went down or up (the window's key events; held until released).
  static void setDirectionKey(Direction d, bool held);
  // Typed text (the platform's text input, scripts, tests): applied with the next frame.
  static void typeText(std::string_view utf8);
  static void eraseText();   // backspace; also reports Key::Backspace
  static void submitText();  // enter; also reports Key::Enter
  // Whether some widget wants typed text (a focused text field): the window shows the
  // platform's text input (an on-screen keyboard on phones) while this is set.
  static bool textInputWanted() { return textWanted_; }
  static void setTextInputWanted(bool on) { textWanted_ = on; }
  // Converts window coordinates (origin top-left, y down) to screen pixels.
  static vec2 fromTopLeft(vec2 windowPx, int screenHeight);

  // --- bookkeeping ---------------------------------------------------------
  static void beginFrame();
  // Events applied by the last beginFrame(), in arrival order.
  static std::span<const PointerEventRecord> frameEvents() { return frameEvents_; }
  // Text edits applied by the last beginFrame(), in arrival order.
  static std::span<const TextEditRecord> textEdits() { return frameEdits_; }
  static std::string_view editText(const TextEditRecord& e) {
    return std::string_view(frameText_).substr(e.offset, e.length);
  }
  // Forgets all state and pending events (a fresh engine starts clean).
  static void reset();

 private:
  static void apply(const PointerEventRecord& e);
  static int findTouch(int id);

  static inline Touch touches_[kMaxTouches]{};
  static inline int touchCount_ = 0;
  static inline vec2 mousePos_{0.0f};
  static inline bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
  static inline bool movedThisFrame_ = false;
  static inline std::uint32_t keysDown_ = 0, keysPending_ = 0;
  static inline std::uint32_t directionsHeld_ = 0;
  static inline std::vector<PointerEventRecord> pending_;
  static inline std::vector<PointerEventRecord> frameEvents_;
  static inline std::vector<TextEditRecord> pendingEdits_, frameEdits_;
  static inline std::string pendingText_, frameText_;
  static inline bool textWanted_ = false;
};

}  // namespace engine
