/*
 * Looks up the topmost scene and popup at the moment of the call and keeps nothing between calls.
 */
#include "game/runner/bot_screen_name.h"

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "game/meta/base_popup.h"

namespace petloom {

std::string TopSceneName() {
  const engine::SceneManager* scenes = engine::SceneManager::current();
  // The empty check also protects back(), which is undefined on an empty list.
  if (!scenes || scenes->loadedScenes().empty()) return "none";
  return scenes->loadedScenes().back().name;
}

std::string TopPopupName(const engine::World& world) {
  std::vector<BasePopup*> popups;
  world.findAll(popups);
  for (auto it = popups.rbegin(); it != popups.rend(); ++it)
    if (*it && (*it)->IsShown()) return (*it)->gameObject().name();
  return {};
}

}  // namespace petloom
