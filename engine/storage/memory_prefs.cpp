/*
 * Keeps preferences in an ordered map whose transparent comparison finds a string_view key
 * directly; store builds a key string only for a new key.
 */
#include "engine/storage/memory_prefs.h"

namespace engine {

std::optional<Prefs::Value> MemoryPrefs::load(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryPrefs::store(std::string_view key, const Value& value) {
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = value;
  else
    values_.emplace(std::string(key), value);
}

std::unique_ptr<Prefs> makeMemoryPrefs() { return std::make_unique<MemoryPrefs>(); }

}  // namespace engine
