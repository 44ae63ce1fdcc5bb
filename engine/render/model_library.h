#pragma once
// All models of a directory, keyed by file name without ".json". Loaded once at start.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/model.h"

namespace engine {

class ModelLibrary {
 public:
  explicit ModelLibrary(const MeshLibrary& meshes);

  // Loads every *.json file in dir; returns how many loaded without falling back.
  int loadDirectory(const std::string& dir, std::vector<std::string>* messages = nullptr);
  void add(Model model);

  const Model* find(std::string_view name) const;  // nullptr when unknown
  // The named model, or the fallback (logging the unknown name).
  const Model& get(std::string_view name) const;
  const std::vector<Model>& all() const { return models_; }

 private:
  const MeshLibrary* meshes_;
  std::vector<Model> models_;
  Model fallback_;
};

}  // namespace engine
