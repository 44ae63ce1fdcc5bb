/*
 * Passes each frame's pointer events and typed text to the event system, and finds widgets by path
 * so that code can press them by name. The constructor makes the new instance current and
 * remembers the one before, which the destructor puts back if this instance is still current.
 */
#include "engine/ui/ui_service.h"

#include "engine/app/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw.h"

namespace engine {

namespace {
UI*& currentUi() {
  static UI* s = nullptr;
  return s;
}
}  // namespace

UI::UI(Engine& engine) : engine_(engine) {
  previous_ = currentUi();
  currentUi() = this;
  system_ = engine_.addSystem(Phase::Input, [this] { dispatchInput(); }, kPhaseOrder);
}

UI::~UI() {
  // The system's callback captures this, so it must be gone before the object is.
  engine_.removeSystem(system_);
  if (currentUi() == this) currentUi() = previous_;
}

UI* UI::current() { return currentUi(); }

void UI::dispatchInput() {
  for (const PointerEventRecord& e : Input::frameEvents()) {
    switch (e.kind) {
      case PointerEventRecord::Kind::Down: events_.pointerDown(e.id, e.position); break;
      case PointerEventRecord::Kind::Move: events_.pointerMove(e.id, e.position); break;
      case PointerEventRecord::Kind::Up: events_.pointerUp(e.id, e.position); break;
    }
  }
  events_.deliverTyping();
}

void UI::draw(DrawList& list) const { drawInterface(list); }

GameObject* UI::find(std::string_view path) const {
  // A match in the world wins over any canvas.
  if (GameObject* o = engine_.world().findPath(path)) return o;
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Canvas* c : Canvas::drawOrder()) {
    GameObject& obj = c->gameObject();
    if (obj.destroyed() || obj.name() != head) continue;
    if (slash == std::string_view::npos) return &obj;
    // For "HUD/Start" the head is "HUD" and the rest "Start". A canvas with the right name but no
    // such child does not end the search, since a later one may share the name.
    if (GameObject* o = obj.find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

Button* UI::findButton(std::string_view path) const {
  GameObject* o = find(path);
  return o ? o->getComponent<Button>() : nullptr;
}

bool UI::click(std::string_view path) {
  GameObject* o = find(path);
  if (!o) {
    Log::warnf("ui: no widget at path '{}'", path);
    return false;
  }
  return events_.click(*o);
}

}  // namespace engine
