#pragma once
// Particle effect definitions by name, read from <dir>/<name>.json the first time
// a name is asked for and kept. An unknown or broken file gives the default effect
// (reported once).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/effect_def.h"

namespace engine {

class EffectLibrary {
 public:
  explicit EffectLibrary(std::string dir = defaultDirectory());
  static std::string defaultDirectory();  // <assetsDir()>/fx

  void setDirectory(std::string dir) { dir_ = std::move(dir); }
  const std::string& directory() const { return dir_; }

  // The named effect, loading it on first use.
  EffectDefPtr get(std::string_view name);
  void add(EffectDef def);
  bool contains(std::string_view name) const { return cache_.find(name) != cache_.end(); }
  // Loads every *.json of the directory; returns how many loaded without problems.
  int loadAll(std::vector<std::string>* messages = nullptr);

 private:
  EffectDefPtr load(std::string_view name, std::vector<std::string>* messages);
  std::string dir_;
  std::map<std::string, EffectDefPtr, std::less<>> cache_;
};

}  // namespace engine
