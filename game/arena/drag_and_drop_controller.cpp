/*
 * Keeps the pointer's point on the board plane and moves the dragged fighter to it. A card or slot
 * opens a drag with its OnStart call, then refreshes the point and moves the fighter in its
 * updates, and closes with its OnStop call, which hands the fighter to the targetSlot chosen by
 * the last move. The origin of the drag is remembered so that CancelDrag can undo it. The
 * controller's own update only looks for presses that start a slot drag.
 */
#include "game/arena/drag_and_drop_controller.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "game/arena/auto_pet_fight_controller.h"
#include "game/arena/player_auto_pet_fight_slot.h"
#include "game/arena/player_select_auto_monster_ui.h"
#include "game/arena/slot_controller.h"
#include "game/arena/tut5_controller.h"
#include "game/core/advanced_observer.h"

namespace petloom {

// The plane is fixed here, so moving this object later does not move the drag surface.
void DragAndDropController::start() {
  _planeCast = engine::Plane::fromPointNormal(transform().position(), engine::vec3(0, 1, 0));
  if (parts_.tut5Controller) parts_.tut5Controller->Init();
}

// Without a camera or a plane hit the last point stays, so a dragged fighter waits there instead
// of jumping.
void DragAndDropController::UpdateMouseOnGrid() {
  if (overridePointer_) return;
  engine::Camera* cam = parts_.mainCamera ? parts_.mainCamera : engine::Camera::main();
  if (!cam) return;
  const engine::Ray ray = cam->screenPointToRay(engine::Input::mousePosition());
  float t = 0.0f;
  if (_planeCast.raycast(ray, t)) _smoothMousePos = ray.point(t);
}

void DragAndDropController::OnStartUIDragMonster(PlayerAutoPetFightController& f, PlayerSelectAutoMonsterUI* card) {
  _isDraging = true;
  dragged_ = &f;
  fromCard_ = card;
  fromSlot_ = nullptr;
  AdvancedObserver::TriggerEvent(soundStartDrag);
  if (parts_.tut5Controller) parts_.tut5Controller->CompleteSequence1();
}

void DragAndDropController::UpdateUIDragMonster(PlayerAutoPetFightController& f) {
  if (parts_.slotController) parts_.slotController->UpdateTargetDragSlot(f.transform().position());
  f.transform().setPosition(_smoothMousePos);
  f.targetSlot = parts_.slotController ? parts_.slotController->CurrentTargetDragSlot() : nullptr;
}

void DragAndDropController::OnStopUIDragMonster(PlayerAutoPetFightController& f) {
  AdvancedObserver::TriggerEvent(soundSopDrag);
  if (parts_.slotController) parts_.slotController->ResetAllCurrentSlot();
  _isDraging = false;
  dragged_ = nullptr;
  fromCard_ = nullptr;
  // A refused or missing target needs no handling here: the card's OnPointerUp sees that the
  // fighter is not on the grid and takes it back.
  if (PlayerAutoPetFightSlot* target = f.targetSlot) {
    if (target->SetMonsterToSlot(f) && parts_.tut5Controller) parts_.tut5Controller->CompleteSequence2();
  }
}

void DragAndDropController::OnStartSlotDragMonster(PlayerAutoPetFightController& f, PlayerAutoPetFightSlot* slot) {
  _isDraging = true;
  dragged_ = &f;
  fromSlot_ = slot;
  fromCard_ = nullptr;
  AdvancedObserver::TriggerEvent(soundStartDrag);
}

void DragAndDropController::OnStopSlotDragMonster(PlayerAutoPetFightController& f) {
  AdvancedObserver::TriggerEvent(soundSopDrag);
  if (parts_.slotController) parts_.slotController->ResetAllCurrentSlot();
  _isDraging = false;
  dragged_ = nullptr;
  fromSlot_ = nullptr;
  // A drop on no slot, or on a locked one, takes the fighter off the board: its old slot is
  // emptied first, then it returns to its card.
  if (PlayerAutoPetFightSlot* target = f.targetSlot; target && target->SetMonsterToSlot(f)) return;
  if (PlayerAutoPetFightSlot* own = f.currentRootSlot) own->RemoveMonsterFromSlot();
  f.ReturnToUI();
}

void DragAndDropController::CancelDrag() {
  if (!_isDraging) return;
  _isDraging = false;
  if (parts_.slotController) parts_.slotController->ResetAllCurrentSlot();
  PlayerAutoPetFightController* f = dragged_;
  if (fromCard_) {
    PlayerSelectAutoMonsterUI* card = fromCard_;
    card->CancelDrag();
    if (f) f->targetSlot = nullptr;
    card->MoveMonsterBackToUI();
  } else if (fromSlot_) {
    // The slot keeps its fighter pointer during the drag, so only the position has to be restored.
    fromSlot_->CancelDrag();
    if (f) {
      f->targetSlot = nullptr;
      f->transform().setPosition(fromSlot_->transform().position());
    }
  }
  dragged_ = nullptr;
  fromCard_ = nullptr;
  fromSlot_ = nullptr;
}

void DragAndDropController::onDisable() { CancelDrag(); }

void DragAndDropController::update() {
  if (!parts_.readPointer || _isDraging || !parts_.slotController) return;
  if (!engine::Input::mouseDownThisFrame()) return;
  // A real press takes over from a point set with SetPointerPlanePoint.
  overridePointer_ = false;
  UpdateMouseOnGrid();
  for (PlayerAutoPetFightSlot* s : parts_.slotController->PlayerSlots()) {
    const engine::vec3 p = s->transform().position();
    // The reach is a square: a slot at x 3 takes points from about x 1.8 to 4.2, and likewise in
    // z. The first match in the list ends the search.
    if (s->slotStatus == SlotStatus::ContainMonster && std::fabs(p.x - _smoothMousePos.x) <= 1.2f &&
        std::fabs(p.z - _smoothMousePos.z) <= 1.2f) {
      s->OnPointerDown();
      return;
    }
  }
}

}  // namespace petloom
