#pragma once
// A vertical scrolling list that builds only as many cells as fit in its rect (plus
// one) and reuses them as the list scrolls: a cell leaving the view is handed the
// index coming into it through Source::setCell. Item 0 is at the top. Dragging on
// the list (an Image on its object catches the pointer) scrolls it while scrolling
// is enabled. The list clips its cells to its rect (init adds a RectMask).
#include <span>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class RecycleList : public Component, public PointerHandler {
 public:
  struct Source {
    virtual ~Source() = default;
    virtual int count() = 0;
    virtual void setCell(GameObject& cell, int index) = 0;
  };

  float cellSize = 200.0f;  // canvas units along the scroll axis
  float spacing = 0.0f;

  // Source and the template each cell is built from (it should carry a RectNode;
  // the list sets its anchors and position).
  void init(Source& source, Template cellTemplate);
  // Re-reads the count and refills every cell.
  void reload();
  void setScrollEnabled(bool on) { scrollEnabled_ = on; }
  bool scrollEnabled() const { return scrollEnabled_; }
  // Scroll offset in canvas units (0 = item 0 at the top), clamped to the content.
  void scrollTo(float offset);
  float scrollOffset() const { return scroll_; }
  float maxScroll() const;
  // The cells currently held (built once, reused), in build order.
  std::span<GameObject* const> cells() const { return cells_; }
  // Data index shown by a cell; -1 when it shows nothing (hidden).
  int indexOf(const GameObject& cell) const;

  void onDrag(const PointerEvent& e) override;

 private:
  float stride() const { return cellSize + spacing > 1e-3f ? cellSize + spacing : 1e-3f; }
  float viewportHeight() const;
  void ensurePool();
  void refresh(bool force);
  void place(GameObject& cell, int index);

  Source* source_ = nullptr;
  Template template_;
  std::vector<GameObject*> cells_;
  std::vector<int> shown_;
  int count_ = 0;
  float scroll_ = 0.0f;
  bool scrollEnabled_ = true;
};

}  // namespace engine
