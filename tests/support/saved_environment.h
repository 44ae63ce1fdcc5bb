#pragma once
// Remembers some environment variables and puts them back as they were (set or
// unset) when it goes, so a test may point HOME and friends anywhere.
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SavedEnvironment {
 public:
  void save(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void restore() {
    for (const auto& [name, v] : saved_) {
      if (v)
        setenv(name.c_str(), v->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    saved_.clear();
  }
  ~SavedEnvironment() { restore(); }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
