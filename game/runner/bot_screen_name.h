#pragma once
// Where the bot is when a level will not end, in words its stuck report can carry:
//   TopSceneName(): the scene loaded last (the battle or the arena over the main
//     scene), or "none" when no scene is loaded.
//   TopPopupName(world): the object name of the popup that shows and was built last
//     (popups built later sit over earlier ones), or empty when none shows.
#include <string>

namespace engine {
class World;
}

namespace petloom {

std::string TopSceneName();
std::string TopPopupName(const engine::World& world);

}  // namespace petloom
