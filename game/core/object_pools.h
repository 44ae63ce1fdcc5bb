#pragma once
// The main scene's pools. The four singleton pools fill themselves when created and
// register one class-level instance; the interface-effect pool fills at its start
// step and has no class-level instance: whoever shows its effects holds a reference to
// it (nothing in the game does yet).
#include <memory>
#include <string>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/base_object_pool.h"
#include "game/core/pool_data.h"

namespace petloom {

namespace detail {
void LogDuplicatePool(const std::string& registered, const std::string& self);
void LogNotPlaying();
void LogNoPoolOnScene();
}  // namespace detail

// Self: the concrete pool; SO: its pool-data asset class. With no asset given, the
// shipped one (<assets>/pools/<SO>.json) is used.
template <class Self, class SO>
class SingletonObjectPool : public BaseObjectPool<typename SO::Key> {
  using Base = BaseObjectPool<typename SO::Key>;

 public:
  explicit SingletonObjectPool(std::shared_ptr<const SO> data = nullptr) : Base(std::move(data)) {}
  ~SingletonObjectPool() override {
    if (_instance == this) _instance = nullptr;
  }

  // The registered pool; else the first one found in the loaded scenes; else none
  // (with a message). Outside a running game: an error and none.
  static Self* Instance() {
    if (!engine::Engine::current()) {
      detail::LogNotPlaying();
      return nullptr;
    }
    if (_instance) return _instance;
    if (auto* world = engine::World::current()) _instance = world->template findFirst<Self>();
    if (!_instance) detail::LogNoPoolOnScene();
    return _instance;
  }
  static bool HasInstance() { return _instance != nullptr; }

  // Creation step: a second pool destroys itself; the first registers and fills.
  void awake() override {
    if (_instance && _instance != this) {
      detail::LogDuplicatePool(_instance->gameObject().name(), this->gameObject().name());
      this->gameObject().world().destroy(this->gameObject());
      return;
    }
    _instance = static_cast<Self*>(this);
    if (!this->poolDataSO) this->poolDataSO = SharedPoolDataAsset<SO>();
    this->InitPool();
  }

  void onDestroy() override {
    if (_instance != this) return;
    _instance = nullptr;
    this->DestroyPool();
  }

 private:
  static inline Self* _instance = nullptr;
};

class SingletonDynamicObjectPool : public SingletonObjectPool<SingletonDynamicObjectPool, DynamicObjectPoolSO> {
 public:
  using SingletonObjectPool::SingletonObjectPool;
};

class SingletonEffectPool : public SingletonObjectPool<SingletonEffectPool, EffectPoolSO> {
 public:
  using SingletonObjectPool::SingletonObjectPool;
};

class SingletonMonsterOnRoadPool : public SingletonObjectPool<SingletonMonsterOnRoadPool, MonsterOnRoadPoolSO> {
 public:
  using SingletonObjectPool::SingletonObjectPool;
};

class SingletonMonsterProjectilePool
    : public SingletonObjectPool<SingletonMonsterProjectilePool, MonsterProjectilePoolSO> {
 public:
  using SingletonObjectPool::SingletonObjectPool;
};

// Fills at its start step, empties when destroyed; no class-level instance.
class UIEffectPool : public BaseObjectPool<UIEffectType> {
 public:
  explicit UIEffectPool(std::shared_ptr<const UIEffectPoolSO> data = nullptr) : BaseObjectPool(std::move(data)) {}

  void start() override {
    if (!poolDataSO) poolDataSO = SharedPoolDataAsset<UIEffectPoolSO>();
    InitPool();
  }
  void onDestroy() override { DestroyPool(); }
};

}  // namespace petloom
