/*
 * Shows one dex entry as reached or locked and sorts a press on it into a tap or a scroll. A press
 * resets the travelled distance and arms the button. Drag events add to that distance, disarm the
 * button once it is too long, and go on to the scroller, which moves the content node within its
 * limits.
 */
#include "game/meta/monster_item_dex.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/device/screen.h"
#include "engine/ui/canvas_scale.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/meta/game_icons.h"

namespace petloom {

void MonsterItemDex::Connect(Parts parts) {
  nameText_.reset(parts.name);
  iconImage_.reset(parts.icon);
  unlock_.reset(parts.unlock);
  btn_.reset(parts.btn);
  scroll_.reset(parts.scroll);
}

void MonsterItemDex::SetUnlocked(bool unlock, const MonsterDexIcon& icon) {
  unlocked = unlock;
  icon_ = icon;
  if (engine::Image* img = iconImage_.get()) {
    GameIcons::Show(*img, IconKind::Pet, icon.pet, icon.form);
    // Without an atlas picture the stand-in colour stays for an unlocked entry.
    if (!unlock) img->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  }
  if (engine::GameObject* o = unlock_.get()) o->setActive(!unlock);
  if (engine::Text* t = nameText_.get()) t->setText(unlock ? std::string_view(name) : std::string_view("???"));
}

bool MonsterItemDex::LockShown() const {
  const engine::GameObject* o = unlock_.get();
  return o && o->activeSelf();
}

void MonsterItemDex::onPointerDown(const engine::PointerEvent&) {
  travelled_ = 0.0f;
  if (engine::Button* b = btn_.get()) b->interactable = true;
}

void MonsterItemDex::onDrag(const engine::PointerEvent& e) {
  // Adds up the path, not the distance from the start: 15 pixels right and then 10 back left make
  // 25, which is over the slop although the pointer ends only 5 away.
  travelled_ += std::abs(e.delta.x) + std::abs(e.delta.y);
  // A drag is no tap: the button (after this on the object) ignores the release.
  if (travelled_ > kTapSlop)
    if (engine::Button* b = btn_.get()) b->interactable = false;
  if (DexScroll* s = scroll_.get()) s->onDrag(e);
}

void DexScroll::Connect(engine::GameObject& content, float contentHeight) {
  content_.reset(&content);
  contentHeight_ = contentHeight;
  ScrollTo(0.0f);
}

float DexScroll::MaxOffset() const {
  const auto* view = gameObject().getComponent<engine::RectNode>();
  const float viewHeight = view ? view->rect().size.y : 0.0f;
  // Content 1000 high in a view of 600 can move 400; content shorter than the view gives 0 and
  // does not scroll.
  return std::max(0.0f, contentHeight_ - viewHeight);
}

void DexScroll::ScrollTo(float offset) {
  offset_ = std::clamp(offset, 0.0f, MaxOffset());
  if (engine::GameObject* c = content_.get())
    if (auto* node = c->getComponent<engine::RectNode>()) node->anchoredPosition.y = offset_;
}

void DexScroll::onDrag(const engine::PointerEvent& e) {
  // The pointer moves in screen pixels, the content in canvas units.
  const float scale = engine::CanvasScale::factor(engine::Screen::width(), engine::Screen::height());
  // At a scale of 2, a drag of 30 pixels moves the content 15 units; a scale near zero is not
  // divided by.
  ScrollTo(offset_ + (scale > 1e-6f ? e.delta.y / scale : e.delta.y));
}

}  // namespace petloom
