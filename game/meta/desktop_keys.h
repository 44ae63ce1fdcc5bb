#pragma once
// The keys of the main scene, read once a frame:
//   Escape / back: presses the back button of what is on top (see key_target.h). While
//                  a popup or screen with one is still opening or closing, or covered
//                  by something that has none (an advert), the key does nothing. With
//                  no such button at all, it opens the quit question.
//   Enter / Space: presses the main button on top (the run's start on the main screen),
//                  unless a text field takes the typing.
// A scene loaded on top has its own; a key is handled once a frame whichever reads it.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace petloom {

class QuitPopup;

class DesktopKeys : public engine::Component {
 public:
  struct Parts {
    QuitPopup* quit = nullptr;  // none (the battle scene): with nothing on top Escape does nothing
  };
  void Connect(Parts parts);
  void update() override;

 private:
  engine::Ref<QuitPopup> quit_;
};

}  // namespace petloom
