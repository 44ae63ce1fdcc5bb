/*
 * Keeps two paths for a pulse: it goes to the built-in recorder first, then to a controller if one
 * can be opened. The subsystem and the controller are both opened on demand, so a pulse works
 * before init() and after a controller is plugged in later.
 */
#include "engine/app/backend/sdl_rumble_haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log/log.h"

namespace engine {

namespace {
constexpr Uint16 kStrength = 0x9000;  // a little over half: a tap, not a buzz
constexpr int kMaxPulseMs = 1000;
}  // namespace

void SdlRumbleHaptics::init() {
  defaultHapticsRecorder().init();
  startSubsystem();
  open();
}

// Once; a failure is reported once and leaves pulses recorded only.
void SdlRumbleHaptics::startSubsystem() {
  if (!subsystem_ && !warned_) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      if (!warned_) Log::warnf("vibration: no game controller support ({}); pulses are only recorded", SDL_GetError());
      warned_ = true;
      return;
    }
    subsystem_ = true;
  }
}

bool SdlRumbleHaptics::open() {
  // A controller that is still attached is reused; one that was unplugged is closed first, then
  // the search starts over.
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  if (!subsystem_) return false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (controller_) {
      Log::infof("vibration: rumble on '{}'", SDL_GameControllerName(controller_) ? SDL_GameControllerName(controller_) : "a game controller");
      return true;
    }
  }
  return false;
}

void SdlRumbleHaptics::vibrate(int milliseconds) {
  defaultHapticsRecorder().vibrate(milliseconds);
  startSubsystem();  // a pulse before the scene's start step still reaches the controller
  if (milliseconds <= 0 || !open()) return;
  // A pulse of 2500 ms is cut to 1000. Zero and negative lengths have already returned, so the
  // cast cannot wrap.
  const Uint32 ms = static_cast<Uint32>(std::min(milliseconds, kMaxPulseMs));
  SDL_GameControllerRumble(controller_, kStrength, kStrength, ms);
}

// Also called by the destructor; the cleared fields make a second call do nothing.
void SdlRumbleHaptics::shutdown() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  subsystem_ = false;
}

}  // namespace engine
