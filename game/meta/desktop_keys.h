#pragma once
// The keys of the main scene, read once a frame:
//   Escape / back: presses the back button of what is on top (see key_target.h). While
//                  a popup or screen with one is still opening or closing, or covered
//                  by something that has none (an advert), the key does nothing. With
//                  no such button at all, it opens the quit question.
//   Tab / Shift+Tab: moves the focus ring over the buttons on top (key_focus.h).
//   Enter / Space: presses the focused button while the ring shows, else the main
//                  button on top (the run's start on the main screen); not while a
//                  text field takes the typing.
//   A pointer press hides the ring.
// A scene loaded on top has its own; a key is handled once a frame whichever reads it.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace petloom {

class KeyFocus;
class QuitPopup;

class DesktopKeys : public engine::Component {
 public:
  struct Parts {
    QuitPopup* quit = nullptr;  // none (the battle scene): with nothing on top Escape does nothing
    KeyFocus* focus = nullptr;  // none: Tab does nothing
  };
  void Connect(Parts parts);
  void update() override;

 private:
  engine::Ref<QuitPopup> quit_;
  engine::Ref<KeyFocus> focus_;
};

}  // namespace petloom
