/*
 * Shows a long list through a small pool of cells. The source supplies the count and fills cells,
 * reload() sizes the pool and clamps the scroll, and refresh() matches cells to the visible
 * indices. The arrays cells_ and shown_ run in parallel: shown_[k] is the index held by cells_[k],
 * or -1 when it is free.
 */
#include "engine/ui/recycle_list.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_layout.h"

namespace engine {

void RecycleList::init(Source& source, Template cellTemplate) {
  // Only the address is kept, so the source must outlive the list's use of it.
  source_ = &source;
  template_ = std::move(cellTemplate);
  // Cells scrolled partly out of the list are cut at its edges.
  if (!gameObject().getComponent<RectMask>()) gameObject().addComponent<RectMask>();
  reload();
}

float RecycleList::viewportHeight() const {
  if (auto* rn = gameObject().getComponent<RectNode>()) return std::max(rn->rect().size.y, 0.0f);
  return 0.0f;
}

float RecycleList::maxScroll() const {
  // The last item has no spacing after it: 10 items of 200 with spacing 10 take 2090 units.
  const float content = count_ > 0 ? count_ * stride() - spacing : 0.0f;
  return std::max(0.0f, content - viewportHeight());
}

void RecycleList::reload() {
  if (!source_) {
    Log::warnf("ui: recycle list '{}' reloaded before init", gameObject().name());
    return;
  }
  const int n = source_->count();
  count_ = n > 0 ? n : 0;
  ensurePool();
  // Needs the new count, since a shorter list may end before the old offset.
  scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
  refresh(true);
}

void RecycleList::ensurePool() {
  // The extra cell covers a view that starts partway through an item. A height of 500 with stride
  // 200 gives 3 + 1 cells; at scroll 150, items 0 to 3 are all partly visible.
  const int fit = static_cast<int>(std::ceil(viewportHeight() / stride())) + 1;
  const int want = std::min(count_, std::max(fit, 1));
  // The pool only grows; surplus cells are hidden by refresh().
  while (static_cast<int>(cells_.size()) < want && template_) {
    GameObject& cell = gameObject().world().instantiate(template_, &gameObject());
    if (!cell.getComponent<RectNode>()) cell.addComponent<RectNode>();
    cells_.push_back(&cell);
    shown_.push_back(-1);
  }
}

void RecycleList::scrollTo(float offset) {
  const float s = std::isfinite(offset) ? std::clamp(offset, 0.0f, maxScroll()) : 0.0f;
  if (s == scroll_) return;
  scroll_ = s;
  refresh(false);
}

void RecycleList::onDrag(const PointerEvent& e) {
  if (!scrollEnabled_) return;
  UiFrame f;
  const Canvas* canvas = nullptr;
  const float pxPerUnit = ui_layout::frameOf(gameObject(), f, canvas) && f.scale.y > 0 ? f.scale.y : 1.0f;
  // Dragging up moves the content up, showing later items.
  scrollTo(scroll_ + e.delta.y / pxPerUnit);
}

int RecycleList::indexOf(const GameObject& cell) const {
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (cells_[i] == &cell) return shown_[i];
  return -1;
}

void RecycleList::place(GameObject& cell, int index) {
  auto* rn = cell.getComponent<RectNode>();
  rn->anchorMin = vec2(0.0f, 1.0f);
  rn->anchorMax = vec2(1.0f, 1.0f);
  rn->pivot = vec2(0.5f, 1.0f);
  rn->sizeDelta = vec2(0.0f, cellSize);
  // At scroll 300 and stride 200, item 1 sits 100 units above the top edge, so its upper half is
  // cut if cells are 200 high.
  rn->anchoredPosition = vec2(0.0f, scroll_ - static_cast<float>(index) * stride());
}

void RecycleList::refresh(bool force) {
  const int first = std::min(static_cast<int>(scroll_ / stride()), std::max(count_ - 1, 0));
  const int pool = static_cast<int>(cells_.size());
  const int last = std::min(first + pool, count_);  // exclusive
  // Cells whose index fell out of [first, last) are free; on reload every cell is.
  for (int k = 0; k < pool; ++k)
    if (force || shown_[k] < first || shown_[k] >= last) shown_[k] = -1;
  for (int idx = first; idx < last; ++idx) {
    int holder = -1;
    for (int k = 0; k < pool && holder < 0; ++k)
      if (shown_[k] == idx) holder = k;
    // A cell already showing this index keeps its contents, so scrolling calls setCell only for
    // incoming items.
    if (holder >= 0) continue;
    for (int k = 0; k < pool && holder < 0; ++k)
      if (shown_[k] == -1) holder = k;
    if (holder < 0) break;
    shown_[holder] = idx;
    cells_[holder]->setActive(true);
    source_->setCell(*cells_[holder], idx);
  }
  // Every shown cell is placed again, including the kept ones, because positions depend on the
  // scroll offset.
  for (int k = 0; k < pool; ++k) {
    if (shown_[k] < 0) {
      cells_[k]->setActive(false);
      continue;
    }
    place(*cells_[k], shown_[k]);
  }
}

}  // namespace engine
