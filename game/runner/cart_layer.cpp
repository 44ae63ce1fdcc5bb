/*
 * Holds the items of one cart layer and makes the layer trail the one below. Items are listed
 * twice, in order of arrival and by kind, and both lists must change together. Move reads the
 * lower layer's position and latest step, so moving the layers from the bottom up gives them
 * values of the same frame.
 */
#include "game/runner/cart_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "game/runner/cart_item.h"

namespace petloom {

namespace {
void eraseOne(std::vector<CartItem*>& list, CartItem* item) {
  auto it = std::find(list.rbegin(), list.rend(), item);
  // base() points one past the element a reverse iterator names, so the iterator is advanced first
  // to erase the match itself.
  if (it != list.rend()) list.erase(std::next(it).base());
}
}  // namespace

void CartLayer::awake() { Reserve(); }

void CartLayer::ClearLists() {
  _itemList.clear();
  _meatList.clear();
  _pigList.clear();
  _fishList.clear();
  _attackPieceList.clear();
  _healthPieceList.clear();
}

void CartLayer::Reserve() {
  const std::size_t n = std::max<std::size_t>(itemPositions.size(), 4);
  gameObject().reserveChildren(gameObject().childCount() + n);  // the items ride on the layer
  _itemList.reserve(n);
  _meatList.reserve(n);
  _pigList.reserve(n);
  _fishList.reserve(n);
  _attackPieceList.reserve(n);
  _healthPieceList.reserve(n);
}

void CartLayer::Init(int newIndex, CartLayer* below, bool reset, bool isEndgame) {
  index = newIndex;
  _localPosY = static_cast<float>(newIndex);
  transform().setLocalPosition(engine::vec3(0.0f, _localPosY, 0.0f));
  _preLayer = below;
  if (reset) ClearLists();
  SetEndgame(isEndgame);
  // Measuring starts from the new spot, so the first Move does not take the placement for a step.
  _lastPos = transform().position();
  _offsetStep = engine::vec3(0.0f);
  _velocity = engine::vec3(0.0f);
}

void CartLayer::SetEndgame(bool isEndgame) {
  _usingPhysicUpdate = !isEndgame;
  _usingPhysicZ = isEndgame;
}

std::vector<CartItem*>& CartLayer::ListOf(CartItemType type) {
  switch (type) {
    case CartItemType::Meat:
      return _meatList;
    case CartItemType::Pig:
      return _pigList;
    case CartItemType::Fish:
      return _fishList;
    case CartItemType::HealthPiece:
      return _healthPieceList;
    case CartItemType::AttackPiece:
      return _attackPieceList;
  }
  return _meatList;
}

int CartLayer::CountOf(CartItemType type) const {
  // ListOf only selects a list, so casting const away changes nothing in the layer.
  return static_cast<int>(const_cast<CartLayer*>(this)->ListOf(type).size());
}

bool CartLayer::AddItemToLayer(CartItem& item, bool instant) {
  if (ItemCount() >= Capacity()) return false;
  _itemList.push_back(&item);
  ListOf(item.CurrentItemType()).push_back(&item);
  // The item is already in the list, so the third one gets slot 2; Capacity() must not exceed the
  // number of slots.
  engine::GameObject* slot = itemPositions[_itemList.size() - 1];
  if (instant)
    item.AddToCartInstant(gameObject(), *slot);
  else
    item.AddToCart(gameObject(), *slot);
  return true;
}

// Removes the newest items first and returns how many are still owed: asking 5 of a layer with 3
// gives 2.
int CartLayer::RemoveItemFromLayer(int count) {
  while (count > 0 && !_itemList.empty()) {
    CartItem* item = _itemList.back();
    _itemList.pop_back();
    eraseOne(ListOf(item->CurrentItemType()), item);
    item->RemoveFromCart();
    --count;
  }
  return count;
}

CartItem* CartLayer::TakeItem(CartItemType type) {
  auto& list = ListOf(type);
  if (list.empty()) return nullptr;
  CartItem* item = list.back();
  list.pop_back();
  eraseOne(_itemList, item);
  item->TakenFromCart();
  return item;
}

void CartLayer::RemoveAllItems(engine::vec3 removePos) {
  for (CartItem* item : _itemList) item->RemoveFromCart(removePos);
  ClearLists();
}

void CartLayer::ResetAllItems() {
  for (CartItem* item : _itemList) item->ResetFromCart();
  ClearLists();
}

void CartLayer::CountKinds(int (&counts)[5]) const {
  // Adds to the caller's counts without zeroing them, so totals can run over several layers; type
  // values must lie within 0 to 4.
  for (const CartItem* item : _itemList) ++counts[static_cast<int>(item->CurrentItemType())];
}

void CartLayer::Move(float dt) {
  auto& t = transform();
  if (_preLayer) {
    // Lower layers follow faster: index 2 has rate 25 and covers half the gap at dt 0.02, while
    // from index 6 on the rate stays 21. The cap of 1 prevents overshoot on a long frame.
    const float step = std::clamp((static_cast<float>(std::max(7 - index, 1)) + 20.0f) * dt, 0.0f, 1.0f);
    engine::vec3 v = 4.0f * _preLayer->_offsetStep;
    if (!_usingPhysicZ) v.z = 0.0f;
    _velocity = v;
    const engine::vec3 below = _preLayer->transform().position();
    engine::vec3 p = t.position();
    // Aims behind the lower layer's motion: a step of 0.5 in x makes v 2 and the target 0.2 short.
    p += (below - 0.1f * v - p) * step;
    // Easing only approaches its target, so a small remaining gap is closed outright.
    if (std::fabs(p.x - below.x) < 0.025f) p.x = below.x;
    if (_usingPhysicZ && std::fabs(p.z - below.z) < 0.075f) p.z = below.z;
    t.setPosition(p);
  }
  // The easing also pulled y toward the layer below; this restores the layer's own height.
  engine::vec3 local = t.localPosition();
  local.y = _localPosY;
  t.setLocalPosition(local);
  const engine::vec3 world = t.position();
  _offsetStep = world - _lastPos;
  _lastPos = world;
}

}  // namespace petloom
