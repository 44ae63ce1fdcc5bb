#pragma once
// The interface service. Each frame in Phase::Input (after InputSystem applied the
// injected pointer events) it hands those events, then the typed text, to the event
// system; the render
// phase calls draw() to fill the 2D part of the draw list.
#include <string_view>

#include "engine/ui/event_system.h"

namespace engine {

class Button;
class DrawList;
class Engine;
class GameObject;

class UI {
 public:
  static constexpr int kPhaseOrder = 0;

  explicit UI(Engine& engine);
  ~UI();
  UI(const UI&) = delete;
  UI& operator=(const UI&) = delete;
  static UI* current();

  EventSystem& events() { return events_; }
  const EventSystem& events() const { return events_; }

  // Appends every active canvas, in sorting order, to the list's interface commands
  // (screen pixels, origin bottom-left). Does not clear the list.
  void draw(DrawList& list) const;

  // A widget by a path of names: from a root object ("HUD/StartButton"), or from the
  // object of an active canvas whose name is the first part of the path.
  GameObject* find(std::string_view path) const;
  Button* findButton(std::string_view path) const;
  // Presses and releases the widget at path; logs and returns false when it is
  // missing or cannot take the click.
  bool click(std::string_view path);

 private:
  void dispatchInput();
  Engine& engine_;
  EventSystem events_;
  int system_ = 0;
  UI* previous_ = nullptr;
};

}  // namespace engine
