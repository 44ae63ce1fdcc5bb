#pragma once
// Routes pointer press / move / release to interface widgets.
//
// A press goes to the topmost raycast target under the pointer: the last drawn
// canvas first (highest sortingOrder), within a canvas later siblings and children
// above their parents. From that target the event bubbles up to the nearest object
// carrying an enabled PointerHandler component; a target with no handler above it
// (a full-screen blocker) swallows the press. Groups with blocksRaycasts = false are
// transparent to the pointer; under interactable = false the press is swallowed.
// Moves of a pressing pointer go to the pressed object as onDrag; the release goes
// to the pressed object wherever the pointer is, and a click follows when the
// release happens over that same object.
#include "engine/math/types.h"
#include "engine/scene/handle.h"

namespace engine {

class Canvas;
class GameObject;
class InputField;

class EventSystem {
 public:
  struct Hit {
    GameObject* object = nullptr;  // topmost raycast target, handler or not
    bool interactable = true;
    const Canvas* canvas = nullptr;
  };

  void pointerDown(int id, vec2 px);
  void pointerMove(int id, vec2 px);
  void pointerUp(int id, vec2 px);

  Hit raycast(vec2 px) const;
  // The object a press at px would be delivered to; none when blocked or swallowed.
  GameObject* handlerAt(vec2 px) const;
  // Some interface element is under px (use to ignore world taps over the interface).
  bool overUi(vec2 px) const { return raycast(px).object != nullptr; }
  // The object the pointer pressed and has not released yet.
  GameObject* pressed(int pointerId) const;

  // Presses and releases `widget` (its nearest handler) directly, as pointer -1 at
  // its centre: used by scripts and tests. False (with a log line) when it is
  // inactive, has no handler or sits under a non-interactable group.
  bool click(GameObject& widget);
  // Forgets every press without delivering releases (scene changes).
  void cancelAll();

  // The text field typed text goes to. A press that reaches anything other than the
  // focused field (or nothing) unfocuses it. focus() asks for (or drops) the platform's
  // text input to match.
  InputField* focused() const;
  void focus(InputField* field);
  // Hands this frame's typed text, backspaces and enters to the focused field.
  void deliverTyping();

 private:
  struct Press {
    int id = 0;
    bool active = false;
    Ref<GameObject> target;
    vec2 pressPos{0.0f};
    vec2 last{0.0f};
  };
  Press* findPress(int id);
  Press* freePress();
  static constexpr int kMaxPresses = 12;
  Press presses_[kMaxPresses];
  void unfocusUnless(const GameObject* target);
  Ref<InputField> focused_;
};

// The nearest object from obj upwards (to its canvas) carrying an enabled PointerHandler.
GameObject* findPointerHandler(GameObject* obj);

}  // namespace engine
