#pragma once
// The preference store: signed 32-bit integers and texts by key. Every write is
// kept at once (the SQLite backend commits each one). Reading a key with the
// other type logs a warning naming the key and yields the default.
// Every write is traced as kind "pref" with its key and value.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
 public:
  // What a backend holds for one key.
  using Value = std::variant<int, std::string>;

  virtual ~Prefs() = default;

  int getInt(std::string_view key, int def);
  void setInt(std::string_view key, int value);
  std::string getString(std::string_view key, std::string_view def);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key);

 protected:
  // Backend access. load returns nullopt for a key never written; store replaces.
  virtual std::optional<Value> load(std::string_view key) = 0;
  virtual void store(std::string_view key, const Value& value) = 0;
};

// The store game code uses. Defaults to a process-lifetime memory store;
// setPrefs(nullptr) goes back to it. The caller keeps ownership of what it sets.
Prefs& prefs();
void setPrefs(Prefs* store);

}  // namespace engine
