/*
 * Places pooled copies on a slot from its data list, swaps the cart items when the item mode
 * changes, and gives the copies back. poolItemList runs parallel to the data list, and
 * cartItemIndexList names the entries a mode switch may replace. Setup appends to both lists
 * without emptying them, so ClearAllDynamicObject must run between two setups or the indices no
 * longer match the data.
 */
#include "game/runner/dynamic_objects_controller.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/core/object_pools.h"
#include "game/runner/level_controller.h"
#include "game/runner/road_setup_hooks.h"

namespace petloom {
namespace {

// Starting capacity only; longer lists still grow.
constexpr std::size_t kReservedEntries = 64;

void setLocalPose(engine::GameObject& o, const DynamicObjectData& d) {
  auto& t = o.transform();
  t.setLocalPosition(d.objectLocalPos);
  t.setLocalRotation(d.objectLocalRotation);
  t.setLocalScale(d.objectLocalScale);
}

}  // namespace

// Attack and Health override the entry's own key. In any other mode, such as Food, the key from
// the data comes back, since a switch never alters the data.
DynamicObjectType CartItemKeyForMode(DynamicObjectType own, DynamicObjectItemMode mode) {
  switch (mode) {
    case DynamicObjectItemMode::Attack: return DynamicObjectType::AttackPiece;
    case DynamicObjectItemMode::Health: return DynamicObjectType::HealthPiece;
    default: return own;
  }
}

DynamicObjectsController::DynamicObjectsController() {
  poolItemList.reserve(kReservedEntries);
  cartItemIndexList.reserve(kReservedEntries);
}

bool DynamicObjectsController::OwnsEntry(std::size_t i) const {
  if (i >= poolItemList.size()) return false;
  PoolItem* item = poolItemList[i].get();
  engine::GameObject* holder = dynamicObjectHolder.get();
  return item && holder && item->IsInUsed() && item->gameObject().parent() == holder;
}

// Entries are emptied, not erased, so the later ones keep their index. The copy itself is not
// returned to the pool here.
void DynamicObjectsController::ForgetCopiesNotOwned() {
  for (std::size_t i = 0; i < poolItemList.size(); ++i)
    if (!OwnsEntry(i)) poolItemList[i].reset();
}

PoolItem* DynamicObjectsController::Place(DynamicObjectType type, const DynamicObjectData& data) {
  auto* pool = SingletonDynamicObjectPool::Instance();
  PoolItem* item = pool ? pool->GetItemFromPool(type) : nullptr;
  if (!item) return nullptr;
  item->GetItemFromPool(dynamicObjectHolder.get());
  // The pose is relative to the holder, so it is set after the copy has been given its holder.
  setLocalPose(item->gameObject(), data);
  return item;
}

void DynamicObjectsController::SetupDynamicObjects(const std::vector<DynamicObjectData>* datas) {
  // The list is kept by pointer, not copied, so it must outlive its use here, up to the clear.
  // Null makes later switches and clears return at once.
  _dynamicObjectDatas = datas;
  if (!datas) return;
  ForgetCopiesNotOwned();
  // Room for this module's copies and as many again for a gate's switch, made at the
  // build so the switch mid-run grows nothing.
  if (auto* holder = dynamicObjectHolder.get()) holder->reserveChildren(holder->childCount() + 2 * datas->size());
  const auto mode = LevelController::DynamicObjectMode();
  for (std::size_t i = 0; i < datas->size(); ++i) {
    const DynamicObjectData& d = (*datas)[i];
    if (IsCartItemKey(d.dynamicObjectType)) {
      PoolItem* item = Place(CartItemKeyForMode(d.dynamicObjectType, mode), d);
      if (item) ArmCartItem(*item);
      // Appended even when the pool gave nothing, so that entry i still stands for data i.
      poolItemList.emplace_back(item);
      cartItemIndexList.push_back(static_cast<int>(i));
    } else {
      poolItemList.emplace_back(Place(d.dynamicObjectType, d));
    }
  }
}

void DynamicObjectsController::SwitchToItemMode() {
  if (!_dynamicObjectDatas) return;
  ForgetCopiesNotOwned();
  const auto mode = LevelController::DynamicObjectMode();
  for (int index : cartItemIndexList) {
    const auto i = static_cast<std::size_t>(index);
    if (i >= poolItemList.size() || i >= _dynamicObjectDatas->size()) continue;
    PoolItem* old = poolItemList[i].get();
    if (!old) continue;  // collected, or never placed
    const DynamicObjectData& d = (*_dynamicObjectDatas)[i];
    PoolItem* fresh = Place(CartItemKeyForMode(d.dynamicObjectType, mode), d);
    if (!fresh) continue;  // no copy to spare: keep the old one on the road
    ArmCartItem(*fresh);
    // The old copy goes back only after the new one is placed, so a failed take changes nothing.
    // For a moment both are out, which is why setup reserves double room.
    old->ReturnItemToPool();
    poolItemList[i].reset(fresh);
  }
}

void DynamicObjectsController::ClearAllDynamicObject() {
  if (!_dynamicObjectDatas) return;
  // Cart items first (those in the cart belong to the cart now), then the rest.
  for (int index : cartItemIndexList) {
    const auto i = static_cast<std::size_t>(index);
    if (OwnsEntry(i)) poolItemList[i]->ReturnItemToPool();
  }
  // Ownership is asked again for each entry, so a cart item already given back above and no longer
  // in use is skipped.
  for (std::size_t i = 0; i < poolItemList.size(); ++i)
    if (OwnsEntry(i)) poolItemList[i]->ReturnItemToPool();
  poolItemList.clear();
  cartItemIndexList.clear();
  _dynamicObjectDatas = nullptr;
}

}  // namespace petloom
