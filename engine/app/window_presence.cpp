/*
 * Turns window events into two independent flags, passing focus changes to the audio mute and
 * background changes to the engine through LiveInput.
 */
#include "engine/app/window_presence.h"

#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/replay/live_input.h"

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
      // A repeated Minimised counts as handled but is not passed on, so each departure pairs with
      // one return.
      if (!minimised_) {
        minimised_ = true;
        LiveInput::focus(engine_, false);  // recorded, so a replay leaves and returns at the same frames
      }
      return true;
    case T::Restored:
      if (minimised_) {
        minimised_ = false;
        LiveInput::focus(engine_, true);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace engine
