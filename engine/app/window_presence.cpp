#include "engine/app/window_presence.h"

#include "engine/app/engine.h"
#include "engine/audio/audio.h"

namespace engine {

bool WindowPresence::apply(const WindowEvent& event) {
  using T = WindowEvent::Type;
  switch (event.type) {
    case T::FocusLost:
    case T::FocusGained:
      focused_ = event.type == T::FocusGained;
      if (audio_) audio_->setFocusMuted(!focused_);
      return true;
    case T::Minimised:
      if (!minimised_) {
        minimised_ = true;
        engine_.setPaused(true);
      }
      return true;
    case T::Restored:
      if (minimised_) {
        minimised_ = false;
        engine_.setPaused(false);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace engine
