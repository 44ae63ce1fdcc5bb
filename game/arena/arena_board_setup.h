#pragma once
// Builds the arena board under a parent: the floor with its navigation area, six player
// slots (one per record of arena_slots.json, in order, three a row, 6.2 apart) in front
// and nine enemy slots behind, the holders of the fighters, the palette of cards with the start button on the
// given canvas, the drag controller and the first-visit hints, and the arena controller
// that runs it all. The scene supplies the cameras and the HUD's start action.
#include <functional>

#include "engine/scene/world.h"

namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine

namespace petloom {

class AutoArenaController;
class DragAndDropController;
class SelectAutoPetFightPaletteUI;
class SlotController;

struct ArenaBoardOptions {
  engine::Camera* mainCamera = nullptr;
  engine::GameObject* uiParent = nullptr;  // the canvas for the palette and start button
  std::function<void()> onStartPressed;    // the HUD's start action (raises the arena's Start)
  bool autoplay = false;
  engine::VirtualCamera* defaultCamera = nullptr;  // view of the board while arranging
  engine::VirtualCamera* fightCamera = nullptr;    // view during the fight
};

struct ArenaBoard {
  AutoArenaController* controller = nullptr;
  SlotController* slots = nullptr;
  SelectAutoPetFightPaletteUI* palette = nullptr;
  DragAndDropController* drag = nullptr;
};

inline constexpr int kArenaEnemySlots = 9;

ArenaBoard BuildArenaBoard(engine::World& w, engine::GameObject& parent, const ArenaBoardOptions& options);

}  // namespace petloom
