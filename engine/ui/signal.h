#pragma once
// A list of listeners: add (returns an id), remove by id, clear, replace all.
// Invoking is re-entrant: listeners may add or remove listeners (or clear the list)
// while it runs; listeners added during an invocation first run on the next one.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  int add(Fn fn) {
    if (!fn) return 0;
    const int id = nextId_++;
    slots_.push_back(std::make_unique<Slot>(Slot{id, std::move(fn), true}));
    return id;
  }
  bool remove(int id) {
    for (auto& s : slots_)
      if (s->live && s->id == id) {
        s->live = false;
        dirty_ = true;
        compact();
        return true;
      }
    return false;
  }
  void clear() {
    for (auto& s : slots_) s->live = false;
    dirty_ = true;
    compact();
  }
  // Clears the list, then adds fn.
  int replaceAll(Fn fn) {
    clear();
    return add(std::move(fn));
  }
  void invoke(Args... args) {
    ++depth_;
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Slot* s = slots_[i].get();  // slots are heap records: stable while the vector grows
      if (s->live) s->fn(args...);
    }
    --depth_;
    compact();
  }
  std::size_t size() const {
    std::size_t n = 0;
    for (auto& s : slots_) n += s->live ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Slot {
    int id;
    Fn fn;
    bool live;
  };
  void compact() {
    if (depth_ > 0 || !dirty_) return;
    std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return !s->live; });
    dirty_ = false;
  }
  std::vector<std::unique_ptr<Slot>> slots_;
  int nextId_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
