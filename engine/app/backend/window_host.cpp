#include "engine/app/backend/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/letterbox.h"
#include "engine/app/window_presence.h"
#include "engine/app/window_size_pref.h"
#include "engine/app/process_clock.h"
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
#include "engine/replay/live_input.h"
#include "engine/render/backend/gl_renderer.h"
#include "engine/render/frame_meter.h"
#include "engine/render/render_world.h"
#include "engine/storage/prefs.h"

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
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: LiveInput::setDirectionKey(D::Left, down); return true;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: LiveInput::setDirectionKey(D::Right, down); return true;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_W: LiveInput::setDirectionKey(D::Forward, down); return true;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: LiveInput::setDirectionKey(D::Back, down); return true;
    default: return false;
  }
}

int forwardTyping(void*, SDL_Event* e) {
  forwardDirectionKey(*e);
  if (e->type == SDL_TEXTINPUT) {
    LiveInput::typeText(e->text.text);
  } else if (e->type == SDL_KEYDOWN) {
    const SDL_Keycode k = e->key.keysym.sym;
    const bool alt = (e->key.keysym.mod & KMOD_ALT) != 0;  // Alt+Enter is fullscreen, not a press
    if (k == SDLK_BACKSPACE) LiveInput::eraseText();
    else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && !e->key.repeat && !alt) LiveInput::submitText();
    else if (k == SDLK_SPACE && !e->key.repeat && !Input::textInputWanted()) LiveInput::pressKey(Key::Space);
    else if (k == SDLK_TAB && !alt)  // held down it keeps moving the focus
      LiveInput::pressKey((e->key.keysym.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab);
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
  WindowPresence presence;
  bool textInputActive = false;
  ivec2 size{0, 0};       // the window's drawable size
  Letterbox box;          // where the portrait picture sits in it
  ivec2 openedSize{0, 0};    // window units, as opened
  ivec2 windowedSize{0, 0};  // window units, the last size seen out of fullscreen
  // A press that began on a bar reaches nothing, and neither do its moves and release.
  bool pressOnBar[Input::kMaxTouches + 1] = {};
};

bool& pressOnBar(WindowLoop& loop, int pointerId) {
  const int slot = std::clamp(pointerId + 1, 0, Input::kMaxTouches);
  return loop.pressOnBar[slot];
}

// The game draws and reads the pointer in the portrait picture of this window size.
// During a replay the game's screen keeps its recorded size: the picture is drawn at
// that size in the middle of the window, and a resize only moves the bars.
void fitPicture(WindowLoop& loop, ivec2 drawable) {
  loop.size = drawable;
  const Letterbox fitted = Letterbox::fit(drawable);
  LiveInput::screenSize(fitted.size);
  const ivec2 screen(Screen::width(), Screen::height());
  loop.box = screen == fitted.size ? fitted : Letterbox::place(drawable, screen);
  if (loop.rw) loop.rw->setViewport(screen.x, screen.y);
  if (loop.renderer) loop.renderer->setFrameBox(loop.box.origin, drawable);
  Log::debugf("window: {}x{}{}, the picture {}x{} at {},{}", drawable.x, drawable.y,
              loop.window.fullscreen() ? " fullscreen" : "", loop.box.size.x, loop.box.size.y, loop.box.origin.x,
              loop.box.origin.y);
}

// The size to open with: --window, else the one the window had when last closed.
void chooseSize(WindowConfig& cfg, const Options& options) {
  cfg.width = options.windowWidth;
  cfg.height = options.windowHeight;
  if (options.windowSizeGiven) return;
  if (auto remembered = WindowSizePref::load(prefs())) {
    cfg.width = remembered->x;
    cfg.height = remembered->y;
    cfg.fitDisplay = true;
  }
}

// Opens the window and its renderer and hands them to the engine's services (the
// mixer follows the first frame). False (reported) when there is no display or no OpenGL.
bool openWindow(WindowLoop& loop) {
  WindowConfig cfg;
  chooseSize(cfg, loop.options);
  cfg.fullscreen = loop.options.fullscreen;
  cfg.msaaSamples = 0;  // the renderer multisamples the 3D scene itself, as the settings ask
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
  keepWindowLibrariesLoaded();
  setHaptics(&loop.rumble);

  loop.events.reserve(64);
  fitPicture(loop, loop.window.drawableSize());
  loop.openedSize = loop.window.windowSize();
  if (!loop.window.fullscreen()) loop.windowedSize = loop.openedSize;
  if (Screen::neverSleep()) SDL_DisableScreenSaver();
  // Text input is off until a field takes the focus.
  SDL_StopTextInput();
  loop.textInputActive = false;
  SDL_AddEventWatch(forwardTyping, nullptr);
  return true;
}

// Going fullscreen (at start too) does not always report a resize, so the drawable's
// size is read every frame; a change lays the picture out again. So does a recorded
// screen size that a replay has just applied (all that is looked at without `window`:
// a window's new size is read only before the frame begins, where a recording notes it).
void followSizes(WindowLoop& loop, bool window = true) {
  const ivec2 drawable = window ? loop.window.drawableSize() : loop.size;
  const bool resized = drawable != loop.size;
  if ((resized || ivec2(Screen::width(), Screen::height()) != loop.box.size) && drawable.x > 0 && drawable.y > 0) {
    fitPicture(loop, drawable);
    if (resized && !loop.window.fullscreen() && !loop.presence.minimised()) loop.windowedSize = loop.window.windowSize();
  }
}

// Window events of this frame: the close button (quits at once; saves are already
// durable), Escape and the back key (the game's to answer), fullscreen, focus and
// minimising (see window_presence.h), resizing and the pointer (through the letterbox).
void handleWindowEvents(WindowLoop& loop) {
  loop.events.clear();
  loop.window.pollEvents(loop.events);
  for (const auto& ev : loop.events) {
    const bool wasFocused = loop.presence.focused(), wasMinimised = loop.presence.minimised();
    if (loop.presence.apply(ev)) {
      if (wasFocused != loop.presence.focused())
        Log::debugf("{}", loop.presence.focused() ? "window: focus gained" : "window: focus lost (paused, muted, drawn slowly)");
      if (wasMinimised != loop.presence.minimised())
        Log::debugf("{}", loop.presence.minimised() ? "window: minimised: the game goes to the background"
                                             : "window: restored: the game is back from the background");
      continue;
    }
    switch (ev.type) {
      case WindowEvent::Type::Quit:
        Application::quit();
        break;
      case WindowEvent::Type::Escape:
        LiveInput::pressKey(Key::Escape);
        break;
      case WindowEvent::Type::Back:
        LiveInput::pressKey(Key::Back);
        break;
      case WindowEvent::Type::ToggleFullscreen:
        loop.window.setFullscreen(!loop.window.fullscreen());
        break;
      case WindowEvent::Type::Resized:
        break;  // read below: the drawable's size is what counts
      case WindowEvent::Type::PointerDown: {
        bool& onBar = pressOnBar(loop, ev.pointerId);
        onBar = !loop.box.contains(ev.position);
        if (!onBar) LiveInput::pointerDown(ev.pointerId, loop.box.toPicture(ev.position));
        break;
      }
      case WindowEvent::Type::PointerUp: {
        bool& onBar = pressOnBar(loop, ev.pointerId);
        if (!onBar) LiveInput::pointerUp(ev.pointerId, loop.box.toPicture(ev.position));
        onBar = false;
        break;
      }
      case WindowEvent::Type::PointerMove:
        if (!(ev.pressed && pressOnBar(loop, ev.pointerId))) LiveInput::pointerMove(ev.pointerId, loop.box.toPicture(ev.position));
        break;
      default:
        break;
    }
  }
  followSizes(loop);
}

// Sleeps off the rest of the frame: a low rate while unfocused, else the target
// frame rate when one is set. `frameStart` is the counter read when the frame began.
void paceFrame(const WindowLoop& loop, Uint64 frameStart, Uint64 freq) {
  if (loop.presence.idle()) SDL_Delay(1000 / kUnfocusedFps);
  else if (Screen::targetFps() > 0) {
    double budget = 1.0 / Screen::targetFps();
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / static_cast<double>(freq);
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
}

// Takes the window's services back from the engine and closes the window.
void closeWindow(WindowLoop& loop) {
  // The size the player gave the window is the one it opens with next time.
  std::optional<ivec2> keep;
  if (loop.windowedSize != loop.openedSize && loop.windowedSize.x > 0) keep = loop.windowedSize;
  if (const std::optional<ivec2> size = LiveInput::windowSizeToKeep(keep)) {
    WindowSizePref::save(prefs(), *size);
    Log::debugf("window: closed at {}x{}, the size it opens with next time", size->x, size->y);
  }
  if (Audio* audio = Audio::current()) audio->setFocusMuted(false);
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
  WindowLoop loop{.engine = runtime.engine(),
                  .options = options,
                  .window = {},
                  .rumble = {},
                  .renderer = {},
                  .rw = nullptr,
                  .events = {},
                  .presence = WindowPresence(runtime.engine(), Audio::current()),
                  .textInputActive = false,
                  .size = {0, 0},
                  .box = {},
                  .openedSize = {0, 0},
                  .windowedSize = {0, 0},
                  .pressOnBar = {}};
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
  // Every frame after the first (which carries the start-up) is measured.
  FrameMeter meter;

  while (!Application::quitRequested()) {
    handleWindowEvents(loop);
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
    last = now;
    dt = std::min(dt, kMaxFrameDt);
    elapsed += dt;
    // An unfocused or minimised game keeps drawing at a low rate but does not advance.
    // A replay steps its recorded frames, whatever the window does.
    const float step = replayBeginFrame(loop.presence.step(dt));
    followSizes(loop, false);  // a size the replay set is laid out before the frame is drawn
    loop.engine.frame(step);
    replayEndFrame();
    followTextFocus(loop.textInputActive);
    ++frames;

    bool lastFrame = (limit >= 0 && elapsed >= limit) || (options.frames && frames >= *options.frames) || replayOver();
    if (lastFrame && !options.screenshot.empty()) {
      if (!saveScreenshotPng(*loop.renderer, options.screenshot)) code = 1;
    }
    loop.window.swap();
    if (frames == 1) {
      Log::infof("window: first frame on screen {:.0f} ms after the process started", msSinceProcessStart());
      // The sound device opens once the first frame is up (it takes a tenth of a second
      // or more); until then the game plays silently.
      if (Audio* audio = Audio::current()) audio->setBackend(SdlMixerBackend::create());
      keepWindowLibrariesLoaded();  // and the sound device's
    }
    const Uint64 workDone = SDL_GetPerformanceCounter();
    reportFrame(static_cast<double>(workDone - now) / static_cast<double>(freq), loop.presence.step(dt));
    if (lastFrame) Application::quit();
    paceFrame(loop, now, freq);
    if (frames > 1)
      meter.add(loop.renderer->stats(), static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq),
                static_cast<double>(workDone - now) / static_cast<double>(freq));
  }
  Log::debugf("render: {} frames in {:.1f} s ({:.1f} a second, {:.1f} ms of work each); draw calls a frame {:.0f} "
              "(at most {}), instances {:.0f} (at most {})",
              meter.frames(), meter.seconds(), meter.framesPerSecond(), meter.meanWorkMs(), meter.meanDrawCalls(),
              meter.maxDrawCalls(), meter.meanInstances(), meter.maxInstances());
  setUrlOpener(nullptr);
  closeWindow(loop);
  return code;
}

}  // namespace engine
