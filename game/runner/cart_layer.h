#pragma once
// One layer of the cart's stack: a fixed set of slots filled in order, the items in
// stacking order (all, and split by kind), and its sway behind the layer below.
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/data/cart_item_type.h"

namespace engine {
class GameObject;
}

namespace petloom {

class CartItem;

class CartLayer : public engine::Component {
 public:
  int index = 0;
  std::vector<engine::GameObject*> itemPositions;  // the slots (children of the layer)

  // Stores the index, puts the layer at local (0, index, 0), links the layer below,
  // empties the lists when `reset`, and picks the sway mode.
  void Init(int newIndex, CartLayer* below, bool reset, bool isEndgame);
  void SetEndgame(bool isEndgame);

  // False (nothing changes) when every slot is taken.
  bool AddItemToLayer(CartItem& item, bool instant);
  // Knocks up to `count` items off, newest first; returns how many are still to remove.
  int RemoveItemFromLayer(int count);
  // The newest item of a kind, out of both lists and detached; none if absent.
  CartItem* TakeItem(CartItemType type);
  // Every item leaves towards a world point (all lists emptied).
  void RemoveAllItems(engine::vec3 removePos);
  // Every item goes back to its pool at once (all lists emptied).
  void ResetAllItems();
  // Appends the kinds of this layer's items to the counts (indexed by kind).
  void CountKinds(int (&counts)[5]) const;

  int Capacity() const { return static_cast<int>(itemPositions.size()); }
  int ItemCount() const { return static_cast<int>(_itemList.size()); }
  int MeatCount() const { return static_cast<int>(_meatList.size()); }
  int PigCount() const { return static_cast<int>(_pigList.size()); }
  int FishCount() const { return static_cast<int>(_fishList.size()); }
  int AttackPieceCount() const { return static_cast<int>(_attackPieceList.size()); }
  int HealthPieceCount() const { return static_cast<int>(_healthPieceList.size()); }
  int CountOf(CartItemType type) const;
  const std::vector<CartItem*>& Items() const { return _itemList; }
  CartLayer* PreLayer() const { return _preLayer; }
  float LocalPosY() const { return _localPosY; }
  bool UsingPhysicUpdate() const { return _usingPhysicUpdate; }

  // One sway step over dt seconds (the cart calls it bottom-up, each frame while
  // running, each fixed step in the endgame land).
  void Move(float dt);

  void awake() override;

 private:
  std::vector<CartItem*>& ListOf(CartItemType type);
  void Reserve();

  std::vector<CartItem*> _itemList;
  std::vector<CartItem*> _meatList, _pigList, _fishList, _attackPieceList, _healthPieceList;
  void ClearLists();  // the layer's item list and every per-kind list
  CartLayer* _preLayer = nullptr;
  engine::vec3 _offsetStep{0.0f};
  engine::vec3 _lastPos{0.0f};
  engine::vec3 _velocity{0.0f};
  float _localPosY = 0.0f;
  bool _usingPhysicUpdate = true;
  bool _usingPhysicZ = false;
};

}  // namespace petloom
