#include "game/scenes/register_scenes.h"

#include "engine/scene/scene_manager.h"

namespace petloom {
void registerScenes() {
  engine::SceneManager::registerScene("SplashScene", [](engine::World& w, const engine::Scene&) { w.create("Splash"); });
  engine::SceneManager::registerScene("GameplayScene",
                                      [](engine::World& w, const engine::Scene&) { w.create("Gameplay"); });
}
std::string firstScene(const engine::Options&) { return "SplashScene"; }
}  // namespace petloom
