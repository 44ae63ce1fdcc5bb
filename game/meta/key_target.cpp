/*
 * Keeps one list of the enabled marks for the whole program and turns a key press into a click on
 * the right one. Marks join at the back when enabled and leave when disabled, so searching from
 * the back meets the latest first. Top also demands that the button can be reached, which
 * ReachableByClick decides by asking what handles a pointer at its centre; Press repeats that test
 * before it clicks.
 */
#include "game/meta/key_target.h"

#include <algorithm>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_service.h"

namespace petloom {

namespace {
std::vector<KeyTarget*>& registry() {
  // Built on first use, so it exists whenever the first mark registers. The 64 is only reserved
  // room, not a limit.
  static std::vector<KeyTarget*> r = [] {
    std::vector<KeyTarget*> v;
    v.reserve(64);
    return v;
  }();
  return r;
}
std::uint64_t g_seq = 0;
}  // namespace

void KeyTarget::onEnable() {
  if (registered_) return;
  registered_ = true;
  seq_ = ++g_seq;
  registry().push_back(this);  // enable order is registry order
}

void KeyTarget::onDisable() {
  if (!registered_) return;
  registered_ = false;
  std::erase(registry(), this);
}

// The registry holds raw pointers, so a mark must be out of it before its memory goes; after an
// earlier onDisable this does nothing.
KeyTarget::~KeyTarget() { onDisable(); }

engine::GameObject* KeyTarget::PressedObject() const {
  if (presses) return presses.get();
  return const_cast<engine::GameObject*>(&gameObject());
}

bool KeyTarget::Reachable() const {
  engine::GameObject* button = PressedObject();
  // The mark's own object must be active as well, even when the button it presses is another one.
  return button && gameObject().activeInHierarchy() && ReachableByClick(*button);
}

bool KeyTarget::Press() {
  engine::UI* ui = engine::UI::current();
  engine::GameObject* button = PressedObject();
  return ui && button && Reachable() && ui->events().click(*button);
}

KeyTarget* KeyTarget::StandingFor(const engine::GameObject& button) {
  for (KeyTarget* t : registry())
    if (t->presses.get() == &button) return t;
  return nullptr;
}

KeyTarget* KeyTarget::Top(Role role) {
  const auto& r = registry();
  for (std::size_t i = r.size(); i-- > 0;)
    if (r[i]->role == role && r[i]->Reachable()) return r[i];
  return nullptr;
}

KeyTarget* KeyTarget::Latest(Role role) {
  const auto& r = registry();
  for (std::size_t i = r.size(); i-- > 0;)
    if (r[i]->role == role) return r[i];
  return nullptr;
}

bool KeyTarget::PressTop(Role role) {
  KeyTarget* t = Top(role);
  return t && t->Press();
}

}  // namespace petloom

namespace petloom {
bool ReachableByClick(const engine::GameObject& button) {
  engine::UI* ui = engine::UI::current();
  if (!ui || !button.activeInHierarchy()) return false;
  engine::UiFrame frame;
  const engine::Canvas* canvas = nullptr;
  if (!engine::ui_layout::frameOf(button, frame, canvas) || !canvas) return false;
  if (!frame.interactable || !frame.blocksRaycasts) return false;
  engine::UiRect rect;
  if (!engine::ui_layout::screenRect(*canvas, frame, rect)) return false;
  engine::GameObject* handler = engine::findPointerHandler(const_cast<engine::GameObject*>(&button));
  // Handlers are compared at the centre point only: a button covered there is out of reach even if
  // its edges are free.
  return handler && ui->events().handlerAt(rect.center()) == handler;
}

KeyTarget& MarkBackKey(engine::GameObject& button) {
  auto& t = button.addComponent<KeyTarget>();
  // Searches read the role each time, so it can be set after the mark has registered.
  t.role = KeyTarget::Role::Back;
  return t;
}
}  // namespace petloom
