/*
 * Turns scene requests into queued operations that update() carries out on a later frame, or,
 * through loadScene, loads at once. Both ways of loading end in activate, which for a single load
 * first destroys what the old scenes own and then runs the registered builder inside a world
 * batch. Builders are shared by the whole process, while loaded scenes and pending operations
 * belong to one manager.
 */
#include "engine/scene/scene_manager.h"

#include <unordered_map>

#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/storage/pending_writes.h"
#include "engine/time/time.h"

namespace engine {

namespace {
// Created on the first call, so registering from a static initialiser does not depend on the order
// in which files are initialised.
std::unordered_map<std::string, SceneManager::Builder>& builders() {
  static std::unordered_map<std::string, SceneManager::Builder> b;
  return b;
}
SceneManager*& currentManager() {
  static SceneManager* m = nullptr;
  return m;
}
const char* modeName(LoadMode m) { return m == LoadMode::Single ? "single" : "additive"; }
// A null mode or a negative progress leaves that field out of the record.
void traceScene(std::string_view kind, const std::string& name, const char* mode, double progress) {
  if (!Trace::enabled()) return;
  nlohmann::ordered_json j;
  j["scene"] = name;
  if (mode) j["mode"] = mode;
  if (progress >= 0) j["progress"] = progress;
  Trace::write(kind, j);
}
}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {
  // Managers nest: the newest is current and its destructor hands back to previous_, so they must
  // be destroyed in reverse order.
  previous_ = currentManager();
  currentManager() = this;
}

SceneManager::~SceneManager() {
  if (currentManager() == this) currentManager() = previous_;
}

SceneManager* SceneManager::current() { return currentManager(); }

void SceneManager::registerScene(std::string name, Builder build) { builders()[std::move(name)] = std::move(build); }
bool SceneManager::hasScene(std::string_view name) { return builders().count(std::string(name)) > 0; }

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadMode mode) {
  if (!hasScene(name)) {
    Log::error("Scene \"" + std::string(name) + "\" is not registered");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->kind_ = AsyncOperation::Kind::Load;
  op->mode_ = mode;
  op->name_ = std::string(name);
  // update() passes over the operation while the frame number still equals this one, so it cannot
  // complete in the frame that asked for it.
  op->requestFrame_ = Time::frameCount();
  ops_.push_back(op);
  traceScene("scene.load", op->name_, modeName(mode), 0.0);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(std::string_view name) {
  if (!isLoaded(name)) {
    Log::error("Scene \"" + std::string(name) + "\" is not loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->kind_ = AsyncOperation::Kind::Unload;
  op->name_ = std::string(name);
  op->requestFrame_ = Time::frameCount();
  ops_.push_back(op);
  traceScene("scene.unload", op->name_, nullptr, 0.0);
  return op;
}

bool SceneManager::loadScene(std::string_view name, LoadMode mode) {
  if (!hasScene(name)) {
    Log::error("Scene \"" + std::string(name) + "\" is not registered");
    return false;
  }
  AsyncOperation op;
  op.mode_ = mode;
  op.name_ = std::string(name);
  traceScene("scene.load", op.name_, modeName(mode), 0.0);
  activate(op);
  return true;
}

bool SceneManager::isLoaded(std::string_view name) const {
  for (auto& s : loaded_)
    if (s.name == name) return true;
  return false;
}

const Scene* SceneManager::activeScene() const { return sceneById(activeScene_); }

const Scene* SceneManager::sceneById(int id) const {
  for (auto& s : loaded_)
    if (s.id == id) return &s;
  return nullptr;
}

void SceneManager::unloadNow(const std::string& name) {
  for (std::size_t i = 0; i < loaded_.size(); ++i) {
    // Names need not be unique among loaded scenes; one unload removes the first match only.
    if (loaded_[i].name != name) continue;
    std::vector<GameObject*> roots;
    world_.rootsOfScene(loaded_[i].id, roots);
    for (auto* r : roots) world_.destroy(*r);
    loaded_.erase(loaded_.begin() + static_cast<long>(i));
    return;
  }
}

void SceneManager::activate(AsyncOperation& op) {
  if (op.mode_ == LoadMode::Single) {
    pending_writes::flush();  // the old scene's saves reach the disk before it goes
    std::vector<GameObject*> roots;
    for (auto& s : loaded_) world_.rootsOfScene(s.id, roots);
    // Objects created outside any scene (id 0) go too; persistent ones stay.
    world_.rootsOfScene(0, roots);
    // This marks and queues the old objects; their destroy handlers and the freeing come with
    // World::flushDestroyed. They are still in memory while the new scene is built, but name
    // lookups pass them over.
    for (auto* r : roots) world_.destroy(*r);
    loaded_.clear();
  }
  Scene scene{nextId_++, op.name_};
  loaded_.push_back(scene);
  if (op.mode_ == LoadMode::Single) activeScene_ = scene.id;
  // A builder may itself load a scene. Restoring the outer id afterwards lets the roots it creates
  // next belong to the outer scene again.
  int previousBuild = world_.buildScene();
  world_.setBuildScene(scene.id);
  ++scenesBuilt_;
  world_.beginBatch();
  try {
    builders()[op.name_](world_, scene);
  } catch (const std::exception& e) {
    Log::error("Building scene \"" + op.name_ + "\" failed: " + e.what());
  }
  // Unless an outer batch is open, awake and onEnable run here, while the build scene is still
  // this one, so roots they create belong to it.
  world_.endBatch();
  world_.setBuildScene(previousBuild);
  op.progress_ = 1.0f;
  op.done_ = true;
  traceScene("scene.done", op.name_, modeName(op.mode_), 1.0);
}

void SceneManager::update() {
  const std::uint64_t frame = Time::frameCount();
  for (std::size_t i = 0; i < ops_.size(); ++i) {
    auto op = ops_[i];  // keep alive: activation may queue more operations
    if (op->done_ || op->requestFrame_ == frame) continue;
    if (op->kind_ == AsyncOperation::Kind::Unload) {
      unloadNow(op->name_);
      op->progress_ = 1.0f;
      op->done_ = true;
      traceScene("scene.unloaded", op->name_, nullptr, 1.0);
      continue;
    }
    // Progress goes 0, 0.9, 1. With activation allowed both steps fall in one call; when held, it
    // stays at 0.9 and the flag is looked at again on each update.
    if (op->progress_ < 0.9f) {
      op->progress_ = 0.9f;
      traceScene("scene.progress", op->name_, modeName(op->mode_), 0.9);
    }
    if (op->allowSceneActivation) activate(*op);
  }
  // Finished operations are removed only after the walk, so its indices stay right even when
  // activate appends requests.
  for (std::size_t i = 0; i < ops_.size();)
    if (ops_[i]->done_)
      ops_.erase(ops_.begin() + static_cast<long>(i));
    else
      ++i;
}

}  // namespace engine
