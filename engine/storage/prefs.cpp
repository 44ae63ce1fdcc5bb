#include "engine/storage/prefs.h"

#include <array>
#include <vector>

#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/storage/memory_prefs.h"

namespace engine {
namespace {

Prefs*& current() {
  static Prefs* store = nullptr;
  return store;
}

Prefs& fallbackStore() {
  static MemoryPrefs store;
  return store;
}

template <class V>
void tracePref(std::string_view key, const V& value) {
  if (!Trace::enabled()) return;
  nlohmann::ordered_json fields;
  fields["key"] = key;
  fields["value"] = value;
  Trace::write("pref", fields);
}

}  // namespace

int Prefs::getInt(std::string_view key, int def) {
  auto v = load(key);
  if (!v) return def;
  if (const int* i = std::get_if<int>(&*v)) return *i;
  if (reportOnce(key, std::hash<std::string>{}(std::get<std::string>(*v))))
    Log::warnf("prefs: key '{}' holds text, not an integer; using the default {}", key, def);
  return def;
}

// Each write is traced before it is stored, so whatever a killed process left stored
// is in its trace: only the last traced write (or set written together) may not have
// reached the store.
void Prefs::setInt(std::string_view key, int value) {
  forgetReport(key);
  tracePref(key, value);
  store(key, Value(value));
}

bool Prefs::setIntDurable(std::string_view key, int value) {
  forgetReport(key);
  tracePref(key, value);
  return storeDurable(key, Value(value));
}

bool Prefs::setIntsDurable(std::span<const IntWrite> writes) {
  // Durable writes are rare and each waits for the disk: a small list costs no heap.
  constexpr std::size_t kOnStack = 16;
  std::array<Write, kOnStack> onStack;
  std::vector<Write> onHeap;
  std::span<Write> all;
  if (writes.size() <= kOnStack) {
    all = std::span<Write>(onStack.data(), writes.size());
  } else {
    onHeap.resize(writes.size());
    all = onHeap;
  }
  for (std::size_t i = 0; i < writes.size(); ++i) all[i] = Write{writes[i].key, writes[i].value};
  return setDurable(all);
}

bool Prefs::setDurable(std::span<const Write> writes) {
  for (const Write& w : writes) forgetReport(w.key);
  for (const Write& w : writes) std::visit([&](const auto& v) { tracePref(w.key, v); }, w.value);
  return storeTogetherDurable(writes);
}

Prefs::Value Prefs::ValueOf(const Write& w) {
  if (const int* i = std::get_if<int>(&w.value)) return Value(*i);
  return Value(std::string(std::get<std::string_view>(w.value)));
}

std::string Prefs::getString(std::string_view key, std::string_view def) {
  auto v = load(key);
  if (!v) return std::string(def);
  if (auto* s = std::get_if<std::string>(&*v)) return std::move(*s);
  if (reportOnce(key, static_cast<std::uint64_t>(std::get<int>(*v))))
    Log::warnf("prefs: key '{}' holds an integer, not text; using the default \"{}\"", key, def);
  return std::string(def);
}

void Prefs::setString(std::string_view key, std::string_view value) {
  forgetReport(key);
  tracePref(key, value);
  store(key, Value(std::string(value)));
}

bool Prefs::hasKey(std::string_view key) { return load(key).has_value(); }

bool Prefs::reportOnce(std::string_view key, std::uint64_t stored) {
  if (auto it = reported_.find(key); it != reported_.end()) {
    if (it->second == stored) return false;
    it->second = stored;
    return true;
  }
  reported_.emplace(std::string(key), stored);
  return true;
}

void Prefs::forgetReport(std::string_view key) {
  // Writes are frequent and reports rare: nothing to do in the usual case.
  if (reported_.empty()) return;
  if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
}

Prefs& prefs() {
  Prefs* p = current();
  return p ? *p : fallbackStore();
}

void setPrefs(Prefs* store) { current() = store; }

}  // namespace engine
