/*
 * Owns the SDL window with its GL context and turns SDL's event queue into WindowEvent records.
 * open() starts the video subsystem and creates both, and close() undoes whatever part of that was
 * done, so it also serves as the clean-up of a failed open. pollEvents() drains the queue and
 * converts mouse and finger positions to the same bottom-left pixel space. Which fingers are down
 * and whether the mouse is held is remembered from one poll to the next.
 */
#include "engine/app/backend/sdl_window.h"

#include <algorithm>
#include <charconv>

#include <SDL2/SDL.h>
#include "engine/log/log.h"

namespace engine {

std::optional<WindowConfig> WindowConfig::fromSizeText(std::string_view text) {
  WindowConfig c;
  if (text == "fullscreen") {
    c.fullscreen = true;
    return c;
  }
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  int w = 0, h = 0;
  const auto a = std::from_chars(text.data(), text.data() + x, w);
  const auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  // Both numbers must use up their whole side of the first 'x': "720x1280" gives 720 and 1280,
  // while "720x", "72ax1280" and "720x1280x2" are refused.
  if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != text.data() + text.size())
    return std::nullopt;
  // The limits are inclusive: "64x64" passes and "63x900" does not.
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return std::nullopt;
  c.width = w;
  c.height = h;
  return c;
}

SdlWindow::~SdlWindow() { close(); }

bool SdlWindow::open(const WindowConfig& config) {
  // Opening again starts from nothing, so the old window and context are not leaked.
  close();
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Let SDL_Quit release the D-Bus connection it opens for the screensaver and input methods.
  SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::errorf("window: SDL video failed to start: {}", SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  int width = config.width, height = config.height;
  SDL_Rect usable;
  if (config.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Each side is cut on its own, so the shape may change: 540x960 on a usable area of 1920x900
    // becomes 540x900.
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  // GL attributes take effect when a window is created, so the retry without multisampling needs a
  // new window, not just a new context. With msaaSamples at 0 the first failure ends the loop, and
  // the same attempt is not made twice.
  for (int samples : {config.msaaSamples, 0}) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (window_) {
      context_ = SDL_GL_CreateContext(window_);
      if (context_) break;
      // A window without a context is dropped, so after the loop a non-null window_ means that
      // both exist.
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
    if (samples == 0) break;
    Log::infof("window: retrying without multisampling ({})", SDL_GetError());
  }
  if (!window_) {
    // Logged before close(), whose SDL calls could replace the error text.
    Log::errorf("window: cannot create an OpenGL 3.3 core window: {}", SDL_GetError());
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync)
    Log::infof("window: vsync unavailable: {}", SDL_GetError());
  return true;
}

// The context goes before the window it was made for. Everything is reset, so repeated calls are
// harmless, and sdlStarted_ keeps the subsystem's start and quit calls in balance.
void SdlWindow::close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  if (sdlStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // nothing else of SDL in use
  }
  sdlStarted_ = false;
  // A press still held at closing must not carry over into the next window.
  for (bool& a : fingerActive_) a = false;
  mouseDown_ = false;
}

ivec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return ivec2(w, h);
}

ivec2 SdlWindow::windowSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return ivec2(w, h);
}

bool SdlWindow::fullscreen() const {
  // The desktop fullscreen flag is several bits and includes the plain fullscreen bit, so the
  // whole mask is compared.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool SdlWindow::setFullscreen(bool on) {
  if (!window_) return false;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warnf("window: cannot {} fullscreen: {}", on ? "enter" : "leave", SDL_GetError());
    return false;
  }
  return true;
}

void SdlWindow::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

// Scales window units to drawable pixels and flips y. With a 540x960 window and a 1080x1920
// drawable, (100, 200) becomes (200, 1520).
vec2 SdlWindow::toPixels(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const ivec2 d = drawableSize();
  const float sx = ww > 0 ? static_cast<float>(d.x) / ww : 1.0f, sy = wh > 0 ? static_cast<float>(d.y) / wh : 1.0f;
  return vec2(x * sx, static_cast<float>(d.y) - y * sy);
}

// Maps SDL's arbitrary finger ids to small stable slots, 0 to 9. The search for a known id comes
// first so that one finger never holds two slots; a new one takes the lowest free slot. Gives -1
// when all are taken, or when the id is unknown and allocate is false.
int SdlWindow::fingerSlot(std::int64_t id, bool allocate) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingerActive_[i] && fingers_[i] == id) return i;
  if (!allocate) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!fingerActive_[i]) {
      fingerActive_[i] = true;
      fingers_[i] = id;
      return i;
    }
  return -1;
}

void SdlWindow::releaseFinger(int slot) {
  if (slot >= 0 && slot < kMaxFingers) fingerActive_[slot] = false;
}

void SdlWindow::pollEvents(std::vector<WindowEvent>& out) {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    WindowEvent w;
    switch (e.type) {
      case SDL_QUIT:
        w.type = WindowEvent::Type::Quit;
        out.push_back(w);
        break;
      case SDL_KEYDOWN: {
        // Holding a key down counts once, otherwise a held F11 would keep toggling fullscreen.
        if (e.key.repeat) break;
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (k == SDLK_ESCAPE) w.type = WindowEvent::Type::Escape;
        else if (k == SDLK_AC_BACK) w.type = WindowEvent::Type::Back;
        else if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) w.type = WindowEvent::Type::ToggleFullscreen;
        else break;
        out.push_back(w);
        break;
      }
      // A phone sending the app away: the same as minimising on a desktop.
      case SDL_APP_DIDENTERBACKGROUND:
        w.type = WindowEvent::Type::Minimised;
        out.push_back(w);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        w.type = WindowEvent::Type::Restored;
        out.push_back(w);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          w.type = WindowEvent::Type::FocusGained;
          out.push_back(w);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          w.type = WindowEvent::Type::FocusLost;
          out.push_back(w);
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
          w.type = WindowEvent::Type::Minimised;
          out.push_back(w);
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                   e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
          w.type = WindowEvent::Type::Restored;
          out.push_back(w);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          w.type = WindowEvent::Type::Resized;
          // Read again from the window, because SDL's event carries window units, not pixels.
          w.size = drawableSize();
          out.push_back(w);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;  // touches come as fingers
        // Kept for the motion events that follow, which report it as pressed.
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        w.type = mouseDown_ ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
        w.position = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        w.pressed = mouseDown_;
        out.push_back(w);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        w.type = WindowEvent::Type::PointerMove;
        w.position = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        w.pressed = mouseDown_;
        out.push_back(w);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const bool down = e.type == SDL_FINGERDOWN;
        // A release never takes a slot, so one from an unknown finger is dropped, as is an
        // eleventh finger while ten are down.
        const int slot = fingerSlot(e.tfinger.fingerId, e.type != SDL_FINGERUP);
        if (slot < 0) break;
        const ivec2 d = drawableSize();
        w.type = down ? WindowEvent::Type::PointerDown
                      : (e.type == SDL_FINGERUP ? WindowEvent::Type::PointerUp : WindowEvent::Type::PointerMove);
        w.pointerId = slot;
        // SDL gives finger positions as 0..1 from the top-left: (0.25, 0.1) on a 1080x1920
        // drawable becomes (270, 1728).
        w.position = vec2(e.tfinger.x * static_cast<float>(d.x), (1.0f - e.tfinger.y) * static_cast<float>(d.y));
        w.pressed = e.type != SDL_FINGERUP;
        out.push_back(w);
        // Freed only after the release is recorded under its slot; the next finger down may then
        // get the same pointer id.
        if (e.type == SDL_FINGERUP) releaseFinger(slot);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace engine
