#pragma once
// A keyed object pool: per key of the enumeration T, a SubObjectPool of copies of
// the key's template, built from the pool-data asset. Copies rest under this
// component's object while idle.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/core/enum_names.h"
#include "game/core/pool_data.h"
#include "game/core/sub_object_pool.h"

namespace petloom {

template <NamedEnum T>
class BaseObjectPool : public engine::Component {
 public:
  using DataAsset = BaseObjectPoolDataSO<T>;

  std::shared_ptr<const DataAsset> poolDataSO;

  explicit BaseObjectPool(std::shared_ptr<const DataAsset> data = nullptr) : poolDataSO(std::move(data)) {}

  // Builds one key pool per entry of the asset, in the asset's order, each filled
  // with its initial copies. Rebuilding destroys the previous copies first.
  virtual void InitPool() {
    if (!_poolDictionary.empty()) DestroyPool();
    _poolDictionary.clear();
    byKey_.assign(EnumCount<T>(), nullptr);
    reported_.assign(EnumCount<T>() + 1, false);
    if (!poolDataSO) {
      engine::Log::warnf("{}: no pool data asset for the {} pool; it stays empty", gameObject().name(),
                         EnumNames<T>::typeName);
      return;
    }
    _poolDictionary.reserve(poolDataSO->GetPoolData().size());
    for (const auto& [key, data] : poolDataSO->GetPoolData()) {
      if (!EnumInRange(key)) continue;
      auto sub = std::make_unique<SubObjectPool>(gameObject(), data, poolDataSO->source, EnumToString(key));
      sub->InitSubPool();
      byKey_[static_cast<std::size_t>(key)] = sub.get();
      _poolDictionary.emplace_back(key, std::move(sub));
    }
  }

  // The first of the two steps of taking from a pool: finds a free copy of the key but does
  // not take it (the copy's own GetItemFromPool does; call it before asking again), or none.
  // A key without a pool is reported once and yields none.
  PoolItem* GetItemFromPool(T key) {
    SubObjectPool* sub = GetSubPool(key);
    if (!sub) {
      ReportMissingKey(key);
      return nullptr;
    }
    return sub->GetItem();
  }

  void CleanPool() {
    for (auto& [key, sub] : _poolDictionary) sub->CleanSubPool();
  }

  void DestroyPool() {
    for (auto& [key, sub] : _poolDictionary) sub->DestroySubPool();
  }

  SubObjectPool* GetSubPool(T key) const {
    const auto i = static_cast<long long>(key);
    if (i < 0 || i >= static_cast<long long>(byKey_.size())) return nullptr;
    return byKey_[static_cast<std::size_t>(i)];
  }
  bool IsInitialised() const { return !byKey_.empty(); }

 protected:
  // Key pools in the asset's order.
  std::vector<std::pair<T, std::unique_ptr<SubObjectPool>>> _poolDictionary;

 private:
  void ReportMissingKey(T key) {
    const std::size_t slot = EnumInRange(key) ? static_cast<std::size_t>(key) : EnumCount<T>();
    if (slot < reported_.size()) {
      if (reported_[slot]) return;
      reported_[slot] = true;
    }
    const std::string_view asset = poolDataSO ? std::string_view(poolDataSO->source) : std::string_view("pool data");
    if (EnumInRange(key))
      engine::Log::warnf("{}: field 'serializableDictionaryPoolData' has no entry for key '{}'; nothing is handed out",
                         asset, EnumToString(key));
    else
      engine::Log::warnf("{}: key {} is not a {}; nothing is handed out", asset, static_cast<long long>(key),
                         EnumNames<T>::typeName);
  }

  std::vector<SubObjectPool*> byKey_;  // indexed by key value
  std::vector<bool> reported_;         // missing keys already reported (last slot: out of range)
};

}  // namespace petloom
