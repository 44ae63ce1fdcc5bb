#pragma once
// Base of every pooled object. A copy is idle (inactive, under its pool's node) or
// taken (active, wherever its user put it). It is taken in two steps (the pool hands
// out a free copy, the caller takes it with GetItemFromPool) and given back by the
// copy itself.
#include <cstddef>
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
}

namespace petloom {

class PoolItem : public engine::Component {
 public:
  using PoolCallback = std::function<void(PoolItem&)>;

  // Remembers the pool node and the key pool's two notifications, marks the copy
  // idle and deactivates it.
  void InitItemToPool(engine::GameObject* itemPool, PoolCallback onGetFromPool, PoolCallback onReturnToPool);

  // The second of the two steps of taking from a pool (the pool's GetItemFromPool(key)
  // only finds a free copy). Takes the copy: optionally moves it under newParent (keeping its world pose),
  // tells the pool, marks it in use and activates it. Does nothing when in use.
  virtual void GetItemFromPool(engine::GameObject* newParent = nullptr);
  // Gives it back: under the pool node, tells the pool, idle and inactive. Does
  // nothing when idle.
  virtual void ReturnItemToPool();

  // Tells the pool it is gone and destroys the copy's object.
  void DestroyItem();

  bool IsInUsed() const { return _isInUsed; }
  engine::GameObject* ItemPool() const { return _itemPool.get(); }

  // Forgets the pool (its notifications are dropped); used when the pool goes away.
  void DetachFromPool();

  // A destroyed copy leaves its pool's order of taken copies. Derived classes that
  // override this must call it.
  void onDestroy() override;

 protected:
  engine::Ref<engine::GameObject> _itemPool;
  PoolCallback _onGetFromPool;
  PoolCallback _onReturnToPool;
  bool _isInUsed = false;

 private:
  friend class SubObjectPool;
  // Where this copy sits in its key pool's list; kept by the pool.
  std::size_t poolIndex_ = 0;
};

}  // namespace petloom
