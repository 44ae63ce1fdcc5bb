/*
 * Hands out table slots and takes them back for reuse. A freed slot changes generation first, so
 * index 5 with generation 1 returns as 5 with generation 2 and old ids no longer match.
 */
#include "engine/scene/handle.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::slots() {
  static std::vector<Slot> s = [] {
    std::vector<Slot> v;
    v.reserve(8192);
    v.push_back(Slot{});  // index 0 is never handed out
    return v;
  }();
  return s;
}

std::vector<std::uint32_t>& HandleTable::freeList() {
  static std::vector<std::uint32_t> f = [] {
    std::vector<std::uint32_t> v;
    v.reserve(8192);
    return v;
  }();
  return f;
}

HandleId HandleTable::acquire(void* ptr) {
  auto& s = slots();
  auto& f = freeList();
  std::uint32_t index;
  if (!f.empty()) {
    index = f.back();
    f.pop_back();
  } else {
    index = static_cast<std::uint32_t>(s.size());
    s.push_back(Slot{});
    // Growing may move the storage, and resolve reads through this raw pointer.
    base_ = s.data();
    size_ = s.size();
  }
  s[index].ptr = ptr;
  return HandleId{index, s[index].generation};
}

void HandleTable::release(HandleId id) {
  auto& s = slots();
  // markDestroyed and the destructor both release the same id; the second call must not free the
  // slot again.
  if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
  s[id.index].ptr = nullptr;
  if (++s[id.index].generation == 0) s[id.index].generation = 1;
  freeList().push_back(id.index);
  ++releases_;
}


}  // namespace engine
