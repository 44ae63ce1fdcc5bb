/*
 * Serves copies of one template by keeping three things in step: the list of copies, a bitmap over
 * its positions and the order of taken copies. InitSubPool fills the list; GetItem prunes dead
 * entries, scans the bitmap and then falls back on the pool mode. SpawnItem installs callbacks on
 * the copy, and these do the bookkeeping when it is taken or returned. The copy's poolIndex_ ties
 * it to its bit, so code that shifts the list must renumber before the bits are used again.
 */
#include "game/core/sub_object_pool.h"

#include <algorithm>
#include <bit>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"

namespace petloom {
namespace {

bool isDead(const engine::Ref<PoolItem>& ref) { return !ref; }

}  // namespace

SubObjectPool::SubObjectPool(engine::GameObject& poolTransform, PoolData poolData, std::string_view asset,
                             std::string_view key)
    : _poolTransform(poolTransform), _poolData(std::move(poolData)), asset_(asset), key_(key) {
  // Acquired before a copy can be spawned, because the callbacks capture this value.
  handle_ = engine::HandleTable::acquire(this);
  seenReleases_ = engine::HandleTable::releaseCount();
}

// Detaches the copies without destroying them; DestroySubPool is the call that does that. The
// handle goes last, so a callback raised while detaching still resolves to this pool.
SubObjectPool::~SubObjectPool() {
  for (auto& ref : _poolItemList)
    if (auto* item = ref.get()) item->DetachFromPool();
  engine::HandleTable::release(handle_);
}

void SubObjectPool::InitSubPool() {
  // A negative amount counts as 0; cast directly, -1 would become a huge unsigned count.
  const auto count = static_cast<std::size_t>(std::max(0, _poolData.poolAmmount));
  _poolItemList.reserve(count);
  _poolItemActiveOrder.reserve(count);
  // Rounds up to whole words: 64 copies need (64 + 63) / 64 = 1 word, 65 need 2.
  idleBits_.reserve((count + 63) / 64);
  for (std::size_t i = 0; i < count; ++i)
    if (!SpawnItem()) break;  // the template is missing; reported once
}

PoolItem* SubObjectPool::SpawnItem() {
  engine::GameObject* node = _poolTransform.get();
  if (!node) return nullptr;
  const std::string& name = _poolData.poolItem;
  if (name.empty() || !engine::World::hasTemplate(name)) {
    // One flag serves the three template problems, so whichever comes first silences the others
    // for this pool.
    if (!reportedTemplate_) {
      reportedTemplate_ = true;
      if (name.empty())
        engine::Log::warnf("{}: key '{}': field 'poolItem' names no template; no copy is made", asset_, key_);
      else
        engine::Log::warnf("{}: key '{}': field 'poolItem': template '{}' is not registered; no copy is made", asset_,
                           key_, name);
    }
    return nullptr;
  }
  engine::GameObject* clone = node->world().instantiate(name, node);
  if (!clone) return nullptr;
  auto* item = clone->getComponent<PoolItem>();
  if (!item) {
    if (!reportedTemplate_) {
      reportedTemplate_ = true;
      engine::Log::warnf("{}: key '{}': field 'poolItem': template '{}' has no pool item component; no copy is made",
                         asset_, key_, name);
    }
    // The clone already hangs under the pool's node, so it is removed before giving up; otherwise
    // it would stay there untracked.
    node->world().destroy(*clone);
    return nullptr;
  }
  const engine::HandleId self = handle_;
  item->InitItemToPool(
      node,
      [self](PoolItem& it) {
        if (auto* pool = static_cast<SubObjectPool*>(engine::HandleTable::resolve(self))) pool->OnItemTaken(it);
      },
      [self](PoolItem& it) {
        if (auto* pool = static_cast<SubObjectPool*>(engine::HandleTable::resolve(self))) pool->OnItemReturned(it);
      });
  // Set before the append, so the current size is the position the copy is about to get.
  item->poolIndex_ = _poolItemList.size();
  _poolItemList.emplace_back(item);
  // MarkIdle does no bounds check, so the word must exist first. The 65th copy finds 1 * 64 < 65
  // and adds a second word.
  if (idleBits_.size() * 64 < _poolItemList.size()) idleBits_.push_back(0);
  MarkIdle(item->poolIndex_, true);
  // Room for every copy to be out at once, so taking one never allocates.
  _poolItemActiveOrder.reserve(_poolItemList.size());
  return item;
}

// Checks identity as well as range, because a copy trimmed from the list keeps its old poolIndex_,
// which may later belong to another copy.
bool SubObjectPool::Holds(const PoolItem& item) const {
  return item.poolIndex_ < _poolItemList.size() && _poolItemList[item.poolIndex_].get() == &item;
}

void SubObjectPool::MarkIdle(std::size_t index, bool idle) {
  // Index 70 is bit 6 of word 1. The 64-bit one matters: shifting a plain int that far would be
  // undefined.
  const std::uint64_t bit = std::uint64_t{1} << (index % 64);
  if (idle)
    idleBits_[index / 64] |= bit;
  else
    idleBits_[index / 64] &= ~bit;
}

void SubObjectPool::OnItemTaken(PoolItem& item) {
  // Appended at the back, which keeps the copy out longest at the front for Recycle.
  _poolItemActiveOrder.emplace_back(&item);
  if (Holds(item)) MarkIdle(item.poolIndex_, false);
}

void SubObjectPool::OnItemReturned(PoolItem& item) {
  if (!engine::Ref<PoolItem>(&item)) {
    // A copy being destroyed already reads none: it goes with the other dead entries.
    std::erase_if(_poolItemActiveOrder, isDead);
    // The list entry of a dying copy is left alone here; DropDeadEntries removes it later.
    return;
  }
  // A live copy is listed once at most (taking it twice does nothing).
  const auto it = std::find(_poolItemActiveOrder.begin(), _poolItemActiveOrder.end(), &item);
  if (it != _poolItemActiveOrder.end()) _poolItemActiveOrder.erase(it);
  if (Holds(item)) MarkIdle(item.poolIndex_, true);
}

// Recomputes indices and bits from current positions. If entry 1 of four goes, the copy at 2 moves
// to 1, and its old bit would describe its neighbour.
void SubObjectPool::RebuildIdleBits() {
  idleBits_.assign((_poolItemList.size() + 63) / 64, 0);
  for (std::size_t i = 0; i < _poolItemList.size(); ++i) {
    PoolItem* item = _poolItemList[i].get();
    if (!item) continue;  // died just now: dropped on the next request
    item->poolIndex_ = i;
    if (!item->IsInUsed()) MarkIdle(i, true);
  }
}

void SubObjectPool::DropDeadEntries() {
  const std::uint64_t releases = engine::HandleTable::releaseCount();
  if (releases == seenReleases_) return;  // no handle went, so no entry died
  seenReleases_ = releases;
  const std::size_t before = _poolItemList.size();
  std::erase_if(_poolItemList, isDead);
  std::erase_if(_poolItemActiveOrder, isDead);
  // The release count covers other handles too, so it may move with no copy lost. An unchanged
  // size means positions held and the bits still fit.
  if (_poolItemList.size() != before) RebuildIdleBits();
}

PoolItem* SubObjectPool::GetItem() {
  DropDeadEntries();
  // The lowest set bit whose copy is really idle is the first idle copy in creation
  // order; bits of copies that went out without telling the pool are cleared on the way.
  for (std::size_t w = 0; w < idleBits_.size(); ++w) {
    while (std::uint64_t bits = idleBits_[w]) {
      const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      PoolItem* item = i < _poolItemList.size() ? _poolItemList[i].get() : nullptr;
      // The bit stays set until the copy is taken, so two requests with no take in between return
      // the same copy.
      if (item && !item->IsInUsed()) return item;
      // Clears the lowest set bit: 0110 & 0101 leaves 0100, and the scan goes on with the next
      // candidate.
      idleBits_[w] = bits & (bits - 1);
    }
  }
  switch (_poolData.poolMode) {
    case PoolMode::Expand:
      return SpawnItem();
    case PoolMode::Recycle: {
      // Recycle does not spawn, so a pool of 0 copies ends here with none.
      if (_poolItemActiveOrder.empty()) return nullptr;
      // Read out before the return, whose callback may erase this front entry.
      PoolItem* oldest = _poolItemActiveOrder.front().get();
      oldest->ReturnItemToPool();
      // A copy that was out without the pool's bookkeeping (or detached) still
      // leaves the order, so the loop cannot stick on it.
      if (!_poolItemActiveOrder.empty() && _poolItemActiveOrder.front() == oldest)
        _poolItemActiveOrder.erase(_poolItemActiveOrder.begin());
      return oldest;
    }
    case PoolMode::Permanent:
    default:
      return nullptr;
  }
}

// Walks the whole subtree, since a tween may target a child instead of the copy's root.
void SubObjectPool::KillTweensOf(engine::GameObject& object) {
  auto* tweens = engine::TweenManager::current();
  if (!tweens) return;
  tweens->killTarget(&object);
  for (auto* child : object.children()) KillTweensOf(*child);
}

void SubObjectPool::CleanSubPool() {
  DropDeadEntries();
  // Copies still out belong to the old level: stop them and bring them home.
  for (auto& ref : _poolItemList) {
    PoolItem* item = ref.get();
    if (!item || !item->IsInUsed()) continue;
    KillTweensOf(item->gameObject());
    item->ReturnItemToPool();
  }
  const auto keep = static_cast<std::size_t>(std::max(0, _poolData.poolAmmount));
  // Trims from the back, so the earliest copies keep their indices. A pool of 8 that grew to 12
  // loses its 4 newest.
  while (_poolItemList.size() > keep) {
    engine::Ref<PoolItem> last = _poolItemList.back();
    // Popped before the destroy step, so a return callback raised by it finds the index past the
    // end and touches no bit.
    _poolItemList.pop_back();
    if (PoolItem* item = last.get()) item->DestroyItem();
  }
  _poolItemActiveOrder.clear();
  RebuildIdleBits();
}

// The callbacks change the taken order and the bits but not the list, so looping over it while
// destroying holds. The pool stays usable: under Expand, a later GetItem spawns again.
void SubObjectPool::DestroySubPool() {
  DropDeadEntries();
  for (auto& ref : _poolItemList) {
    PoolItem* item = ref.get();
    if (!item) continue;
    KillTweensOf(item->gameObject());
    item->DestroyItem();
  }
  _poolItemList.clear();
  _poolItemActiveOrder.clear();
  idleBits_.clear();
}

// Skips dead entries, which stay stored until the next DropDeadEntries, so the list's size may be
// larger.
std::size_t SubObjectPool::ItemCount() const {
  return static_cast<std::size_t>(std::count_if(_poolItemList.begin(), _poolItemList.end(),
                                                [](const auto& r) { return static_cast<bool>(r); }));
}

std::size_t SubObjectPool::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(_poolItemActiveOrder.begin(), _poolItemActiveOrder.end(),
                                                [](const auto& r) { return static_cast<bool>(r); }));
}

}  // namespace petloom
