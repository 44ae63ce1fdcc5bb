#pragma once
// Drags one fighter at a time from a card or a slot over the horizontal plane through
// this controller's position, under the pointer (mouse or first touch). A drag that is
// under way when the fight starts or the controller is disabled is cancelled: the
// fighter goes back where it came from (its card, or the slot it was lifted off), and
// the drag flag clears, so the next drag works.
//
// Presses on the board reach the slot under the pointer: each frame without a drag,
// a press on the plane within a slot's reach (its snap distance) starts that slot's drag.
#include "engine/math/types.h"
#include "engine/physics/ray.h"
#include "engine/scene/component.h"
#include "game/core/game_events.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace petloom {

class PlayerAutoPetFightController;
class PlayerAutoPetFightSlot;
class PlayerSelectAutoMonsterUI;
class SlotController;
class Tut5Controller;

class DragAndDropController : public engine::Component {
 public:
  struct Parts {
    Tut5Controller* tut5Controller = nullptr;
    SlotController* slotController = nullptr;
    engine::GameObject* dragHolder = nullptr;
    engine::Camera* mainCamera = nullptr;  // none: the main camera
    bool readPointer = true;                // false: presses come only from calls (tests)
  };
  void Bind(const Parts& parts) { parts_ = parts; }

  AudioAutoArenaEvent soundStartDrag = AudioAutoArenaEvent::Click;
  AudioAutoArenaEvent soundSopDrag = AudioAutoArenaEvent::Click;

  void UpdateMouseOnGrid();
  void OnStartUIDragMonster(PlayerAutoPetFightController& f, PlayerSelectAutoMonsterUI* card);
  void UpdateUIDragMonster(PlayerAutoPetFightController& f);
  void OnStopUIDragMonster(PlayerAutoPetFightController& f);
  void OnStartSlotDragMonster(PlayerAutoPetFightController& f, PlayerAutoPetFightSlot* slot);
  void UpdateSlotDragMonster(PlayerAutoPetFightController& f) { UpdateUIDragMonster(f); }
  void OnStopSlotDragMonster(PlayerAutoPetFightController& f);
  // Ends a drag without a drop; the fighter goes back where it came from.
  void CancelDrag();

  engine::vec3 SmoothMousePosition() const { return _smoothMousePos; }
  bool IsDraging() const { return _isDraging; }
  engine::GameObject* DragHolder() const { return parts_.dragHolder; }
  // Tests and the bot: put the pointer's plane point directly.
  void SetPointerPlanePoint(engine::vec3 p) { _smoothMousePos = p; overridePointer_ = true; }

  void start() override;
  void update() override;
  void onDisable() override;

 private:
  Parts parts_;
  engine::Plane _planeCast{};
  engine::vec3 _smoothMousePos{0.0f};
  bool _isDraging = false;
  bool overridePointer_ = false;
  PlayerAutoPetFightController* dragged_ = nullptr;
  PlayerSelectAutoMonsterUI* fromCard_ = nullptr;
  PlayerAutoPetFightSlot* fromSlot_ = nullptr;
};

}  // namespace petloom
