#pragma once
// A pair of item kind and amount (requirements and delivered amounts of pets).
#include "game/data/cart_item_type.h"

namespace petloom {

struct ItemTypeAmmount {
  CartItemType itemType = CartItemType::Meat;
  int itemAmmount = 0;

  ItemTypeAmmount() = default;
  ItemTypeAmmount(CartItemType type, int itemRequired) : itemType(type), itemAmmount(itemRequired) {}
  bool operator==(const ItemTypeAmmount&) const = default;
};

}  // namespace petloom
