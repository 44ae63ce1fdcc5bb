#pragma once
// The window's events as plain records (the SDL window translates its own into these).
// Pointer positions are window pixels with the origin at the bottom-left, y up; the
// mouse has pointer id -1, fingers 0 and up.
#include <cstdint>

#include "engine/math/types.h"

namespace engine {

struct WindowEvent {
  enum class Type : std::uint8_t {
    Quit,         // the window's close button: quits at once
    Back,         // the platform back key (Android), the same as Escape for the game
    FocusGained,
    FocusLost,
    Resized,      // size holds the new drawable size
    PointerDown,
    PointerUp,
    PointerMove,
    Escape,            // the Escape key
    Minimised,         // minimised or hidden: the application goes to the background
    Restored,          // shown again after Minimised: back from the background
    ToggleFullscreen,  // F11 or Alt+Enter
  };
  Type type = Type::Quit;
  int pointerId = -1;  // -1 mouse, 0.. fingers
  vec2 position{0.0f};
  ivec2 size{0};
  bool pressed = false;  // PointerMove: whether the pointer is held down
};

}  // namespace engine
