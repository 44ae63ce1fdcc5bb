#pragma once
// Vibration on desktop: a short rumble of the first game controller, when one is
// plugged in (looked for again at a pulse while none is open). Every pulse is also
// kept by the built-in recorder, as headless. Without a controller, or when the
// controller cannot rumble, a pulse only records.
#include "engine/device/haptics.h"

struct _SDL_GameController;

namespace engine {

class SdlRumbleHaptics final : public Haptics {
 public:
  SdlRumbleHaptics() = default;
  ~SdlRumbleHaptics() override { shutdown(); }
  SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
  SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

  void init() override;
  void vibrate(int milliseconds) override;
  // Closes the controller and its subsystem (before SDL shuts down).
  void shutdown();

 private:
  void startSubsystem();
  bool open();
  _SDL_GameController* controller_ = nullptr;
  bool subsystem_ = false;
  bool warned_ = false;
};

}  // namespace engine
