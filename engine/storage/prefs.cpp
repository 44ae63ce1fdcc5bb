#include "engine/storage/prefs.h"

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
  Log::warnf("prefs: key '{}' holds text, not an integer; using the default {}", key, def);
  return def;
}

void Prefs::setInt(std::string_view key, int value) {
  store(key, Value(value));
  tracePref(key, value);
}

std::string Prefs::getString(std::string_view key, std::string_view def) {
  auto v = load(key);
  if (!v) return std::string(def);
  if (auto* s = std::get_if<std::string>(&*v)) return std::move(*s);
  Log::warnf("prefs: key '{}' holds an integer, not text; using the default \"{}\"", key, def);
  return std::string(def);
}

void Prefs::setString(std::string_view key, std::string_view value) {
  store(key, Value(std::string(value)));
  tracePref(key, value);
}

bool Prefs::hasKey(std::string_view key) { return load(key).has_value(); }

Prefs& prefs() {
  Prefs* p = current();
  return p ? *p : fallbackStore();
}

void setPrefs(Prefs* store) { current() = store; }

}  // namespace engine
