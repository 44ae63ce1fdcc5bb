/*
 * Ties scene names to their builder functions and picks the name the process starts with.
 * Registration only stores a wrapper; the graphics settings and the builder run later, when the
 * engine builds that scene. The names returned by firstScene have to match the ones given to add()
 * letter for letter.
 */
#include "game/scenes/register_scenes.h"

#include "engine/scene/scene_manager.h"
#include "game/core/graphics_settings.h"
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

namespace {
// Every scene starts with the player's graphics settings in force (the store is open by then).
void add(std::string name, engine::SceneManager::Builder build) {
  // The wrapper owns the moved builder, so it stays valid after add() returns. The settings are
  // applied on each build, before the builder creates anything.
  engine::SceneManager::registerScene(std::move(name), [build = std::move(build)](engine::World& w, const engine::Scene& s) {
    ApplyGraphicsSettings();
    build(w, s);
  });
}
}  // namespace

void registerScenes() {
  add("SplashScene", buildSplashScene);
  add("GameplayScene", buildGameplayScene);
  add(std::string(Constants::FIGHT_GAME_SCENE_NAME), buildFightScene);
  add(std::string(kArenaSceneName), buildArenaScene);
  add("ServicesDemo", buildServicesDemoScene);
  add("PetGallery", buildPetGalleryScene);
  add("SkinsDemo", buildSkinsDemoScene);
  add("SkinScreenDemo", buildSkinScreenDemoScene);
  add("SkinItemsDemo", buildSkinItemsDemoScene);
  add("IconsDemo", buildIconsDemoScene);
  add("ArenaDemo", buildArenaDemoScene);
  add("ArenaWinDemo", buildArenaWinDemoScene);
  add("ArenaLoseDemo", buildArenaLoseDemoScene);
  add("NoInternetDemo", buildNoInternetDemoScene);
}

// The demo value is compared exactly: "skin-items" gives "SkinItemsDemo", while an empty or
// unknown value falls through to the splash scene. A new demo needs a line here as well as an
// add() above.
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
