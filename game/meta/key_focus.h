#pragma once
// The keyboard's focus: a ring over one of the buttons a click could reach right now.
// A popup on top covers what is under it, so the buttons in reach are the top popup's
// (or, with none open, the screen's).
//
//   Move(+1 / -1):  Tab / Shift+Tab. With the ring hidden, the first shows it where the
//                   focus is (the default button of what is on top) without moving it;
//                   then it steps over the buttons in reading order (rows from the top,
//                   each from the left), wrapping at both ends.
//   Press():        presses the focused button as a click at its centre would; false
//                   when the ring is hidden or nothing is focused.
//   Hide():         a pointer went down: the ring goes, and the focus is forgotten, until
//                   the next Tab.
//   lateUpdate:     while the ring is shown it follows its button (a popup scaling in
//                   moves it). When the button goes out of reach (its popup closed, or
//                   another opened over it), the focus goes back to the latest focused
//                   button that is in reach again, else to the default of what is now
//                   on top; while nothing is in reach (a popup still animating) the ring
//                   waits hidden.
//
// In the order: a button that is enabled, interactable and in reach, that draws
// something (not a bare touch area) and does not cover nearly the whole screen (a
// backdrop or the run's touch field). A mark that stands for another button (the start
// hint for the touch field, key_target.h) is in the order in its place.
// The default: the Enter button on top (KeyTarget Primary), else the Escape button
// (Back), else the first in reading order.
#include <cstddef>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/ui_rect.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectNode;
}  // namespace engine

namespace petloom {

class KeyFocus : public engine::Component {
 public:
  struct Parts {
    engine::RectNode& ring;       // the ring's node, on a screen canvas above every other
    engine::CanvasGroup& shown;   // its group: alpha 1 shown, 0 hidden
    float padding = 14.0f;        // canvas units the ring stands off its button
  };
  explicit KeyFocus(const Parts& parts);

  void Move(int step);
  bool Press();
  void Hide();

  bool RingShown() const;
  // The object the ring surrounds (a button, or a mark standing for one); none when
  // the ring is hidden.
  engine::GameObject* Focused() const;

  void lateUpdate() override;

 private:
  struct Item {
    engine::GameObject* object = nullptr;  // what the ring surrounds
    engine::UiRect rect;                   // screen pixels
  };
  void Collect();
  int IndexOf(const engine::GameObject* o) const;
  int DefaultIndex() const;
  // Picks the focus among the collected items: the latest remembered one in reach,
  // else the default; -1 when nothing is in reach.
  int Resolve();
  void Remember(engine::GameObject* o);
  void Place();

  engine::Ref<engine::RectNode> ring_;
  engine::Ref<engine::CanvasGroup> group_;
  float padding_ = 14.0f;
  bool keyboard_ = false;  // Tab was pressed since the last pointer press
  engine::Ref<engine::GameObject> focused_;
  std::vector<Item> items_;                           // reserved: no allocation per frame
  std::vector<engine::Ref<engine::GameObject>> history_;  // focused before, latest last
};

}  // namespace petloom
