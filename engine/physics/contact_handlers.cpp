/*
 * Keeps a list of callbacks that may be changed while it is being called. During a call, removals
 * are only marked and additions parked in a second list; settle applies both once the outermost
 * call has ended.
 */
#include "engine/physics/contact_handlers.h"

#include <algorithm>

namespace engine {

int ContactHandlers::add(ContactHandler fn) {
  int id = nextId_++;
  // An empty function still uses up an id, and removing that id later finds nothing.
  if (!fn) return id;
  // While handlers run, entries_ must not reallocate under the running one.
  (depth_ > 0 ? pending_ : entries_).push_back({id, std::move(fn)});
  return id;
}

void ContactHandlers::remove(int id) {
  for (auto* list : {&entries_, &pending_})
    for (auto& e : *list)
      if (e.id == id) {
        e.removed = true;
        dirty_ = true;
      }
  if (depth_ == 0) settle();
}

void ContactHandlers::clear() {
  for (auto* list : {&entries_, &pending_})
    for (auto& e : *list) e.removed = true;
  dirty_ = true;
  if (depth_ == 0) settle();
}

// Runs only at depth 0. Erasing comes first, so a handler added and removed within one call never
// reaches entries_.
void ContactHandlers::settle() {
  if (dirty_) {
    auto gone = [](const Entry& e) { return e.removed; };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), gone), pending_.end());
    dirty_ = false;
  }
  if (!pending_.empty()) {
    for (auto& e : pending_) entries_.push_back(std::move(e));
    pending_.clear();
  }
}

}  // namespace engine
