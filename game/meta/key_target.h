#pragma once
// Marks a button that a key presses, the way a click at its centre would press it.
//
//   Back:    Escape and the platform back key (a popup's close or "later" button, a
//            screen's back button, the quit question's Stay);
//   Primary: Enter and Space (the main screen's play field).
//
// Top(role) is the marked button enabled most recently (shown last, so on top) that a
// press at its centre would reach right now: one covered by a later popup, behind a
// popup's block panel while it animates, or in a group that takes no input is skipped.
// A key therefore never presses what a click could not.
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace petloom {

class KeyTarget : public engine::Component {
 public:
  enum class Role : std::uint8_t { Back, Primary };
  Role role = Role::Back;
  // The button pressed, when it is not this object: the mark then counts while this
  // object is shown (the start hint stands for the run's touch field while it waits).
  engine::Ref<engine::GameObject> presses;

  void onEnable() override;
  void onDisable() override;
  ~KeyTarget() override;

  // Whether a press at the button's centre reaches the button's own pointer handler.
  bool Reachable() const;
  // Presses it through the interface (press, release, click). False when it cannot.
  bool Press();

  static KeyTarget* Top(Role role);
  // The marked button of that role enabled most recently, reachable or not (a popup
  // still opening or closing has one, so Escape waits for it rather than passing it).
  static KeyTarget* Latest(Role role);
  // Presses Top(role); false when there is none.
  static bool PressTop(Role role);
  // The enabled mark that stands for `button` from another object (the start hint for
  // the run's touch field), or none.
  static KeyTarget* StandingFor(const engine::GameObject& button);
  // The button this mark presses: `presses` when set, else its own object.
  engine::GameObject* PressedObject() const;

 private:
  std::uint64_t seq_ = 0;
  bool registered_ = false;
};

}  // namespace petloom

namespace petloom {
// Marks a button as the one Escape and the back key press while it is on top.
KeyTarget& MarkBackKey(engine::GameObject& button);
// Whether a press at the centre of `button` (active, interactable, under a canvas)
// reaches its own pointer handler right now: nothing covers it.
bool ReachableByClick(const engine::GameObject& button);
}  // namespace petloom
