#pragma once
// Scene singletons: one class-level slot per concrete type T.
//
// Singleton<T>: the instance registered by its own creation step; on demand, the
// first T found in the loaded scenes, else a new object named after T carrying a
// new T. A second instance destroys its own object with a log line.
// MySingleton<T>: only its own creation step registers; the first one survives
// scene changes, later ones destroy their objects; Instance() never searches.
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace petloom {

namespace detail {
// The class name of a type without its namespaces ("SingletonSceneManager").
std::string ShortTypeName(const std::type_info& type);
void LogDuplicateSingleton(const std::string& registered, const std::string& self);
void LogSingletonNotPlaying();
}  // namespace detail

// Finds or creates its instance on demand (see above).
template <class T>
class Singleton : public engine::Component {
 public:
  // The registered instance; found or made on demand. Outside a running game: an
  // error line and none.
  static T* Instance() {
    if (!engine::Engine::current()) {
      detail::LogSingletonNotPlaying();
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (!_instance) {
      engine::World& world = engine::Engine::current()->world();
      if (T* found = world.template findFirst<T>()) {
        _instance = found;
      } else {
        auto& obj = world.create(detail::ShortTypeName(typeid(T)));
        obj.template addComponent<T>();  // its creation step registers it
      }
    }
    return _instance;
  }
  static bool HasInstance() { return _instance != nullptr; }

  void awake() override {
    if (_instance && _instance != this) {
      detail::LogDuplicateSingleton(_instance->gameObject().name(), gameObject().name());
      gameObject().world().destroy(gameObject());
      return;
    }
    _instance = static_cast<T*>(this);
    OnCreatedSingleton();
  }

  void onDestroy() override {
    if (_instance != this) return;
    _instance = nullptr;
    OnDestroySingleton();
  }

 protected:
  virtual void OnCreatedSingleton() {}
  virtual void OnDestroySingleton() {}

 private:
  static inline T* _instance = nullptr;
  static inline std::recursive_mutex _lock;
};

// Never finds or creates one: Instance() is null until a T is created, and the first
// survives scene changes.
template <class T>
class MySingleton : public engine::Component {
 public:
  static T* Instance() { return _instance; }

  void awake() override {
    if (!engine::Engine::current()) return;
    if (!_instance) {
      _instance = static_cast<T*>(this);
      gameObject().world().dontDestroyOnLoad(gameObject());
      _enabled = true;
      OnAwake();
    } else if (_instance != this) {
      gameObject().world().destroy(gameObject());
    }
  }

  // The slot never keeps a destroyed instance.
  void onDestroy() override {
    if (_instance != this) return;
    _instance = nullptr;
    _enabled = false;
  }

  bool IsEnabledSingleton() const { return _enabled; }

 protected:
  virtual void OnAwake() {}

 private:
  static inline T* _instance = nullptr;
  bool _enabled = false;
};

}  // namespace petloom
