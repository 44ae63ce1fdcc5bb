#pragma once
// A preference store that lives in memory only (tests, headless tools).
#include <map>
#include <memory>

#include "engine/storage/prefs.h"

namespace engine {

class MemoryPrefs final : public Prefs {
 public:
  // Puts a raw value in place without tracing (tests: seed a wrong type).
  void seed(std::string_view key, Value value) { values_.insert_or_assign(std::string(key), std::move(value)); }
  size_t size() const { return values_.size(); }

 protected:
  std::optional<Value> load(std::string_view key) override;
  void store(std::string_view key, const Value& value) override;

 private:
  std::map<std::string, Value, std::less<>> values_;
};

std::unique_ptr<Prefs> makeMemoryPrefs();

}  // namespace engine
