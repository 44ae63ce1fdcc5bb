#pragma once
// One key's pool: every copy of the key's template in creation order, and the copies
// that are out in the order they were taken (oldest first).
//
// Idle copies are found through a bit per entry (set while the copy may be idle), so
// handing one out costs a scan of words, not of copies, and still yields the first
// idle copy in creation order. Dead entries (copies destroyed from outside) are
// dropped, and the bits rebuilt, on the first request after any handle went; a
// destroyed copy also leaves the order of taken copies once its destroy step runs,
// so a dead copy is never handed out. Cleaning first stops the tweens of the copies
// that are out and gives them back, so nothing of the old level survives a restart.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"
#include "game/core/pool_data.h"
#include "game/core/pool_item.h"

namespace engine {
class GameObject;
}

namespace petloom {

class SubObjectPool {
 public:
  // `asset` and `key` name the pool-data entry in messages.
  SubObjectPool(engine::GameObject& poolTransform, PoolData poolData, std::string_view asset, std::string_view key);
  ~SubObjectPool();
  SubObjectPool(const SubObjectPool&) = delete;
  SubObjectPool& operator=(const SubObjectPool&) = delete;

  // Creates the poolAmmount initial copies.
  void InitSubPool();
  // The first idle copy in creation order; when none is idle: Expand makes one,
  // Recycle gives back the copy out longest and returns it, Permanent returns none.
  // The copy is not taken yet: the caller takes it with its GetItemFromPool.
  PoolItem* GetItem();
  // Restart: gives back what is out (their tweens killed), trims the list to
  // poolAmmount copies and empties the order of taken copies.
  void CleanSubPool();
  // Destroys every copy.
  void DestroySubPool();

  const PoolData& Data() const { return _poolData; }
  // Live copies, and live copies that are out.
  std::size_t ItemCount() const;
  std::size_t ActiveCount() const;
  // Entries as stored (tests): dead ones read none.
  const std::vector<engine::Ref<PoolItem>>& Items() const { return _poolItemList; }
  const std::vector<engine::Ref<PoolItem>>& ActiveOrder() const { return _poolItemActiveOrder; }

 private:
  PoolItem* SpawnItem();
  void OnItemTaken(PoolItem& item);
  void OnItemReturned(PoolItem& item);
  // Removes dead entries when a handle went since the last look, renumbering the
  // copies and rebuilding the idle bits.
  void DropDeadEntries();
  void RebuildIdleBits();
  void MarkIdle(std::size_t index, bool idle);
  bool Holds(const PoolItem& item) const;
  static void KillTweensOf(engine::GameObject& object);

  engine::Ref<engine::GameObject> _poolTransform;
  PoolData _poolData;
  std::vector<engine::Ref<PoolItem>> _poolItemList;
  std::vector<engine::Ref<PoolItem>> _poolItemActiveOrder;
  // Bit i of word i / 64: entry i may be idle. Every live idle copy has its bit set;
  // a set bit of a copy that is out or dead is cleared when the scan meets it.
  std::vector<std::uint64_t> idleBits_;
  std::uint64_t seenReleases_ = 0;  // HandleTable::releaseCount() when entries were last checked
  std::string asset_;
  std::string key_;
  // The copies' notifications reach this pool through a handle, so a copy that
  // outlives its pool finds nothing instead of a dangling pointer.
  engine::HandleId handle_{};
  bool reportedTemplate_ = false;
};

}  // namespace petloom
