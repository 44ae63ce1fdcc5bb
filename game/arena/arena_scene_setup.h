#pragma once
// The arena scene's objects: the floor and its surroundings, the lights' look, the
// render camera with a default view of the board (while the line-up is arranged) and
// a fight view (shaken by BattleCameraShaker), the confetti of a win, the sound router
// playing the theme, and the screen: the back button (while arranging), the win panel
// with its multiplier wheel and egg, the lose panel, and AutoArenaHUDController.
// The board (fighters, slots, palette, the start button) is built by buildBoard, given
// the place it needs; with none, the arena has no board and no fight starts.
#include <functional>

#include "engine/scene/world.h"

namespace engine {
class Camera;
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace petloom {

class AutoArenaHUDController;
class BattleCameraShaker;
class CompletePanel;

// What the board is given: the camera it picks with, the screen it adds its widgets
// to, the start press (the HUD's start), the bot flag and the two views.
struct ArenaBoardPlace {
  engine::Camera* mainCamera = nullptr;
  engine::GameObject* uiParent = nullptr;
  std::function<void()> onStartPressed;
  bool autoplay = false;
  engine::VirtualCamera* defaultCamera = nullptr;
  engine::VirtualCamera* fightCamera = nullptr;
};

struct ArenaSceneOptions {
  bool autoplay = false;
  // Builds the board under `parent`; empty: no board.
  std::function<void(engine::World&, engine::GameObject& parent, const ArenaBoardPlace&)> buildBoard;
};

struct ArenaScene {
  engine::GameObject* root = nullptr;
  AutoArenaHUDController* hud = nullptr;
  CompletePanel* winPanel = nullptr;
  engine::GameObject* losePanel = nullptr;
  engine::GameObject* backButton = nullptr;
  engine::GameObject* confetti = nullptr;
  engine::VirtualCamera* defaultCamera = nullptr;
  engine::VirtualCamera* fightCamera = nullptr;
  BattleCameraShaker* shaker = nullptr;
  bool hasBoard = false;
};

ArenaScene BuildArenaScene(engine::World& w, const ArenaSceneOptions& options);

}  // namespace petloom
