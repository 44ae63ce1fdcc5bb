#pragma once
// Icons the meta screens draw from shapes, so no reward ever shows an empty square:
// the coin, a key slot (lit or dark), a chest (closed or open) and an attach item in
// its own colour and shape (an attach item shows the game's picture of it where one
// is drawn, and the shape only as its stand-in). Each is built inside a node the caller placed; the shapes
// are laid out for a 200 x 200 node and follow the node's size through its anchors.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/world.h"

namespace engine {
class Image;
}  // namespace engine

namespace petloom {

// A gold coin filling `node`.
void BuildCoinIcon(engine::World& w, engine::GameObject& node);

// One key of the chest popup's row: gold while lit, a dim outline of itself when spent.
class KeySlotIcon : public engine::Component {
 public:
  void Build(engine::World& w);
  void SetLit(bool lit);
  bool Lit() const { return lit_; }

 private:
  std::vector<engine::Ref<engine::Image>> parts_;
  bool lit_ = true;
};

// A chest with its closed and open looks; SetOpen swaps them (the chest's two sprites).
class ChestLook : public engine::Component {
 public:
  void Build(engine::World& w);
  void SetOpen(bool open);
  bool Open() const { return open_; }

 private:
  engine::Ref<engine::GameObject> closed_, opened_;
  bool open_ = false;
};

// An attach item's icon: the worn model's shape and colour, flat. An id outside the
// looks shows a question mark on a grey disc.
class AttachItemIcon : public engine::Component {
 public:
  void Build(engine::World& w);
  void Show(int id);
  int Shown() const { return id_; }

 private:
  std::vector<engine::Ref<engine::GameObject>> shapes_;  // one group per shape
  std::vector<engine::Ref<engine::Image>> tinted_;       // parts in the item's colour
  engine::Ref<engine::Image> picture_;  // the item's drawn picture, where the game's icons have one
  engine::Ref<engine::GameObject> unknown_;
  int id_ = -1;
};

}  // namespace petloom
