#pragma once
// Weak handles to objects and components. Every object and component takes a slot
// in a process-wide table; destroying it bumps the slot's generation, so a handle
// to it reads as none from then on.
#include <cstdint>
#include <vector>

namespace engine {

struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live slot
  bool operator==(const HandleId&) const = default;
};

class HandleTable {
 public:
  static HandleId acquire(void* ptr);
  static void release(HandleId id);  // the id and all copies read as none afterwards
  // Inline: every Ref read comes through here.
  static void* resolve(HandleId id) {
    if (id.index == 0 || id.index >= size_) return nullptr;
    const Slot& slot = base_[id.index];
    return slot.generation == id.generation ? slot.ptr : nullptr;
  }
  // Grows by one each time a live handle is released. A cache of handles that saw
  // the same count last time knows none of them can have gone since.
  static std::uint64_t releaseCount() { return releases_; }

 private:
  struct Slot {
    void* ptr = nullptr;
    std::uint32_t generation = 1;
  };
  static std::vector<Slot>& slots();
  static std::vector<std::uint32_t>& freeList();
  static inline std::uint64_t releases_ = 0;
  // The table as resolve reads it, refreshed whenever it grows (zero until the first
  // acquire, so a read before any handle exists finds nothing).
  static inline const Slot* base_ = nullptr;
  static inline std::size_t size_ = 0;
};

// Ref<T>: a handle to a GameObject or a Component that reads as none once destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  Ref(T& p) { reset(&p); }
  void reset(T* p = nullptr) {
    id_ = p ? p->handleId() : HandleId{};
    ptr_ = p;
  }
  T* get() const { return id_.generation && HandleTable::resolve(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  HandleId id_{};
  T* ptr_ = nullptr;
};

}  // namespace engine
