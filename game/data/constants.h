/*
 * Gathers scene names, tuning numbers and two upgrade bonus tables in one namespace, with no
 * functions or changing state. Being inline, each value has a single definition however many
 * sources include the header.
 */
#pragma once
// Fixed numbers shared across the game.
#include <array>
#include <string_view>

#include "engine/math/types.h"

namespace petloom::Constants {

inline constexpr std::string_view SPLASH_SCENE_NAME = "SplashScene";
// SplashSceneLoader::sceneLoad spells out the same name as its default, so a rename has to touch
// both.
inline constexpr std::string_view MAIN_GAME_SCENE_NAME = "GameplayScene";
inline constexpr std::string_view FIGHT_GAME_SCENE_NAME = "Fight-Scene";

// Both directions have length 1, so multiplying one by a distance gives a step of exactly that
// length.
inline const engine::vec3 PLAYER_DEFAULT_MOVE_DIRECTION_Z{0.0f, 0.0f, 1.0f};
inline const engine::vec3 PLAYER_DEFAULT_MOVE_DIRECTION_Y{0.0f, 1.0f, 0.0f};

inline constexpr float MODULE_LENGTH = 45.0f;
inline constexpr float STATIC_OBJECT_PART_1_PATH_VALUE = 0.5f;
inline constexpr float STATIC_OBJECT_PART_2_PATH_VALUE = 0.75f;
inline constexpr float STATIC_JUMPPAD_PATH_VALUE = 0.95f;
inline constexpr float PLAYER_SPAWN_LOCATION = 0.75f;

// Folders of the level-authoring tool; the game does not read them.
inline constexpr std::string_view MODULES_SAVE_PATH = "assets/modules";
inline constexpr std::string_view MODULES_LOAD_PATH = "";
inline constexpr std::string_view LEVELS_SAVE_PATH = "assets/levels";
inline constexpr std::string_view LEVELS_LOAD_PATH = "";
inline constexpr int MIN_MODULE_TO_SAVE = 3;

// The three keys match the EnumNames<CartItemType> spellings of the kinds IsFood accepts; the two
// piece kinds have no key here.
inline constexpr std::string_view MEAT_KEY = "Meat";
inline constexpr std::string_view FISH_KEY = "Fish";
inline constexpr std::string_view PIG_KEY = "Pig";

inline constexpr float CART_LAYER_OFFSET_Y = 1.0f;
inline constexpr int DAMAGE_OFFSET = 8;
inline constexpr int HEALTH_OFFSET = 20;
inline constexpr float CHARGE_PERCENT_UP_PER_CLICK = 0.3f;
inline constexpr float TIME_CHARGE_POWER = 3.0f;
inline constexpr float TIME_PER_REDUCE_POWER = 0.2f;
inline constexpr float CHARGE_PERCENT_REDUCE_PER_TIME = 0.075f;
inline constexpr float ARENA_ENDGAME_DELAY_PANEL = 2.0f;
inline constexpr float MAIN_ENDGAME_DELAY_PANEL = 1.0f;
inline constexpr float SLOT_OFFSET_SNAP_X = 3.0f;
inline constexpr float SLOT_OFFSET_SNAP_Z = 3.0f;
inline constexpr float AUTO_MONSTER_UI_SCALE = 0.035f;
inline constexpr float OFFSET_UPDATE_AI_LOCATION = 0.5f;
inline constexpr int ITEM_REMOVED_FROM_OBSTACLES = 3;
inline constexpr float ISLAND_UNLOCK_TIME = 5.0f;

// Bonus by number of upgrades done (0..10); entry 0 is no bonus.
inline constexpr std::array<int, 11> HEALTH_STATS = {0, 6, 8, 11, 15, 21, 29, 41, 57, 80, 112};
// Valid indices are 0 to 10; CheckCatalogueRules reports a pet with more than 10 steps. From entry
// 1 on the value is the index plus 1, so 3 upgrades give 4, while entry 0 breaks the pattern.
inline constexpr std::array<int, 11> ATTACK_STATS = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

}  // namespace petloom::Constants
