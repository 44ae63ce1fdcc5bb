#include "game/scenes/register_scenes.h"

#include "engine/scene/scene_manager.h"
#include "game/core/splash_scene_loader.h"
#include "game/arena/arena_scene_entry.h"
#include "game/data/constants.h"
#include "game/scenes/arena_demo_scene.h"
#include "game/scenes/arena_scene.h"
#include "game/scenes/fight_scene.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/no_internet_demo_scene.h"
#include "game/scenes/pet_gallery_scene.h"
#include "game/scenes/services_demo_scene.h"
#include "game/scenes/skins_demo_scene.h"
#include "game/scenes/splash_scene.h"

namespace petloom {

void registerScenes() {
  engine::SceneManager::registerScene("SplashScene", buildSplashScene);
  engine::SceneManager::registerScene("GameplayScene", buildGameplayScene);
  engine::SceneManager::registerScene(std::string(Constants::FIGHT_GAME_SCENE_NAME), buildFightScene);
  engine::SceneManager::registerScene(std::string(kArenaSceneName), buildArenaScene);
  engine::SceneManager::registerScene("ServicesDemo", buildServicesDemoScene);
  engine::SceneManager::registerScene("PetGallery", buildPetGalleryScene);
  engine::SceneManager::registerScene("SkinsDemo", buildSkinsDemoScene);
  engine::SceneManager::registerScene("SkinScreenDemo", buildSkinScreenDemoScene);
  engine::SceneManager::registerScene("SkinItemsDemo", buildSkinItemsDemoScene);
  engine::SceneManager::registerScene("IconsDemo", buildIconsDemoScene);
  engine::SceneManager::registerScene("ArenaDemo", buildArenaDemoScene);
  engine::SceneManager::registerScene("ArenaWinDemo", buildArenaWinDemoScene);
  engine::SceneManager::registerScene("ArenaLoseDemo", buildArenaLoseDemoScene);
  engine::SceneManager::registerScene("NoInternetDemo", buildNoInternetDemoScene);
}

std::string firstScene(const engine::Options& o) {
  if (o.demo == "services") return "ServicesDemo";
  if (o.demo == "pets") return "PetGallery";
  if (o.demo == "skins") return "SkinsDemo";
  if (o.demo == "skin-screen") return "SkinScreenDemo";
  if (o.demo == "skin-items") return "SkinItemsDemo";
  if (o.demo == "icons") return "IconsDemo";
  if (o.demo == "arena") return "ArenaDemo";
  if (o.demo == "arena-win") return "ArenaWinDemo";
  if (o.demo == "arena-lose") return "ArenaLoseDemo";
  if (o.demo == "no-internet") return "NoInternetDemo";
  return "SplashScene";
}

}  // namespace petloom
