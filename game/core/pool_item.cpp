/*
 * Switches one pooled object between idle and in use, changing its parent and active state and
 * telling the pool through two callbacks. InitItemToPool comes first; after that _isInUsed makes a
 * repeated get or return do nothing.
 */
#include "game/core/pool_item.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace petloom {

void PoolItem::InitItemToPool(engine::GameObject* itemPool, PoolCallback onGetFromPool, PoolCallback onReturnToPool) {
  _itemPool.reset(itemPool);
  _onGetFromPool = std::move(onGetFromPool);
  _onReturnToPool = std::move(onReturnToPool);
  _isInUsed = false;
  gameObject().setActive(false);
}

void PoolItem::GetItemFromPool(engine::GameObject* newParent) {
  if (_isInUsed) return;
  if (newParent) gameObject().setParent(newParent, true);
  // The callback runs while the item is still inactive and marked unused.
  if (_onGetFromPool) _onGetFromPool(*this);
  _isInUsed = true;
  gameObject().setActive(true);
}

void PoolItem::ReturnItemToPool() {
  if (!_isInUsed) return;
  if (auto* pool = _itemPool.get()) gameObject().setParent(pool, true);
  if (_onReturnToPool) _onReturnToPool(*this);
  _isInUsed = false;
  gameObject().setActive(false);
}

void PoolItem::DestroyItem() {
  if (_onReturnToPool) _onReturnToPool(*this);
  // The callbacks are dropped before the object is destroyed, so onDestroy does not report the
  // same return twice.
  DetachFromPool();
  gameObject().world().destroy(gameObject());
}

void PoolItem::DetachFromPool() {
  _onGetFromPool = nullptr;
  _onReturnToPool = nullptr;
}

void PoolItem::onDestroy() {
  if (_onReturnToPool) _onReturnToPool(*this);
  DetachFromPool();
}

}  // namespace petloom
