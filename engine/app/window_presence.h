#pragma once
// What the window's focus and visibility mean for the game.
//
//   focus lost        the game holds still (its frames step by 0), falls silent and is
//                     drawn at a low rate; focus gained gives all of it back.
//   minimised/hidden  the application goes to the background: Engine::setPaused(true),
//                     which every component reads as onApplicationPause(true) (the
//                     advert service's "the player left"); restored or shown again is
//                     the return from the background. A Restored without a Minimised
//                     before it (the end of a maximise, the first show) changes nothing.
//
// A focus change alone is never the background, so switching to another window and
// back (alt-tab) does not count as leaving the game and brings no welcome-back advert.
#include "engine/app/window_event.h"

namespace engine {

class Audio;
class Engine;

class WindowPresence {
 public:
  // audio may be null (nothing to mute).
  WindowPresence(Engine& engine, Audio* audio) : engine_(engine), audio_(audio) {}

  // Focus and visibility events; every other kind is ignored. True when it was one.
  bool apply(const WindowEvent& event);

  bool focused() const { return focused_; }
  bool minimised() const { return minimised_; }
  // The frame step the game gets: dt while focused and shown, 0 otherwise.
  float step(float dt) const { return focused_ && !minimised_ ? dt : 0.0f; }
  // Drawn at a low rate: unfocused or minimised.
  bool idle() const { return !focused_ || minimised_; }

 private:
  Engine& engine_;
  Audio* audio_;
  bool focused_ = true;
  bool minimised_ = false;
};

}  // namespace engine
