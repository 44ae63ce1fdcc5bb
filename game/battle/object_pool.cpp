/*
 * Stores idle components under string keys and gives the latest one back first. The pool does not
 * own them, so an entry may die while it waits.
 */
#include "game/battle/object_pool.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace petloom {

void ObjectPool::put(Bucket& bucket, engine::Component& obj) {
  // The same object twice would later be handed out twice.
  for (const auto& r : bucket)
    if (r.get() == &obj) return;
  if (bucket.capacity() == 0) bucket.reserve(8);
  bucket.emplace_back(&obj);
}

engine::Component* ObjectPool::take(Bucket& bucket) {
  while (!bucket.empty()) {
    // Dead entries met on the way are dropped for good, and the search goes on to older ones.
    engine::Component* c = bucket.back().get();
    bucket.pop_back();
    if (c && !c->destroyed() && !c->gameObject().destroyed()) return c;
  }
  return nullptr;
}

void ObjectPool::Set(std::string_view key, engine::Component& obj) {
  // Looking up first builds the key string only for a new key.
  auto it = keyed_.find(key);
  if (it == keyed_.end()) it = keyed_.emplace(std::string(key), Bucket{}).first;
  put(it->second, obj);
}

engine::Component* ObjectPool::takeKeyed(std::string_view key) {
  auto it = keyed_.find(key);
  return it == keyed_.end() ? nullptr : take(it->second);
}

void ObjectPool::Clear() {
  typed_.clear();
  keyed_.clear();
}

std::size_t ObjectPool::CountOf(std::string_view key) const {
  auto it = keyed_.find(key);
  // Counts stored entries, including ones destroyed since they were put in.
  return it == keyed_.end() ? 0 : it->second.size();
}

}  // namespace petloom
