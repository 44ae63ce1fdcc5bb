#pragma once
// Scenes are builders registered by name. Loading replaces the loaded scenes (persistent
// objects survive) or adds on top; it completes at least one frame after it is asked
// for, with progress polled every frame (also at time scale 0). With activation held,
// progress stops at 0.9 until allowed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

enum class LoadMode { Single, Additive };

struct Scene {
  int id = 0;
  std::string name;
};

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  enum class Kind { Load, Unload } kind_ = Kind::Load;
  LoadMode mode_ = LoadMode::Single;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
  std::uint64_t requestFrame_ = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(World&, const Scene&)>;

  explicit SceneManager(World& world);
  ~SceneManager();
  static SceneManager* current();

  static void registerScene(std::string name, Builder build);
  static bool hasScene(std::string_view name);
  // How many scenes every manager of the process has built so far (a load that ran its
  // builder, immediate or asynchronous): a frame in which this grows is one that loaded.
  static std::uint64_t scenesBuilt() { return scenesBuilt_; }

  // Unknown names log a message and return none.
  std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncOperation> unloadSceneAsync(std::string_view name);
  // Immediate load (used by tests and the first scene).
  bool loadScene(std::string_view name, LoadMode mode = LoadMode::Single);

  bool isLoaded(std::string_view name) const;
  const Scene* activeScene() const;
  const std::vector<Scene>& loadedScenes() const { return loaded_; }
  const Scene* sceneById(int id) const;

  // Loop phase: advances pending operations.
  void update();

 private:
  void activate(AsyncOperation& op);
  void unloadNow(const std::string& name);

  World& world_;
  std::vector<Scene> loaded_;
  std::vector<std::shared_ptr<AsyncOperation>> ops_;
  int nextId_ = 1;
  int activeScene_ = 0;
  SceneManager* previous_ = nullptr;
  static inline std::uint64_t scenesBuilt_ = 0;
};

}  // namespace engine
