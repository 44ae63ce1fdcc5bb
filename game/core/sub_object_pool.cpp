#include "game/core/sub_object_pool.h"

#include <algorithm>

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
  handle_ = engine::HandleTable::acquire(this);
}

SubObjectPool::~SubObjectPool() {
  for (auto& ref : _poolItemList)
    if (auto* item = ref.get()) item->DetachFromPool();
  engine::HandleTable::release(handle_);
}

void SubObjectPool::InitSubPool() {
  const auto count = static_cast<std::size_t>(std::max(0, _poolData.poolAmmount));
  _poolItemList.reserve(count);
  _poolItemActiveOrder.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    if (!SpawnItem()) break;  // the template is missing; reported once
}

PoolItem* SubObjectPool::SpawnItem() {
  engine::GameObject* node = _poolTransform.get();
  if (!node) return nullptr;
  const std::string& name = _poolData.poolItem;
  if (name.empty() || !engine::World::hasTemplate(name)) {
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
  _poolItemList.emplace_back(item);
  // Room for every copy to be out at once, so taking one never allocates.
  _poolItemActiveOrder.reserve(_poolItemList.size());
  return item;
}

void SubObjectPool::OnItemTaken(PoolItem& item) { _poolItemActiveOrder.emplace_back(&item); }

void SubObjectPool::OnItemReturned(PoolItem& item) {
  // A copy being destroyed already reads none: it goes with the other dead entries.
  std::erase_if(_poolItemActiveOrder, [&item](const engine::Ref<PoolItem>& ref) {
    PoolItem* p = ref.get();
    return !p || p == &item;
  });
}

void SubObjectPool::DropDeadEntries() {
  std::erase_if(_poolItemList, isDead);
  std::erase_if(_poolItemActiveOrder, isDead);
}

PoolItem* SubObjectPool::GetItem() {
  DropDeadEntries();
  for (auto& ref : _poolItemList)
    if (!ref->IsInUsed()) return ref.get();
  switch (_poolData.poolMode) {
    case PoolMode::Expand:
      return SpawnItem();
    case PoolMode::Recycle: {
      if (_poolItemActiveOrder.empty()) return nullptr;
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
    if (!item->IsInUsed()) continue;
    KillTweensOf(item->gameObject());
    item->ReturnItemToPool();
  }
  const auto keep = static_cast<std::size_t>(std::max(0, _poolData.poolAmmount));
  while (_poolItemList.size() > keep) {
    engine::Ref<PoolItem> last = _poolItemList.back();
    _poolItemList.pop_back();
    if (PoolItem* item = last.get()) item->DestroyItem();
  }
  _poolItemActiveOrder.clear();
}

void SubObjectPool::DestroySubPool() {
  DropDeadEntries();
  for (auto& ref : _poolItemList) {
    PoolItem* item = ref.get();
    KillTweensOf(item->gameObject());
    item->DestroyItem();
  }
  _poolItemList.clear();
  _poolItemActiveOrder.clear();
}

std::size_t SubObjectPool::ItemCount() const {
  return static_cast<std::size_t>(std::count_if(_poolItemList.begin(), _poolItemList.end(),
                                                [](const auto& r) { return static_cast<bool>(r); }));
}

std::size_t SubObjectPool::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(_poolItemActiveOrder.begin(), _poolItemActiveOrder.end(),
                                                [](const auto& r) { return static_cast<bool>(r); }));
}

}  // namespace petloom
