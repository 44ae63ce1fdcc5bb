/*
 * Keeps loaded models in a flat vector searched by name, with one fallback model for names it does
 * not hold. Loading builds each file against the mesh library and hands it to add(), where a later
 * model of the same name takes over the earlier one's slot.
 */
#include "engine/render/model_library.h"

#include <algorithm>
#include <filesystem>

#include "engine/log/log.h"

#include "engine/render/mesh_library.h"

namespace engine {

ModelLibrary::ModelLibrary(const MeshLibrary& meshes) : meshes_(&meshes), fallback_(fallbackModel(meshes)) {}

int ModelLibrary::loadDirectory(const std::string& dir, std::vector<std::string>* messages) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  // The error_code overloads report a bad directory without throwing; files listed before the
  // error still load.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (ec) {
    const std::string msg = "models: cannot read directory '" + dir + "': " + ec.message();
    Log::warnf("{}", msg);
    if (messages) messages->push_back(msg);
  }
  // Directory order is unspecified, so sorting fixes the load order.
  std::sort(files.begin(), files.end());
  int ok = 0;
  for (const auto& f : files) {
    Model m = loadModelFile(f.string(), *meshes_, messages);
    // A fallback model is still added, just not counted.
    ok += m.fallback ? 0 : 1;
    add(std::move(m));
  }
  return ok;
}

void ModelLibrary::add(Model model) {
  for (auto& m : models_)
    if (m.name == model.name) {
      m = std::move(model);
      return;
    }
  // Growth may move the models, which invalidates pointers taken earlier from find() or get().
  models_.push_back(std::move(model));
}

const Model* ModelLibrary::find(std::string_view name) const {
  for (const auto& m : models_)
    if (m.name == name) return &m;
  return nullptr;
}

const Model& ModelLibrary::get(std::string_view name) const {
  if (const Model* m = find(name)) return *m;
  Log::warnf("models: unknown model '{}'; drawing the fallback", name);
  return fallback_;
}

}  // namespace engine
