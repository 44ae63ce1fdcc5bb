#pragma once
// A memory store for tests that remembers which keys were written durably, in order.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/prefs.h"

namespace test_support {

class DurableRecordingPrefs : public engine::Prefs {
 public:
  std::vector<std::string> durableKeys;

 protected:
  std::optional<Value> load(std::string_view key) override {
    auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<Value>(it->second);
  }
  void store(std::string_view key, const Value& value) override { values_.insert_or_assign(std::string(key), value); }
  bool storeDurable(std::string_view key, const Value& value) override {
    durableKeys.emplace_back(key);
    store(key, value);
    return true;
  }
  // Keys written together are recorded in their order too.
  bool storeTogetherDurable(std::span<const Write> writes) override {
    for (const Write& w : writes) storeDurable(w.key, ValueOf(w));
    return true;
  }

 private:
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace test_support
