#pragma once
// The battle scene's store of idle objects: monsters, skills, balls, hit sparks,
// damage numbers and selection cards wait here between uses instead of being made
// again. One collection per component type and one per text key.
//
// The store belongs to the battle scene (one per scene, cleared when the scene
// unloads), so a later battle never receives an object of an unloaded one. Entries
// whose object was destroyed meanwhile are skipped and dropped by Get.
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace petloom {

class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  template <class T>
  void Set(T& obj) {
    put(typed_[std::type_index(typeid(T))], obj);
  }
  void Set(std::string_view key, engine::Component& obj);

  // Removes and returns a stored live object of that type or key; none when there is none.
  template <class T>
  T* Get() {
    auto it = typed_.find(std::type_index(typeid(T)));
    return it == typed_.end() ? nullptr : dynamic_cast<T*>(take(it->second));
  }
  template <class T>
  T* Get(std::string_view key) {
    return dynamic_cast<T*>(takeKeyed(key));
  }

  void Clear();
  // Stored entries (live or not) of a key; for tests and benchmarks.
  std::size_t CountOf(std::string_view key) const;

 private:
  using Bucket = std::vector<engine::Ref<engine::Component>>;
  static void put(Bucket& bucket, engine::Component& obj);
  static engine::Component* take(Bucket& bucket);
  engine::Component* takeKeyed(std::string_view key);

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::type_index, Bucket> typed_;
  std::unordered_map<std::string, Bucket, KeyHash, std::equal_to<>> keyed_;
};

}  // namespace petloom
