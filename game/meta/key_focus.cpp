/*
 * Tracks which clickable object the keyboard ring surrounds and draws the ring around it. Move and
 * lateUpdate rebuild items_ with Collect when they need a new choice, store the chosen object in
 * focused_ and end in Place, which turns it into the ring's position and opacity. The items hold
 * raw pointers and rects from the moment of collection, so an index is good only until the next
 * Collect, while focused_ and history_ are handles that last across frames. A focus enters
 * history_ only when it goes out of reach, not when Tab moves off it.
 */
#include "game/meta/key_focus.h"

#include <algorithm>

#include "engine/device/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_service.h"
#include "game/meta/key_target.h"

namespace petloom {

namespace {

// Collect stops adding at this count, so the storage reserved in the constructor never has to
// grow.
constexpr std::size_t kMaxItems = 96;
constexpr std::size_t kMaxHistory = 8;
constexpr float kNearlyFullScreen = 0.9f;
constexpr float kSeen = 0.05f;  // less opaque than this draws nothing a player sees

using engine::GameObject;

// The mark that presses another object from this one (the start hint), or none.
KeyTarget* standIn(const GameObject& o) {
  KeyTarget* t = o.getComponent<KeyTarget>();
  return t && t->presses ? t : nullptr;
}

// Looks at the object itself and at its active descendants down to depth levels below; with depth
// 2 a label inside a child's child still counts.
bool drawsSomething(const GameObject& o, int depth) {
  if (const auto* img = o.getComponent<engine::Image>(); img && img->color.a > kSeen) return true;
  if (const auto* t = o.getComponent<engine::Text>(); t && !t->text.empty() && t->color.a > kSeen) return true;
  if (depth == 0) return false;
  for (const GameObject* c : o.children())
    if (c->activeInHierarchy() && drawsSomething(*c, depth - 1)) return true;
  return false;
}

bool screenRectOf(const GameObject& o, engine::UiRect& out) {
  const auto* node = o.getComponent<engine::RectNode>();
  if (!node) return false;
  out = node->screenRect();
  return out.size.x > 0.0f && out.size.y > 0.0f;
}

// Both sides must reach the limit: on a 1000 x 2000 screen a 950 x 1900 rect covers it, a
// full-width 1000 x 1000 panel does not.
bool coversScreen(const engine::UiRect& r) {
  return r.size.x >= kNearlyFullScreen * static_cast<float>(engine::Screen::width()) &&
         r.size.y >= kNearlyFullScreen * static_cast<float>(engine::Screen::height());
}

// Whether the object the ring would surround can be pressed right now.
bool inReach(const GameObject& o) {
  if (KeyTarget* t = standIn(o)) return t->Reachable();
  const auto* b = o.getComponent<engine::Button>();
  return b && b->interactable && ReachableByClick(o);
}

// Whether o joins the order, and the rect the ring would take.
bool focusable(const GameObject& o, engine::UiRect& rect) {
  // A mark is judged by its own rect but by the interactable state of the button it presses. The
  // size and drawing tests below are skipped for it.
  if (KeyTarget* t = standIn(o)) {
    const GameObject* pressed = t->presses.get();
    const auto* b = pressed ? pressed->getComponent<engine::Button>() : nullptr;
    return b && b->interactable && t->Reachable() && screenRectOf(o, rect);
  }
  const auto* b = o.getComponent<engine::Button>();
  // A button that has a mark standing for it is left out, otherwise the same press would be in the
  // order twice.
  if (!b || !b->interactable || KeyTarget::StandingFor(o)) return false;
  return screenRectOf(o, rect) && !coversScreen(rect) && drawsSomething(o, 2) && ReachableByClick(o);
}

}  // namespace

KeyFocus::KeyFocus(const Parts& parts) : ring_(&parts.ring), group_(&parts.shown), padding_(parts.padding) {
  items_.reserve(kMaxItems);
  history_.reserve(kMaxHistory);
}

bool KeyFocus::RingShown() const { return keyboard_ && focused_.get() != nullptr; }

GameObject* KeyFocus::Focused() const { return keyboard_ ? focused_.get() : nullptr; }

void KeyFocus::Collect() {
  items_.clear();
  // Depth first from every canvas; a canvas below another object's canvas is walked
  // in its own turn.
  auto walk = [this](auto&& self, GameObject& o, bool canvasRoot) -> void {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy() || items_.size() == kMaxItems) return;
    // Without this, objects under a nested canvas would be collected twice, once from here and
    // once from their own canvas.
    if (!canvasRoot && engine::ui_layout::canvasOn(o)) return;
    engine::UiRect rect;
    if (focusable(o, rect)) items_.push_back(Item{&o, rect});
    for (GameObject* c : o.children()) self(self, *c, false);
  };
  for (engine::Canvas* c : engine::Canvas::drawOrder()) walk(walk, c->gameObject(), true);

  // Reading order: rows from the top of the screen (y grows upwards), each from the
  // left. Items whose centres lie within half a height of a row's first are in it.
  auto centre = [](const Item& i) { return i.rect.center(); };
  // Rows can only be cut once the items run from top to bottom, so that each row is a contiguous
  // range.
  std::sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
    if (centre(a).y != centre(b).y) return centre(a).y > centre(b).y;
    return centre(a).x < centre(b).x;
  });
  auto byX = [&](const Item& a, const Item& b) {
    if (centre(a).x != centre(b).x) return centre(a).x < centre(b).x;
    return centre(a).y > centre(b).y;
  };
  std::size_t row = 0;
  // The loop runs one past the end to close the last row; the size test comes first, so no item is
  // read there. With a row's first centre at y 500 and height 100, a centre at 460 stays in the
  // row and one at 440 starts the next.
  for (std::size_t i = 1; i <= items_.size(); ++i) {
    const bool ends = i == items_.size() ||
                      centre(items_[row]).y - centre(items_[i]).y > 0.5f * items_[row].rect.size.y;
    if (!ends) continue;
    std::sort(items_.begin() + static_cast<std::ptrdiff_t>(row), items_.begin() + static_cast<std::ptrdiff_t>(i), byX);
    row = i;
  }
}

int KeyFocus::IndexOf(const GameObject* o) const {
  if (!o) return -1;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].object == o) return static_cast<int>(i);
  return -1;
}

int KeyFocus::DefaultIndex() const {
  if (items_.empty()) return -1;
  // A mark that is on top but was not collected is passed over, and the next role is tried.
  for (KeyTarget::Role role : {KeyTarget::Role::Primary, KeyTarget::Role::Back})
    if (KeyTarget* t = KeyTarget::Top(role))
      if (const int i = IndexOf(&t->gameObject()); i >= 0) return i;
  return 0;
}

// Consumes the history it uses. With A, B, C remembered and C still out of reach, B is returned
// and only A stays. When none is in reach the history is left whole, so a later call can still
// find them.
int KeyFocus::Resolve() {
  for (std::size_t k = history_.size(); k-- > 0;) {
    const int i = IndexOf(history_[k].get());
    if (i < 0) continue;
    history_.resize(k);  // it and what was focused above it are done with
    return i;
  }
  return DefaultIndex();
}

void KeyFocus::Remember(GameObject* o) {
  if (!o) return;
  // Each object is kept once, at its latest place, and handles that have become empty are dropped
  // so they take no room.
  std::erase_if(history_, [o](const engine::Ref<GameObject>& h) { return h.get() == o || !h; });
  if (history_.size() == kMaxHistory) history_.erase(history_.begin());
  history_.emplace_back(o);
}

void KeyFocus::Move(int step) {
  Collect();
  int i = IndexOf(focused_.get());
  if (!keyboard_ || i < 0) {
    keyboard_ = true;
    // The focus is hidden or gone, so this key press only picks a place for it and step is not
    // applied.
    if (i < 0) i = Resolve();
  } else {
    const int n = static_cast<int>(items_.size());
    // The second modulo keeps the index in range for negative steps: from 0 with step -1 and 5
    // items, -1 becomes 4. The list cannot be empty here, since i was found in it.
    i = ((i + step) % n + n) % n;
  }
  focused_.reset(i >= 0 ? items_[static_cast<std::size_t>(i)].object : nullptr);
  Place();
}

bool KeyFocus::Press() {
  GameObject* f = Focused();
  // Tested again at the time of the press, because the button may have been covered since the last
  // lateUpdate.
  if (!f || !inReach(*f)) return false;
  if (KeyTarget* t = standIn(*f)) return t->Press();
  engine::UI* ui = engine::UI::current();
  return ui && ui->events().click(*f);
}

void KeyFocus::Hide() {
  keyboard_ = false;
  focused_.reset(nullptr);
  // With the history gone too, the next Tab starts from the default button.
  history_.clear();
  Place();
}

void KeyFocus::lateUpdate() {
  if (!keyboard_) return;
  GameObject* f = focused_.get();
  if (f && inReach(*f)) {
    Place();
    return;
  }
  // While nothing is in reach f is null and this does nothing, so the history survives and Resolve
  // tries it again every frame.
  Remember(f);
  Collect();
  const int i = Resolve();
  focused_.reset(i >= 0 ? items_[static_cast<std::size_t>(i)].object : nullptr);
  Place();
}

void KeyFocus::Place() {
  engine::RectNode* ring = ring_.get();
  engine::CanvasGroup* group = group_.get();
  if (!ring || !group) return;
  const GameObject* f = Focused();
  engine::UiRect rect;
  const engine::Canvas* canvas = ring->canvas();
  if (!f || !canvas || !screenRectOf(*f, rect)) {
    group->alpha = 0.0f;
    return;
  }
  // The item's rect is in screen pixels and the ring is laid out in canvas units, hence the
  // division; a scale that is not positive counts as 1.
  const float scale = canvas->rootScale();
  const float s = scale > 0.0f ? scale : 1.0f;
  // With anchors and pivot at the lower left corner, the position is simply the ring's lower left.
  // At scale 2 and padding 14, a rect at (200, 100) sized 300 x 80 gives position (86, 36) and
  // size 178 x 68.
  ring->anchorMin = ring->anchorMax = ring->pivot = engine::vec2(0.0f);
  ring->anchoredPosition = rect.min / s - engine::vec2(padding_);
  ring->sizeDelta = rect.size / s + engine::vec2(2.0f * padding_);
  group->alpha = 1.0f;
}

}  // namespace petloom
