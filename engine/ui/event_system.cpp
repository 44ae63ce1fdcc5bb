/*
 * Finds the widget under a pointer and carries a press through to its release. pointerDown() looks
 * up a handler and stores it in a Press slot; pointerMove() and pointerUp() work from that stored
 * target, and pointerUp() looks again to decide on a click. click() sends the same press, release
 * and click events without using a slot. The focused text field is kept here too: presses can
 * clear it and deliverTyping() feeds it.
 */
#include "engine/ui/event_system.h"

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace engine {

namespace {

bool isRaycastTarget(const GameObject& obj) {
  for (auto& c : obj.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) return true;
    if (auto* txt = dynamic_cast<const Text*>(c.get()); txt && txt->raycastTarget) return true;
  }
  return false;
}

// Walks against the draw order, children from last to first and then the object itself, and stops
// at the first hit. A RectMask cuts off its subtree outside the frame; without one, children lying
// outside their parent's bounds can still be hit.
bool hitWalk(const Canvas& canvas, const GameObject& obj, const UiFrame& f, vec2 px, EventSystem::Hit& out) {
  if (!f.blocksRaycasts) return false;
  if (const auto* mask = obj.getComponent<RectMask>(); mask && mask->enabled() && !ui_layout::containsPoint(canvas, f, px))
    return false;
  const auto& kids = obj.children();
  for (std::size_t i = kids.size(); i-- > 0;) {
    const GameObject* ch = kids[i];
    // A child with its own canvas is left to raycast(), which takes enabled canvases by their own
    // draw order.
    if (!ch->activeInHierarchy() || ui_layout::canvasOn(*ch)) continue;
    if (hitWalk(canvas, *ch, ui_layout::child(f, *ch), px, out)) return true;
  }
  if (!isRaycastTarget(obj) || !ui_layout::containsPoint(canvas, f, px)) return false;
  // A non-interactable target still counts as a hit, so it hides whatever lies beneath it.
  out = {const_cast<GameObject*>(&obj), f.interactable, &canvas};
  return true;
}

// Goes by index and rereads the size at each step, because a handler may add components. The
// active check comes just before each call, so a handler can silence a later one.
template <class Fn>
void deliver(GameObject& obj, Fn&& fn) {
  const auto& comps = obj.components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(c)) fn(*h);
  }
}

bool hasHandler(const GameObject& obj) {
  for (auto& c : obj.components())
    if (c->isActiveAndEnabled() && dynamic_cast<const PointerHandler*>(c.get())) return true;
  return false;
}

}  // namespace

GameObject* findPointerHandler(GameObject* obj) {
  for (GameObject* o = obj; o; o = o->parent()) {
    if (hasHandler(*o)) return o;
    // The canvas object itself has been checked by now; a press does not bubble into a surrounding
    // canvas.
    if (ui_layout::canvasOn(*o)) break;
  }
  return nullptr;
}

EventSystem::Hit EventSystem::raycast(vec2 px) const {
  Hit hit;
  const auto& order = Canvas::drawOrder();
  for (std::size_t i = order.size(); i-- > 0;) {
    const Canvas* c = order[i];
    if (!c->isActiveAndEnabled()) continue;
    if (hitWalk(*c, c->gameObject(), ui_layout::root(*c), px, hit)) return hit;
  }
  return hit;
}

GameObject* EventSystem::handlerAt(vec2 px) const {
  Hit hit = raycast(px);
  if (!hit.object || !hit.interactable) return nullptr;
  return findPointerHandler(hit.object);
}

EventSystem::Press* EventSystem::findPress(int id) {
  for (auto& p : presses_)
    if (p.active && p.id == id) return &p;
  return nullptr;
}

EventSystem::Press* EventSystem::freePress() {
  for (auto& p : presses_)
    if (!p.active) return &p;
  return nullptr;
}

GameObject* EventSystem::pressed(int pointerId) const {
  for (auto& p : presses_)
    if (p.active && p.id == pointerId) return p.target.get();
  return nullptr;
}

void EventSystem::pointerDown(int id, vec2 px) {
  Press* p = findPress(id);
  // A pointer that is already down reuses its slot, replacing the old press without a release.
  // With all slots taken the press is dropped.
  if (!p) p = freePress();
  if (!p) return;
  GameObject* target = handlerAt(px);
  *p = Press{id, true, Ref<GameObject>(target), px, px};
  // Must come before delivery, so that a field focused by its own onPointerDown keeps the focus.
  unfocusUnless(target);
  // A press on nothing still holds its slot; later moves and the release find no target and
  // deliver nothing.
  if (!target) return;
  const PointerEvent e{id, px, px, vec2(0.0f)};
  deliver(*target, [&](PointerHandler& h) { h.onPointerDown(e); });
}

void EventSystem::pointerMove(int id, vec2 px) {
  Press* p = findPress(id);
  if (!p) return;
  // The step is taken before last is updated: from (10, 10) to (13, 10) it is (3, 0).
  const PointerEvent e{id, px, p->pressPos, px - p->last};
  p->last = px;
  if (GameObject* t = p->target.get(); t && t->activeInHierarchy())
    deliver(*t, [&](PointerHandler& h) { h.onDrag(e); });
}

void EventSystem::pointerUp(int id, vec2 px) {
  Press* p = findPress(id);
  if (!p) return;
  const PointerEvent e{id, px, p->pressPos, px - p->last};
  GameObject* t = p->target.get();
  // The slot is freed before any handler runs, so pressed() no longer reports this press from
  // inside one.
  p->active = false;
  p->target.reset();
  if (!t || !t->activeInHierarchy()) return;
  deliver(*t, [&](PointerHandler& h) { h.onPointerUp(e); });
  // A release handler may have destroyed or moved things: look again.
  if (handlerAt(px) == t && !t->destroyed()) deliver(*t, [&](PointerHandler& h) { h.onPointerClick(e); });
}

// Does no raycast, so a widget covered by another can still be clicked. All checks come before the
// first event, so false means nothing was delivered and the focus is unchanged.
bool EventSystem::click(GameObject& widget) {
  if (!widget.activeInHierarchy()) {
    Log::warnf("ui: cannot click '{}': it is not active", widget.name());
    return false;
  }
  UiFrame f;
  const Canvas* canvas = nullptr;
  if (!ui_layout::frameOf(widget, f, canvas)) {
    Log::warnf("ui: cannot click '{}': it is not under a canvas", widget.name());
    return false;
  }
  if (!f.interactable || !f.blocksRaycasts) {
    Log::warnf("ui: cannot click '{}': its group does not take input", widget.name());
    return false;
  }
  GameObject* target = findPointerHandler(&widget);
  if (!target) {
    Log::warnf("ui: cannot click '{}': nothing on it handles the pointer", widget.name());
    return false;
  }
  UiRect r;
  // Without a screen rectangle the events are still sent, with position zero.
  const vec2 px = ui_layout::screenRect(*canvas, f, r) ? r.center() : vec2(0.0f);
  const PointerEvent e{-1, px, px, vec2(0.0f)};
  unfocusUnless(target);
  // Each handler may destroy or deactivate the target, so both are checked again before the next
  // event.
  Ref<GameObject> keep(target);
  deliver(*target, [&](PointerHandler& h) { h.onPointerDown(e); });
  if (keep && target->activeInHierarchy()) deliver(*target, [&](PointerHandler& h) { h.onPointerUp(e); });
  if (keep && target->activeInHierarchy()) deliver(*target, [&](PointerHandler& h) { h.onPointerClick(e); });
  return true;
}

InputField* EventSystem::focused() const {
  // A disabled field may still sit in focused_; callers see it as no focus.
  InputField* f = focused_.get();
  return f && f->isActiveAndEnabled() ? f : nullptr;
}

void EventSystem::focus(InputField* field) {
  // An inactive field counts as none, which also turns the platform's text input off.
  if (field && !field->isActiveAndEnabled()) field = nullptr;
  focused_.reset(field);
  Input::setTextInputWanted(field != nullptr);
}

void EventSystem::unfocusUnless(const GameObject* target) {
  InputField* f = focused_.get();
  if (!f) return;
  if (target && &f->gameObject() == target) return;
  focus(nullptr);
}

void EventSystem::deliverTyping() {
  for (const TextEditRecord& e : Input::textEdits()) {
    // Looked up for every record, because a listener can move the focus midway; the remaining
    // edits then go to the new field, or are dropped if there is none.
    InputField* f = focused();
    if (!f) {
      if (focused_) focus(nullptr);  // the field went away
      return;
    }
    switch (e.kind) {
      case TextEditRecord::Kind::Insert: f->insert(Input::editText(e)); break;
      case TextEditRecord::Kind::Erase: f->erase(); break;
      case TextEditRecord::Kind::Submit: f->submit(); break;
    }
  }
}

void EventSystem::cancelAll() {
  for (auto& p : presses_) {
    p.active = false;
    p.target.reset();
  }
}

}  // namespace engine
