#include "game/scenes/register_scenes.h"

#include "engine/scene/scene_manager.h"
#include "game/core/splash_scene_loader.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/services_demo_scene.h"
#include "game/scenes/splash_scene.h"

namespace petloom {

void registerScenes() {
  engine::SceneManager::registerScene("SplashScene", buildSplashScene);
  engine::SceneManager::registerScene("GameplayScene", buildGameplayScene);
  engine::SceneManager::registerScene("ServicesDemo", buildServicesDemoScene);
}

std::string firstScene(const engine::Options& o) { return o.demo == "services" ? "ServicesDemo" : "SplashScene"; }

}  // namespace petloom
