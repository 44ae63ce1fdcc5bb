#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context, vsync, and its events
// translated into plain records. Pointer positions are drawable pixels with the
// origin at the bottom-left, y up; the mouse has pointer id -1, fingers 0 and up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/window_event.h"
#include "engine/math/types.h"

struct SDL_Window;

namespace engine {

struct WindowConfig {
  std::string title = "Petloom";
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  int msaaSamples = 4;  // 0 turns multisampling off
  bool hidden = false;  // for off-screen checks
  bool fitDisplay = false;  // shrink the size to the display's usable area (a remembered size)

  // "WxH" (e.g. "720x1280") or "fullscreen"; nullopt for anything else.
  static std::optional<WindowConfig> fromSizeText(std::string_view text);
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Creates the window and makes its GL context current. False (logged) on failure.
  bool open(const WindowConfig& config = {});
  void close();
  bool isOpen() const { return window_ != nullptr; }

  // Appends this frame's events to out (the caller clears and reserves it).
  void pollEvents(std::vector<WindowEvent>& out);
  void swap();
  ivec2 drawableSize() const;
  // The size in window units (what a remembered size is), and fullscreen.
  ivec2 windowSize() const;
  bool fullscreen() const;
  // Desktop fullscreen on or off; false (logged) when the platform refuses.
  bool setFullscreen(bool on);
  SDL_Window* handle() const { return window_; }

 private:
  vec2 toPixels(float windowX, float windowY) const;
  int fingerSlot(std::int64_t fingerId, bool allocate);
  void releaseFinger(int slot);

  static constexpr int kMaxFingers = 10;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::int64_t fingers_[kMaxFingers] = {};
  bool fingerActive_[kMaxFingers] = {};
  bool mouseDown_ = false;
  bool sdlStarted_ = false;
};

}  // namespace engine
