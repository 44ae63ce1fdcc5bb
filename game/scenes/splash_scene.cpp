#include "game/scenes/splash_scene.h"

#include "game/core/splash_scene_loader.h"

namespace petloom {

void buildSplashScene(engine::World& world, const engine::Scene&) {
  auto& root = world.create("Splash");
  auto& loader = root.addComponent<SplashSceneLoader>();
  loader.sceneLoad = "GameplayScene";
  loader.loadTime = 1.5f;
}

}  // namespace petloom
