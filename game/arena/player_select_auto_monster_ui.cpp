/*
 * Shows one fighter in a card through a render target and lets it be dragged onto the board. Init
 * attaches the fighter and puts it in card or board form, and MoveMonsterOutOfUI and
 * MoveMonsterBackToUI switch between the two. A press starts the drag, update carries it, and the
 * release offers the fighter to a slot and takes it back if it did not end up on one. To save
 * drawing, the preview camera stays enabled only for some frames after a request or while a
 * fighter in the card is out of its idle pose.
 */
#include "game/arena/player_select_auto_monster_ui.h"

#include "engine/camera/camera.h"
#include "engine/math/euler.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "game/arena/auto_monster_animation_controller.h"
#include "game/arena/auto_pet_fight_controller.h"
#include "game/arena/drag_and_drop_controller.h"
#include "game/arena/select_auto_pet_fight_palette_ui.h"
#include "game/meta/info_panel.h"

namespace petloom {

void PlayerSelectAutoMonsterUI::Bind(const Parts& parts) {
  parts_ = parts;
  camera_.reset(parts.monsterCamra);
}

void PlayerSelectAutoMonsterUI::Init(int i, std::shared_ptr<const AutoPetFightSO> so, DragAndDropController* drag,
                                     SelectAutoPetFightPaletteUI* palette, PlayerAutoPetFightController* fighter) {
  if (parts_.infoPanel && fighter) parts_.infoPanel->Init(fighter->maxHealth, fighter->currentDamage);
  index = i;
  dragAndDropController = drag;
  paletteController = palette;
  autoMonsterSO = std::move(so);
  // The previous fighter goes to the pool only when it is replaced and not standing on a slot,
  // where it is still in use.
  if (PlayerAutoPetFightController* old = currentPlayerAutoMonsterController; old && old != fighter && !old->IsOnGrid())
    old->ReturnToPool();
  currentPlayerAutoMonsterController = fighter;
  if (!fighter) return;
  // A fighter on the board keeps its card index and death action.
  if (!fighter->IsOnGrid()) {
    fighter->SetRootUIIndex(i);
    fighter->ClearDeathAction();
  }
  if (fighter->IsOnGrid())
    MoveMonsterOutOfUI();
  else
    MoveMonsterBackToUI();
  fighter->gameObject().setActive(true);
  // The render target is set up once for each card; later Init calls reuse it.
  if (!previewMade_) {
    previewMade_ = true;
    if (engine::RenderWorld* rw = engine::RenderWorld::current()) {
      _currentRenderTexture = rw->createRenderTarget(kPreviewSide, kPreviewSide);
      if (parts_.monsterCamra) parts_.monsterCamra->setTarget(_currentRenderTexture, rw->renderTargetSize(_currentRenderTexture));
      if (parts_.monsterImage) parts_.monsterImage->renderTarget = _currentRenderTexture;
    }
  }
  RequestPreview();
}

void PlayerSelectAutoMonsterUI::RequestPreview() {
  previewFrames_ = PREVIEW_DRAW_FRAMES;
  if (engine::Camera* cam = camera_.get(); cam && !cam->Component::enabled()) cam->setEnabled(true);
}

// Asks for active as well as enabled, because MoveMonsterOutOfUI switches off the camera's object
// without touching its enabled flag.
bool PlayerSelectAutoMonsterUI::PreviewDrawing() const {
  const engine::Camera* cam = camera_.get();
  return cam && cam->isActiveAndEnabled();
}

void PlayerSelectAutoMonsterUI::KeepPreview() {
  engine::Camera* cam = camera_.get();
  if (!cam) return;
  // The count drops before it is tested: from 3, two updates keep the camera on and the third
  // turns it off, unless a pose other than idle holds it.
  if (previewFrames_ > 0) --previewFrames_;
  bool moving = false;
  if (PlayerAutoPetFightController* f = currentPlayerAutoMonsterController; f && !f->IsOnGrid())
    if (AutoMonsterAnimationController* anim = f->FighterParts().animController)
      moving = anim->CurrentPose() != AutoMonsterAnimationController::Pose::Idle;
  const bool draw = previewFrames_ > 0 || moving;
  if (cam->Component::enabled() != draw) cam->setEnabled(draw);
}

void PlayerSelectAutoMonsterUI::onDestroy() {
  if (_currentRenderTexture.valid()) {
    if (engine::RenderWorld* rw = engine::RenderWorld::current()) rw->releaseRenderTarget(_currentRenderTexture);
    // The camera must not go on drawing into a released target; the lookup may give null if the
    // camera went first.
    if (engine::Camera* cam = camera_.get()) cam->setTarget({}, {0, 0});
    _currentRenderTexture = {};
  }
}

void PlayerSelectAutoMonsterUI::ResetSelectUI() {
  _isDraging = false;
  // A fighter on the board is only let go here; its slot's Init resets it and returns it to the
  // pool.
  if (PlayerAutoPetFightController* f = currentPlayerAutoMonsterController; f && !f->IsOnGrid()) {
    f->ResetMonster();
    f->ReturnToPool();
  }
  currentPlayerAutoMonsterController = nullptr;
}

void PlayerSelectAutoMonsterUI::MoveMonsterBackToUI() {
  PlayerAutoPetFightController* f = currentPlayerAutoMonsterController;
  if (!f) return;
  f->SetModelUI();
  if (parts_.monsterCamra) parts_.monsterCamra->gameObject().setActive(true);
  if (parts_.monsterImage) parts_.monsterImage->gameObject().setActive(true);
  if (parts_.threeDHolder) f->gameObject().setParent(parts_.threeDHolder, false);
  if (autoMonsterSO) {
    // These values are relative to the holder, so they are set after the new parent.
    f->transform().setLocalPosition(autoMonsterSO->UIPosition);
    f->transform().setLocalEulerAngles(autoMonsterSO->UIRotation);
    f->transform().setLocalScale(autoMonsterSO->UIScale);
  }
  f->ShowHealthBar(false);
  if (parts_.infoPanel) parts_.infoPanel->Show(true);
  RequestPreview();
}

void PlayerSelectAutoMonsterUI::MoveMonsterOutOfUI() {
  PlayerAutoPetFightController* f = currentPlayerAutoMonsterController;
  if (!f) return;
  f->SetModel3D();
  if (parts_.monsterCamra) parts_.monsterCamra->gameObject().setActive(false);
  if (parts_.monsterImage) parts_.monsterImage->gameObject().setActive(false);
  if (dragAndDropController && dragAndDropController->DragHolder())
    f->gameObject().setParent(dragAndDropController->DragHolder(), true);
  // Only rotation and scale change here; the position comes from the drag or the slot.
  if (autoMonsterSO) {
    f->transform().setLocalEulerAngles(autoMonsterSO->ThreeDRotation);
    f->transform().setLocalScale(autoMonsterSO->ThreeDScale);
  }
  f->ShowHealthBar(true);
  if (parts_.infoPanel) parts_.infoPanel->Show(false);
}

void PlayerSelectAutoMonsterUI::OnPointerDown() {
  PlayerAutoPetFightController* f = currentPlayerAutoMonsterController;
  if (!dragAndDropController || !f || !dragAndDropController->isActiveAndEnabled() ||
      dragAndDropController->IsDraging() || f->IsOnGrid())
    return;
  dragAndDropController->OnStartUIDragMonster(*f, this);
  _isDraging = true;
  if (paletteController) paletteController->OnStartDragMonster();
  MoveMonsterOutOfUI();
}

void PlayerSelectAutoMonsterUI::OnPointerUp() {
  if (!_isDraging) return;
  _isDraging = false;
  PlayerAutoPetFightController* f = currentPlayerAutoMonsterController;
  if (!f) return;
  if (dragAndDropController) dragAndDropController->OnStopUIDragMonster(*f);
  if (paletteController) paletteController->OnStopDragMonster();
  // Asked after the drop, which is what may have put the fighter on a slot.
  if (!f->IsOnGrid()) MoveMonsterBackToUI();
}

void PlayerSelectAutoMonsterUI::update() {
  // Runs before the drag check, so the camera is also switched off on cards that are not being
  // dragged.
  KeepPreview();
  if (!_isDraging || !dragAndDropController || !currentPlayerAutoMonsterController) return;
  dragAndDropController->UpdateMouseOnGrid();
  dragAndDropController->UpdateUIDragMonster(*currentPlayerAutoMonsterController);
}

}  // namespace petloom
