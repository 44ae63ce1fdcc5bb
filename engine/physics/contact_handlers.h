#pragma once
// The enter or leave handlers of one volume. Handlers may add or remove handlers
// (of this or any volume) while they run: additions take part from the next
// contact, removals at once.
#include <functional>
#include <vector>

namespace engine {

class Volume;
using ContactHandler = std::function<void(Volume& self, Volume& other)>;

class ContactHandlers {
 public:
  int add(ContactHandler fn);
  void remove(int id);
  void clear();
  bool empty() const { return entries_.empty() && pending_.empty(); }

  // Calls each handler while `stillValid()` holds (a handler may disable a side).
  template <class Valid>
  void call(Volume& self, Volume& other, Valid stillValid) {
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!stillValid()) break;
      if (!entries_[i].removed) entries_[i].fn(self, other);
    }
    if (--depth_ == 0) settle();
  }

 private:
  struct Entry {
    int id;
    ContactHandler fn;
    bool removed = false;
  };
  void settle();
  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  int depth_ = 0;
  int nextId_ = 1;
  bool dirty_ = false;
};

}  // namespace engine
