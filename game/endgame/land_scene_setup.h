#pragma once
// Builds the endgame land of the main scene: five islands in a row and the safari
// land, from primitives (floors, fences that stop the cart, bridges, trees, the
// finish pad and arch, shop stands with their areas, the safari portals, empty nest
// places), the land's cameras and confetti, and its screen controls (stick, map,
// complete button, complete panel with the wheel, the shops' popups), all wired to
// one EndgameController. The runner gets its free walk and a solid collider here.
#include <array>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/world.h"
#include "game/endgame/complete_panel.h"
#include "game/endgame/land_pets_settings.h"
#include "game/endgame/land_settings.h"
#include "game/meta/lucky_wheel_settings.h"
#include "game/meta/lucky_wheel_station_setup.h"

namespace engine {
class Joystick;
class VirtualCamera;
}  // namespace engine

namespace petloom {

class BaseInteraction;
class BuyItemPopup;
class EndgameController;
class EndgameHUDController;
class EndgameLand;
class EndgamePlayerMovement;
class EndgameSafariLand;
class ExchangeFoodPopup;
class FinishLevelInteraction;
class FoodX2Popup;
class EndgameMobsController;
class LandAutoplay;
class PetFollowNestController;
class PetFollowUnacquire;
class PetunlockPopup;
class PetNestController;
class PlayerController;
class ShopBuyItem;
class ShopExchangeItem;
class ShopSpeed;
class Shopx2Fruit;
class SpeedX3Popup;
class TeleBackSafariPortal;
class TeleToSafariPortal;
class TeleportSafariPopup;

struct LandSetupOptions {
  LandSettings settings;  // the authored values (assets/scenes/EndgameLand.json)
  LuckyWheelSettings luckyWheel;  // the wheel station's pieces (assets/scenes/LuckyWheel.json)
  int hudSortingOrder = 30;
  bool autoplay = false;  // add the bot's part on the land
  // The follower nest's place and the roaming pets; null: the shipped ones
  // (assets/scenes/LandPets.json).
  const LandPetsSettings* pets = nullptr;
  // Loads the pets' progress from their files first; false when the caller already
  // did (the main scene loads it before the runner, whose follower reads it).
  bool loadPets = true;
};

struct LandSetup {
  EndgameController* controller = nullptr;
  EndgameHUDController* hud = nullptr;
  EndgamePlayerMovement* movement = nullptr;
  engine::Joystick* stick = nullptr;
  std::array<EndgameLand*, 5> lands{};
  EndgameSafariLand* safari = nullptr;
  TeleToSafariPortal* safariPortal = nullptr;  // none when the land file places no portal
  TeleBackSafariPortal* backPortal = nullptr;
  TeleportSafariPopup* teleportPopup = nullptr;
  FinishLevelInteraction* finish = nullptr;
  ShopBuyItem* buyShop = nullptr;
  ShopExchangeItem* exchangeShop = nullptr;
  ShopSpeed* speedShop = nullptr;
  Shopx2Fruit* doublingShop = nullptr;
  std::array<BaseInteraction*, 5> exchangeAreas{};  // meat, fish, pig, attack, health
  BaseInteraction* doublingArea = nullptr;
  BuyItemPopup* buyPopup = nullptr;
  ExchangeFoodPopup* exchangePopup = nullptr;
  SpeedX3Popup* speedPopup = nullptr;
  FoodX2Popup* doublingPopup = nullptr;
  LuckyWheelStation wheel;  // the lucky wheel's station on island 1
  std::vector<BaseInteraction*> areas;  // every shop area, in build order
  std::vector<PetNestController*> nests;  // every nest, island by island
  LandAutoplay* bot = nullptr;
  PetFollowNestController* followNest = nullptr;  // on island 1
  std::array<EndgameMobsController*, 5> mobs{};   // the roaming pets of islands 1..5
  EndgameMobsController* safariMobs = nullptr;
  std::vector<PetFollowUnacquire*> roamingPets;   // every one, island by island, then the safari's
  PetunlockPopup* petUnlockPopup = nullptr;
  engine::GameObject* root = nullptr;   // the land's root, placed after the track
  engine::GameObject* hudRoot = nullptr;
};

// Land-local layout: the islands' centres on the land's forward axis.
engine::vec3 IslandCentre(int island);  // 1..5
inline constexpr float kIslandSize = 26.0f;
inline constexpr float kBridgeLength = 8.0f;
inline constexpr float kBridgeWidth = 6.0f;

LandSetup BuildEndgameLand(engine::World& world, engine::GameObject* parent, PlayerController& runner,
                           const LandSetupOptions& options = {});

}  // namespace petloom
