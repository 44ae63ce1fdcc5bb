#include "engine/app/backend/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/report_frame.h"
#include "engine/app/backend/sdl_rumble_haptics.h"
#include "engine/app/backend/sdl_url_opener.h"
#include "engine/app/backend/sdl_window.h"
#include "engine/app/backend/window_libraries.h"
#include "engine/audio/audio.h"
#include "engine/audio/backend/sdl_mixer_backend.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/backend/gl_renderer.h"
#include "engine/render/render_world.h"

namespace engine {

namespace {
constexpr int kUnfocusedFps = 10;
constexpr float kMaxFrameDt = 0.1f;  // a stall is not replayed as one giant step

// Typed text and the editing keys, seen as SDL queues them (on this thread, while the
// window polls its events).
// Arrow keys and WASD walk on desktop; letters go to a focused text field instead.
bool forwardDirectionKey(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
  const bool down = e.type == SDL_KEYDOWN;
  const SDL_Scancode sc = e.key.keysym.scancode;
  const bool letter = sc == SDL_SCANCODE_W || sc == SDL_SCANCODE_A || sc == SDL_SCANCODE_S || sc == SDL_SCANCODE_D;
  if (letter && down && Input::textInputWanted()) return false;
  using D = Input::Direction;
  switch (sc) {
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: Input::setDirectionKey(D::Left, down); return true;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: Input::setDirectionKey(D::Right, down); return true;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_W: Input::setDirectionKey(D::Forward, down); return true;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: Input::setDirectionKey(D::Back, down); return true;
    default: return false;
  }
}

int forwardTyping(void*, SDL_Event* e) {
  forwardDirectionKey(*e);
  if (e->type == SDL_TEXTINPUT) {
    Input::typeText(e->text.text);
  } else if (e->type == SDL_KEYDOWN) {
    const SDL_Keycode k = e->key.keysym.sym;
    if (k == SDLK_BACKSPACE) Input::eraseText();
    else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && !e->key.repeat) Input::submitText();
  }
  return 0;
}

// Shows or hides the platform's text input (the on-screen keyboard) to follow the focused field.
void followTextFocus(bool& active) {
  const bool want = Input::textInputWanted();
  if (want == active) return;
  active = want;
  if (want) SDL_StartTextInput();
  else SDL_StopTextInput();
}

// What the window loop keeps between frames.
struct WindowLoop {
  Engine& engine;
  const Options& options;
  SdlWindow window;
  SdlRumbleHaptics rumble;
  std::unique_ptr<Renderer> renderer;
  RenderWorld* rw = nullptr;
  std::vector<WindowEvent> events;
  bool focused = true;
  bool textInputActive = false;
  ivec2 size{0, 0};
};

// Opens the window and its renderer and hands them, and the mixer, to the engine's
// services. False (reported) when there is no display or no OpenGL.
bool openWindow(WindowLoop& loop) {
  WindowConfig cfg;
  cfg.width = loop.options.windowWidth;
  cfg.height = loop.options.windowHeight;
  cfg.fullscreen = loop.options.fullscreen;
  if (!loop.window.open(cfg)) {
    Log::error("Cannot open a window (is there a display?); try --headless");
    return false;
  }
  loop.renderer = createGlRenderer();
  if (!loop.renderer) {
    Log::error("Cannot start the OpenGL renderer");
    return false;
  }
  loop.rw = RenderWorld::current();
  if (loop.rw) loop.rw->setRenderer(loop.renderer.get());
  if (Audio* audio = Audio::current()) audio->setBackend(SdlMixerBackend::create());
  keepWindowLibrariesLoaded();
  setHaptics(&loop.rumble);

  loop.events.reserve(64);
  loop.size = loop.window.drawableSize();
  Screen::setSize(loop.size.x, loop.size.y);
  if (loop.rw) loop.rw->setViewport(loop.size.x, loop.size.y);
  if (Screen::neverSleep()) SDL_DisableScreenSaver();
  // Text input is off until a field takes the focus.
  SDL_StopTextInput();
  loop.textInputActive = false;
  SDL_AddEventWatch(forwardTyping, nullptr);
  return true;
}

// Window events of this frame: quitting, focus (an unfocused game pauses), resizing
// and the pointer.
void handleWindowEvents(WindowLoop& loop) {
  loop.events.clear();
  loop.window.pollEvents(loop.events);
  for (const auto& ev : loop.events) {
    switch (ev.type) {
      case WindowEvent::Type::Quit:
      case WindowEvent::Type::Back:
        Application::quit();
        break;
      case WindowEvent::Type::FocusLost:
        loop.focused = false;
        loop.engine.setPaused(true);
        break;
      case WindowEvent::Type::FocusGained:
        loop.focused = true;
        loop.engine.setPaused(false);
        break;
      case WindowEvent::Type::Resized:
        loop.size = ev.size;
        Screen::setSize(loop.size.x, loop.size.y);
        if (loop.rw) loop.rw->setViewport(loop.size.x, loop.size.y);
        break;
      case WindowEvent::Type::PointerDown:
        Input::pointerDown(ev.pointerId, ev.position);
        break;
      case WindowEvent::Type::PointerUp:
        Input::pointerUp(ev.pointerId, ev.position);
        break;
      case WindowEvent::Type::PointerMove:
        Input::pointerMove(ev.pointerId, ev.position);
        break;
    }
  }
}

// Sleeps off the rest of the frame: a low rate while unfocused, else the target
// frame rate when one is set. `frameStart` is the counter read when the frame began.
void paceFrame(const WindowLoop& loop, Uint64 frameStart, Uint64 freq) {
  if (!loop.focused) SDL_Delay(1000 / kUnfocusedFps);
  if (Screen::targetFps() > 0 && loop.focused) {
    double budget = 1.0 / Screen::targetFps();
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / static_cast<double>(freq);
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
}

// Takes the window's services back from the engine and closes the window.
void closeWindow(WindowLoop& loop) {
  SDL_DelEventWatch(forwardTyping, nullptr);
  if (loop.textInputActive) SDL_StopTextInput();
  if (loop.rw) loop.rw->setRenderer(nullptr);
  if (Audio* audio = Audio::current()) audio->setBackend(nullptr);
  setHaptics(nullptr);
  loop.rumble.shutdown();
  loop.renderer.reset();
  loop.window.close();
}

}  // namespace

int runWindowed(Runtime& runtime, const Options& options) {
  Application::setHeadless(false);
  WindowLoop loop{runtime.engine(), options, {}, {}, {}, nullptr, {}};
  if (!openWindow(loop)) return 1;
  // Web addresses (the privacy page) open in the desktop's browser while the window runs.
  SdlUrlOpener browser;
  setUrlOpener(&browser);

  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double elapsed = 0;
  const double limit = options.seconds ? *options.seconds : (options.screenshot.empty() ? -1.0 : 3.0);
  std::uint64_t frames = 0;
  int code = 0;

  while (!Application::quitRequested()) {
    handleWindowEvents(loop);
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
    last = now;
    dt = std::min(dt, kMaxFrameDt);
    elapsed += dt;
    // A paused (unfocused) game keeps drawing at a low rate but does not advance.
    loop.engine.frame(loop.focused ? dt : 0.0f);
    followTextFocus(loop.textInputActive);
    ++frames;

    bool lastFrame = (limit >= 0 && elapsed >= limit) || (options.frames && frames >= *options.frames);
    if (lastFrame && !options.screenshot.empty()) {
      if (!saveScreenshotPng(*loop.renderer, options.screenshot)) code = 1;
    }
    loop.window.swap();
    reportFrame(static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq), loop.focused ? dt : 0.0f);
    if (lastFrame) Application::quit();
    paceFrame(loop, now, freq);
  }
  setUrlOpener(nullptr);
  closeWindow(loop);
  return code;
}

}  // namespace engine
