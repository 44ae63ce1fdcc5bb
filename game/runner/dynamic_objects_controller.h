#pragma once
// The pooled items and obstacles placed on one module slot.
//
// A listed copy counts as this slot's only while it is taken and still sits
// under the slot's item holder: a collected item (now in the cart), one knocked
// off and given back, or one handed out again to another slot is skipped by
// clears and gate switches, and forgotten before the slot takes new copies, so a
// copy is never listed twice or taken from another slot.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/pool_item.h"
#include "game/runner/level_so.h"

namespace petloom {

class DynamicObjectsController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> dynamicObjectHolder;
  // Entry i is the copy placed for data i (none when the pool had none).
  std::vector<engine::Ref<PoolItem>> poolItemList;
  // Indices i whose copy is a cart item, in placing order.
  std::vector<int> cartItemIndexList;

  DynamicObjectsController();

  // Places a copy for every entry (nothing when `datas` is null: the module has no list).
  void SetupDynamicObjects(const std::vector<DynamicObjectData>* datas);
  // Re-places the uncollected cart items as the kind of the road's current item mode.
  void SwitchToItemMode();
  // Gives back every copy this slot still owns and empties the lists.
  void ClearAllDynamicObject();

  // Whether entry i's copy still belongs to this slot (see above).
  bool OwnsEntry(std::size_t i) const;
  bool HasData() const { return _dynamicObjectDatas != nullptr; }

 private:
  void ForgetCopiesNotOwned();
  PoolItem* Place(DynamicObjectType type, const DynamicObjectData& data);

  const std::vector<DynamicObjectData>* _dynamicObjectDatas = nullptr;
};

// The pool key that is placed for a cart-item entry in the given item mode.
DynamicObjectType CartItemKeyForMode(DynamicObjectType own, DynamicObjectItemMode mode);

}  // namespace petloom
